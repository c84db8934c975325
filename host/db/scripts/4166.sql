Select IfNull(Sum(VBO05), 0) As FeeNum From VBO1 Where VAA01 = %d And VAE01 = %d
