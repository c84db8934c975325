Delete From BEC1 Where BEC01 = %d
