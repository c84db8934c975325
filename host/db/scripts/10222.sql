Select e.BCE01, e.BCE03
From VAE1 b
Left Join SCF1 f On f.SCF01 = b.SCF01
Join BCE1 e On e.BCE01 = Coalesce(NullIf(b.QueryPeopleId, 0), f.BCE01)
Where %0:d = 2 And b.VAE01 = %1:d And %2:d = 3
