Select b.VAE01, b.VAA01, b.VAE04, b.VAE44, b.VAE19, b.VAE08, a.VAA04, b.VBO01, b.VAE82, Cast(Null As VarChar(100)) As search,
       a.VAA05, a.ABBRP, a.ABBRW, a.VAA15, a.VAA16, a.ABW01, b.VAE46, b.AAU01, a.VAA12, a.VAA10,
       a.ABL01, l.ABL02, a.ACK01, k.ACK02, a.ACC02, a.VAA38 As AAY02, a.ABQ02, a.ACM02, a.AAT02,
       b.BDP02, b.ABC02, b.VAE42, b.ABJ01, b.VAE91, b.VAE89, b.VAE90, a.VAA82, b.VAE92, b.VBM11,
       b.VAE60, b.VAE61, b.VCT41, b.VCT42, b.VAE62, b.VCT37, b.VCT38, b.VCT39, b.VAE58, b.VAE57, b.VAE59,
       b.VCT32, b.VCT33, b.VCT34, a.VAA20, b.VCT35, b.VCT36, a.VAA25,
       b.VAE63, b.VAE65, b.VAE64, b.BAQ01, b.BAQ02, b.BAQ03, b.VAE56, a.VAA50, b.VAE55, a.VAA51, a.VAA52,
       b.VAE68, b.VAE71, b.VAE70, b.AAZ02, b.VAE72, b.VAE67, b.VAE86,
       b.BCK01B, d.BCK03 As InDept, b.BCK01A, w.BCK03 As InWard, c.BCK03 As BCK03C, b.BCQ04B,
       b.AAG01, n.BBY05, b.BCE03A, b.BCE03B, b.BCE02C, b.BCE03C, m.VAM31, m.VAM27,
       b.BAK01A, b.BAK05A, b.BAK01B, b.BAK05B, b.BAK01C, b.BAK05C,
       b.ABR01, b.ABZ02, b.ABO01, b.ABK02, b.BDX02, b.VAE11, b.VAE88, b.VAE83, b.BCE03E, b.BEP05, b.BEP06,
       a.VAA02, a.VAA02 As VCB04, a.VBM04 As VBU14,
       f.SCA01, b.SCF01, b.SCF04, b.CManageId, cm.BCE03 As CManage, b.QueryPeopleId, qp.BCE03 As QueryPeople,
       v.VAB03, v.VAB04, v.VAB05,
       b.IAA01, r.IAB02, r.IAI03, r.IAK05, r.IAK04, r.IAR43, r.IAR45, r.IAR25, r.IAR15, r.IAD04, r.IAD03, r.IAR33,
       r.IAK22, r.IAR26, r.IAC03, r.IAC02, r.IAR27, r.IAR31, r.IAR28, r.IAR30, r.IAR01
From VAE1 b
Join VAA1 a On a.VAA01 = b.VAA01
Left Join ABL1 l On l.ABL01 = a.ABL01
Left Join ACK1 k On k.ACK01 = a.ACK01
Left Join BCK1 d On d.BCK01 = b.BCK01B
Left Join BCK1 w On w.BCK01 = b.BCK01A
Left Join BCK1 c On c.BCK01 = b.BCK01D
Left Join BBY1 n On n.BBY01 = b.AAG01
Left Join VAM1 m On m.VAE01 = b.VAE01
Left Join SCF1 f On f.SCF01 = b.SCF01
Left Join BCE1 cm On cm.BCE01 = b.CManageId
Left Join BCE1 qp On qp.BCE01 = b.QueryPeopleId
Left Join VAB1 v On v.VAA01 = b.VAA01
Left Join IAR1 r On r.IAR01 = (Select Max(s.IAR01) From IAR1 s Where s.ACF01 = 2 And s.VAA07 = b.VAE01)
Where b.VAE01 = %d
