Select a.VAA01, b.VAE01, b.VAE44, a.VAA04, a.VAA03, a.VAA05, a.ABW01, x.ABW02, a.VAA10, a.BDP02, a.ABC02, a.ABJ01,
       a.IAK05, b.IAA01, w.BCK03 As InWard, d.BCK03 As InDept, b.BCQ04B As BCQ04, b.VAE11, b.ABK02, b.VAE19,
       a.VAA12, a.ACC02, a.ABQ02, a.VAA31, a.VAA38, a.AAT02, a.ACM02, a.VAA15, a.VAA34, a.VAA33, a.BDX02, a.VAA47,
       a.VAA75, b.VAE26, a.VAA64, c.VAC46, b.VAE83, a.VAA61, a.VAA76, b.BCK01C,
       b.VAE11 As VAA73, b.VAE26 As VAA74, b.VAE19 As VAA56
From VAA1 a
Left Join VAE1 b On b.VAE01 = (Select s.VAE01 From VAE1 s Where s.VAA01 = a.VAA01 And s.VAE44 In (1, 2, 3, 4, 6) Order By s.VAE19 Desc, s.VAE01 Desc Limit 1)
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join BCK1 w On w.BCK01 = b.BCK01C
Left Join BCK1 d On d.BCK01 = b.BCK01D
Left Join VAC1 c On c.VAC01 = a.VAA07
Where b.VAE44 = 6
  And Not Exists (Select 1 From QMPatient_Merges m Where m.VAA01A = a.VAA01)%s
Order By a.VAA75 Desc, a.VAA01 Desc
