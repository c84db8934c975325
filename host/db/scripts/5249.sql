Select f.SCF04, c.SCA06, c.SCA22, f.SCF05, d.BCK03, e.BCE03 As BCE03D, f.SCF01, f.SCA01, f.BCE01 As BCE01D, c.ABBRP, c.ABBRW
From SCF1 f
Join SCA1 c On c.SCA01 = f.SCA01
Left Join BCK1 d On d.BCK01 = f.BCK01
Left Join BCE1 e On e.BCE01 = f.BCE01
Where f.SCF06 = 0 And f.VAE01 Is Null
Order By f.SCF05, f.SCF01
