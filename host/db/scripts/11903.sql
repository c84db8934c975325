Select f.SCF01, f.SCA01, IfNull(c.VAA01, 0) As VAA01 From SCF1 f Join SCA1 c On c.SCA01 = f.SCA01 Where f.SCF01 = %d
