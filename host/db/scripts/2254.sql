Select IAI03, IAI04 From IAI1 Where IAA01 = %d And IAI05 In (0, %d) Order By IAI03
