Select BBX01, BBX05, ABBRP From BBX1 Where BBX06 = 1 And (BBX05 Like %0:s Or ABBRP Like %0:s) Order By BBX01
