Select a.VAA01, a.VAA05, x.ABW02, a.VAA03, a.VAA04, a.VAA15, a.VAA65, a.ABBRP, a.ABBRW
From VAA1 a
Left Join ABW1 x On x.ABW01 = a.ABW01
Where a.VAA61 = 0
Order By a.VAA05, a.VAA01
