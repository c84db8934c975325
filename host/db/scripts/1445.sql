Select i.VAI04, c.VBR05, c.VBR02 As VAA65,
       Case c.VBR04 When 1 Then '在用' When 2 Then '已换卡' When 3 Then '已退卡' Else '' End As CardStatus,
       a.VAA05, x.ABW02, a.VAA12, IfNull(j.VAJ36, 0) As VAJ36, c.BCE03 As BCE03D, c.VAA01, c.VBR01, c.VBR04
From VBR1 c
Join VAA1 a On a.VAA01 = c.VAA01
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join VAI1 i On i.VAI01 = c.VAI01
Left Join (Select VAI01, Sum(VAJ36) As VAJ36 From VAJ1 Group By VAI01) j On j.VAI01 = c.VAI01
Order By c.VBR05 Desc, c.VBR01 Desc
