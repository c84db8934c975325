Select p.TransId As FAF01, p.Amount, p.TransTime, l.VBL01 From VBL1 l
Join Core_PosTransactions p On p.TransId = l.FAF01 And p.Kind = 1
Where l.VBL01 = %d
