Select c.VAC01, c.VAA01, c.BCE03, c.BCK01, d.BCK03, c.BAK01 As BAK01A, IfNull(c.VAC15, k.BAK05) As VAO15, c.VAC21 As VBN07, c.VAC22 As VBN08
From VAC1 c
Left Join BCK1 d On d.BCK01 = c.BCK01
Left Join BAK1 k On k.BAK01 = c.BAK01
Where c.VAC01 = %d
