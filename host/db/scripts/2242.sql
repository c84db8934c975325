Select a.VAA04, a.VAA05, b.VAE01
From VAE1 b
Join VAA1 a On a.VAA01 = b.VAA01
Where a.VAA05 = %0:s And b.VAE01 <> %2:d And b.VAE44 Between 0 And 4
  And (a.IAK05 = %1:s Or Exists (Select 1 From IAR1 r Where r.ACF01 = 2 And r.VAA07 = b.VAE01 And r.IAK05 = %1:s))
