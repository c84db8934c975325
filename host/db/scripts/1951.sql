Select VAE01 From VAE1 Where VAE01 = %d And (VAE44 >= 2 Or BCQ04B Is Not Null)
