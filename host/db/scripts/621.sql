Select BBY01, BBY05, BBY02, ABBRP, ABBRW From BBY1 Where BBY03 = '01' And (BBY05 Like %0:s Or BBY02 Like %0:s Or ABBRP Like %0:s Or ABBRW Like %0:s) Order By BBY02
