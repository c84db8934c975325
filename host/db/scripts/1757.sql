-- A department's names for diagnoses: the quoted name pattern, then 1 western or 2 traditional.
Select c.CAM04, c.BAK01, k.BAK02, k.BAK05, c.ABBRP
From CAM1 c Left Join BAK1 k On k.BAK01 = c.BAK01
Where c.CAM05 = %1:d And (c.CAM04 Like %0:s Or c.ABBRP Like %0:s)
Order By c.CAM04
