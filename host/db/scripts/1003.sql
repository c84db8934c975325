Select p.VAA01, e.VAE01, p.VAA04, p.VAA05, p.ABBRP, x.ABW02, w.BCK03, e.BCQ04B, e.VAE11, p.VAA02
From VAE1 e
Join VAA1 p On p.VAA01 = e.VAA01
Left Join ABW1 x On x.ABW01 = p.ABW01
Left Join BCK1 w On w.BCK01 = e.BCK01C
Where e.VAE44 Between 1 And 4 And (%0:d <= 0 Or e.VAA01 = %0:d)
Order By e.VAE04, e.VAE11 Desc, e.VAE01 Desc
