Select BEP05, BEP06 From BEP1 Where BDP02 = %s
