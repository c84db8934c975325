Select a.VAA05, a.ABBRP, a.ABBRW, a.VAA04, a.VAA03, x.ABW02, a.VAA15,
       Case b.VAE44 When 0 Then '预订' When 1 Then '已登记' When 2 Then '已入科' When 3 Then '在院' When 4 Then '待出院' When 6 Then '离院' Else '' End As VAE44,
       b.VAE11, w.BCK03 As InWard, a.VAA01, IfNull(b.VAE01, 0) As VAE01
From VAA1 a
Left Join VAE1 b On b.VAE01 = (Select s.VAE01 From VAE1 s Where s.VAA01 = a.VAA01 And s.VAE44 <> 5 Order By s.VAE44 = 0 Desc, s.VAE01 Desc Limit 1)
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join BCK1 w On w.BCK01 = b.BCK01A
Where a.VAA61 = 0
Order By a.VAA75 Desc, a.VAA01 Desc
