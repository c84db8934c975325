Select l.VBL01, l.VBL02, l.VBL03, l.VBL13, l.VBL14, l.VBL15, l.BAQ03, l.BBO02, l.VBL11, l.VBL18, l.VBL12, l.BCE03,
       l.VBL05, l.VBL01A, l.VAK01, l.VBL17, l.FAF01, l.VAA01, l.VAA07, l.BCK01, d.BCK03, l.PARTS
From VBL1 l
Left Join BCK1 d On d.BCK01 = l.BCK01
Where l.VAA01 = %d And l.VAA07 = %d And (%d <> 0 Or l.VBL05 = 0)
Order By l.VBL18, l.VBL01
