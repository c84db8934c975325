Select * From (
Select p.VAA01, c.VAC01 As VAE01, c.VAC01, p.VAA04, p.VAA03, p.VAA05, p.VAA02, p.VBM04 As VBU14, x.ABW02,
       p.VAA10 || IfNull(u.AAU02, '') As vAA10, Cast(Null As VarChar(20)) As BCQ04B, p.ABC02, p.VAA33, d.BCK03,
       Cast(Null As Money) As VBM04, Cast(Null As Money) As VBM05, Cast(Null As Money) As yjye,
       p.VAA53, p.VAA54, p.VAA55, p.BDP02, c.VAC21 As VBN07, c.VAC22 As VBN08, c.VAC23 As VBN09,
       Case When IfNull(p.VAA02, '') <> '' Then p.VAA01 Else 0 End As VBU01,
       c.VAC11 As VAE11
From VAA1 p
Join VAC1 c On c.VAA01 = p.VAA01
Left Join ABW1 x On x.ABW01 = p.ABW01
Left Join AAU1 u On u.AAU01 = p.AAU01
Left Join BCK1 d On d.BCK01 = c.BCK01
) a Where 1 = 1
