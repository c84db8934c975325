Select e.BCE01, e.BCE03 From SCA1 c Join BCE1 e On e.BCE01 = c.BCE01 Where c.SCA01 = %d
