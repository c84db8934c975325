Select VAE01, VAE04, VAE44 From VAE1 Where VAA01 = %d And VAE44 In (0, 1, 2, 3, 4)
