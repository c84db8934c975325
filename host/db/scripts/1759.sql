Select VAA01 From VAA1 Where VAA01 <> %d And VAA02 = %s
