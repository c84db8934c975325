Select a.VAA01, a.VAA03, a.VAA04, a.VAA05, a.IAK05, a.IAA05, a.VAA15, a.VAA16, x.ABW02, a.VAA10, a.VAA12,
       l.ABL02, k.ACK02, a.ACC02, a.VAA38 As AAY02, a.ABQ02, a.ACM02, a.AAT02, a.ABC02, j.ABJ02,
       a.VAA33, a.VAA34, a.VAA36, a.VAA35, a.VAA20, a.VAA30, a.VAA29, a.VAA31,
       a.VAA47, a.VAA50, a.VAA48, a.VAA51, a.VAA52, a.VAA40, a.VAA43, a.VAA42, a.VAA41,
       d.BCK03 As InDept, w.BCK03 As InWard, c.BCK03 As BCK01D, b.VAE19, b.BCQ04B, n.BBY05,
       b.BCE03A, b.BCE03B, b.BCE03C, b.BAK05A, b.BAK05B, b.BAK05C, r.ABR02, b.VAE08, b.ABZ02,
       o.ABO02, b.ABK02, b.VAE11, b.VAE83
From VAA1 a
Left Join VAE1 b On b.VAE01 = (Select Max(s.VAE01) From VAE1 s Where s.VAA01 = a.VAA01 And s.VAE19 = %d And s.VAE44 <> 5)
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join ABL1 l On l.ABL01 = a.ABL01
Left Join ACK1 k On k.ACK01 = a.ACK01
Left Join ABJ1 j On j.ABJ01 = a.ABJ01
Left Join BCK1 d On d.BCK01 = b.BCK01B
Left Join BCK1 w On w.BCK01 = b.BCK01A
Left Join BCK1 c On c.BCK01 = b.BCK01D
Left Join BBY1 n On n.BBY01 = b.AAG01
Left Join ABR1 r On r.ABR01 = b.ABR01
Left Join ABO1 o On o.ABO01 = b.ABO01
Where a.VAA01 = %d
