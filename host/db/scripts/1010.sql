Select VBL01, VBL02, VBL13, VBL14, VBL18 From VBL1
Where VAA01 = %d And VAA07 = %d And VBL05 = 0 And VBL01A = 0 And VAK01 = 0
Order By VBL18 Desc, VBL01 Desc
