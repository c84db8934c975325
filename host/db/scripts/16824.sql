Select b.VAE19, Case b.VAE04 When 0 Then '住院' When 1 Then '门诊留观' When 2 Then '住院留观' Else '' End As VAE04,
       Case b.VAE44 When 0 Then '预订' When 1 Then '已登记' When 2 Then '已入科' When 3 Then '在院' When 4 Then '待出院' When 6 Then '离院' Else '' End As VAE44,
       b.VAE11, b.VAE26, d.BCK03 As InDept, w.BCK03 As InWard, b.BAK05C, b.VAE01
From VAE1 b
Left Join BCK1 d On d.BCK01 = b.BCK01B
Left Join BCK1 w On w.BCK01 = b.BCK01A
Where b.VAA01 = %d And b.VAE44 <> 5
Order By b.VAE11 Desc, b.VAE01 Desc
