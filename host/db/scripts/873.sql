Select a.VAA03, a.VAA05, x.ABW02, a.VAA15, a.VAA04, a.ABBRP, a.ABBRW, a.VAA01
From VAA1 a
Left Join ABW1 x On x.ABW01 = a.ABW01
Where a.VAA61 = 0 And a.VAA03 <> ''
Order By a.VAA03
