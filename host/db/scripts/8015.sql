-- Another stay's patient holding the record number.
Select a.VAA01 From VAA1 a Where a.VAA66 = %1:s
  And a.VAA01 <> (Select e.VAA01 From VAE1 e Where e.VAE01 = %0:d)
