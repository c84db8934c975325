Select p.VAA01, c.VAC01, p.VAA03, p.VAA05, p.ABBRP, x.ABW02, d.BCK03, c.VAC11
From VAC1 c
Join VAA1 p On p.VAA01 = c.VAA01
Left Join ABW1 x On x.ABW01 = p.ABW01
Left Join BCK1 d On d.BCK01 = c.BCK01
Where p.VAA61 = 0
Order By c.VAC11 Desc, c.VAC01 Desc
