Select e.VAE01, IfNull(o.VBO04, 0) As VBM05, IfNull(o.VBO03, 0) As VBM04
From VAE1 e Left Join VBO1 o On o.VAE01 = e.VAE01
Where e.VAA01 = %d And e.VAE01 = %d
