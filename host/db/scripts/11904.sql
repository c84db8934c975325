Select IfNull(c.VAA01, 0) As VAA01, c.SCA01, c.SCA06, c.ABW01, c.SCA11, c.SCA12, c.SCA22, c.AAT02, c.ACC02, c.ABQ02, c.SCA25, c.SCA26, c.SCA17
From SCF1 f Join SCA1 c On c.SCA01 = f.SCA01
Where f.SCF01 = %d
