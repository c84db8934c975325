Select p.VAA02 As VCB04, p.VBM04 As VBU14, IfNull(o.VBO04, 0) As VBM05, e.BEP05, e.BEP06,
       IfNull(o.VBO03, 0) As VBM04, p.VAA53, p.VAA54, e.BEP07, IfNull(c.BDP07, 0) As BDP07,
       IfNull(e.BDP02, p.BDP02) As BDP02
From VAE1 e
Join VAA1 p On p.VAA01 = e.VAA01
Left Join VBO1 o On o.VBO01 = e.VBO01
Left Join BDP1 c On c.BDP02 = IfNull(e.BDP02, p.BDP02)
Where e.VAA01 = %d And e.VAE01 = %d
