Select ACC02 From ACC1 Order By ISDEF Desc, ACC01
