Select w.BCK01, w.BCK03, w.BCK02, w.ABBRP, w.ABBRW From BCL1 l Join BCK1 w On w.BCK01 = l.BCK01A Where l.BCK01B = %d And w.BCK04 = 2 Order By w.BCK02
