Select a.VAE04, a.VAA01, Case a.VAE44 When 0 Then '预约' When 1 Then '登记' When 2 Then '在科'
         When 3 Then '出科' When 4 Then '出院' When 5 Then '取消' When 6 Then '离院' Else '' End As Status,
       p.VAA02, p.VAA04, a.BCQ04B, p.VAA05, p.ABBRP, p.ABBRW, x.ABW02, a.VAE46, u.AAU02, a.BDP02, a.ABC02, a.ABJ01,
       IfNull(o.VBO03, 0) As VBM04, IfNull(o.VBO04, 0) As VBM05, IfNull(o.VBO03, 0) - IfNull(o.VBO04, 0) As YjRemain,
       r.IAK05, p.VAA53, a.BEP05, a.BEP06, a.IAA01, a.VAE67, a.VAE86, a.VAE11, a.VAE88,
       a.BCK01A, d.BCK03, a.BCK01C, c.BCK03 As InDept, n.BBY05, a.VAE19, a.VAE63, a.VAE64, a.VAE68, a.VAE71,
       a.ABO01, a.ABR01, a.ABK02, p.VAA12, a.VAE91, a.VAE89, a.VAE90, p.VAA20, p.ACC02, p.VAA25, p.ABQ02,
       p.VAA38, p.AAT02, p.ACM02, a.VAE62, p.VAA15, a.BAQ03, a.BCE03E, p.VAA82, a.VAE92, a.VAE83,
       r.IAR01, r.IAR32, r.IAR25, a.VAE44, a.VAE01
From VAE1 a
Join VAA1 p On p.VAA01 = a.VAA01
Left Join ABW1 x On x.ABW01 = p.ABW01
Left Join AAU1 u On u.AAU01 = a.AAU01
Left Join VBO1 o On o.VAE01 = a.VAE01
Left Join BCK1 d On d.BCK01 = a.BCK01B
Left Join BCK1 c On c.BCK01 = a.BCK01D
Left Join BBY1 n On n.BBY01 = a.AAG01
Left Join IAR1 r On r.IAR01 = (Select Max(s.IAR01) From IAR1 s Where s.ACF01 = 2 And s.VAA07 = a.VAE01)
