Delete From BAQ1 Where BAQ01 = %d
