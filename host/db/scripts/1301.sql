Update VAA1 Set VAA61 = 1, VAA76 = getdate() Where VAA01 = %d And VAA61 = 0
