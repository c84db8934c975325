Update VAE1 Set VAE04 = 0, VAE44 = %d, VAE82 = getdate() Where VAA01 = %d And VAE04 In (1, 2) And VAE44 Between 1 And 4
