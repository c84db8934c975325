-- Babies registered by the delivery ward; the argument is a condition on VAP01 and VAA07.
Select VAP01, ROWNR, VAP05, ABW01, VAP07, VAP09 From VAP1 Where %s Order By VAA07, ROWNR
