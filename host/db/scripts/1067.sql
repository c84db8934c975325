Select VAA01, VAA05 From VAA1 Where VAA04 = %s And VAA01 <> %d
