Select BEC01 From BEC1 Where BEC02 = %s And BEC01 <> %d
