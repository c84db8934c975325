Select b.VAE01, a.VAA01, a.VAA04, a.VAA05, b.BDP02, a.ABW01, b.VAE46 As VAA10, a.VAA12, b.AAU01, a.VAA15,
       a.VAA03 As VAE02, b.VAE11, b.VAE19, b.ABO01, Substr(b.BAK05C, 1, 64) As VAE15,
       b.BCK01A As WardID, w.BCK02 As WardCode, w.BCK03 As WardName,
       b.BCK01B As InpDeptID, d.BCK02 As InDeptCode, d.BCK03 As InDeptName,
       b.BCQ04B As BedNo, b.VAE26, Cast(Null As Integer) As VAE27,
       b.BCE03A As OutDoctor, b.BCE02C As InDoctorCode, b.BCE03C As InDoctor,
       b.VAE83, b.VAE44, b.VAE58, Substr(b.VAE62, 1, 64) As VAE62, b.VAE63, b.VAE64,
       b.VAE68, b.VAE71, b.VAE72, IfNull(o.VBO03, 0) As VBM04, IfNull(o.VBO04, 0) As VBM05,
       b.BCK01C As InWardID, cw.BCK02 As InWardCode, cw.BCK03 As InWardName,
       b.BCK01D As InpDeptID_New, cd.BCK02 As InDeptCode_New, cd.BCK03 As InDeptName_New,
       b.BCQ04B As BCQ04A, b.ABR01, Cast(Null As Varchar(2)) As ABV01, a.ACK01
From VAE1 b
Join VAA1 a On a.VAA01 = b.VAA01
Left Join BCK1 w On w.BCK01 = b.BCK01A
Left Join BCK1 d On d.BCK01 = b.BCK01B
Left Join BCK1 cw On cw.BCK01 = b.BCK01C
Left Join BCK1 cd On cd.BCK01 = b.BCK01D
Left Join VBO1 o On o.VAE01 = b.VAE01
Where b.VAE01 = %d
