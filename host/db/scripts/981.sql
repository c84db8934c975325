Delete From VBN1 Where VBN01 = %d
