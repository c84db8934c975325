Update VAA1 Set VAA53 = NullIf(%s, ''), VAA54 = %f, VAA55 = %d Where VAA01 = %d
