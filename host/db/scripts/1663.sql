Select e.BCE01, e.BCE02, e.BCE03, d.BCK03, e.ABBRP, e.ABBRW From BCE1 e Left Join BCK1 d On d.BCK01 = e.BCK01 Where e.BCE07 = %s And e.BCE08 = 1 Order By e.BCE02
