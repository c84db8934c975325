Select * From (
Select l.VBL01, l.VBL02, l.VBL03, a.VAA04, a.VAA05, x.ABW02, a.VAA10 || IfNull(u.AAU02, '') As VAA10, d.BCK03,
       l.VBL13, o.VBO03 As VBM04, o.VBO04 As VBM05, o.VBO06 As yjye, l.VBL14, j.ABJ02, l.BCE03, l.VBL18,
       l.VAA01, l.VBL12, l.VBL05, l.VBL01A, l.VAK01, l.VAA07, l.VBL17, l.PARTS, l.BCE01, l.VBL15, l.FAF01
From VBL1 l
Join VAA1 a On a.VAA01 = l.VAA01
Left Join VAE1 e On e.VAE01 = l.VAA07
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join AAU1 u On u.AAU01 = a.AAU01
Left Join BCK1 d On d.BCK01 = e.BCK01D
Left Join ABJ1 j On j.ABJ01 = IfNull(e.ABJ01, a.ABJ01)
Left Join VBO1 o On o.VBO01 = e.VBO01
) Where 1 = 1
