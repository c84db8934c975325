Select ACM02 From ACM1 Order By ACM01
