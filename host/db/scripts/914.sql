Select * From (
Select p.VAA01, e.VAE01, p.VAA04, p.VAA05, p.VAA02, p.VBM04 As VBU14, x.ABW02, p.VAA10 || IfNull(u.AAU02, '') As vAA10,
       e.BCQ04B, IfNull(e.ABC02, p.ABC02) As ABC02, p.VAA33, d.BCK03, o.VBO03 As VBM04, o.VBO04 As VBM05, o.VBO06 As yjye,
       p.VAA53, p.VAA54, p.VAA55, IfNull(e.BDP02, p.BDP02) As BDP02, c.VAC21 As VBN07, c.VAC22 As VBN08, c.VAC23 As VBN09,
       Case When IfNull(p.VAA02, '') <> '' Then p.VAA01 Else 0 End As VBU01,
       e.VAE11, e.VAE04, e.VAE44, e.BEP05, e.BEP06
From VAA1 p
Join VAE1 e On e.VAA01 = p.VAA01 And e.VAE44 <> 5
Left Join ABW1 x On x.ABW01 = p.ABW01
Left Join AAU1 u On u.AAU01 = p.AAU01
Left Join BCK1 d On d.BCK01 = e.BCK01D
Left Join VBO1 o On o.VBO01 = e.VBO01
Left Join VAC1 c On c.VAC01 = e.VAC01
) a Where 1 = 1
