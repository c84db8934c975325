Select v.VBN01, v.VAA01, v.VAA07, v.VBN04, v.VBN05, v.VBN06, v.VBN07, v.VBN10, v.VBN11, v.BCK02, v.BCK03,
       IfNull((Select e.VAE19 From VAE1 e Where e.VAE01 = v.VAA07), 0) As VAE19
From VBN1 v Where v.VAA01 = %d And v.VAA07 = %d Order By v.VBN01
