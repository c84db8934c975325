Select m.BBP02, m.AAO01, m.BBP09, m.ISDEF, m.BBP01 From BBP1 m
Where Exists (Select 1 From BBQ1 u Where u.BBP01 = m.BBP01 And u.BBQ02 = '%s' And u.BCE01 In (0, %d))
Order By m.BBP01
