Select c.VBR01, i.VAI04, a.VAA05, x.ABW02, IfNull(j.VAJ36, 0) As VAJ36, c.VBR02 As VAA65,
       IfNull(i.VAK01, 0) As VAK01, c.BCE03 As BCE03D, c.VBR05
From VBR1 c
Join VAA1 a On a.VAA01 = c.VAA01
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join VAI1 i On i.VAI01 = c.VAI01
Left Join (Select VAI01, Sum(VAJ36) As VAJ36 From VAJ1 Group By VAI01) j On j.VAI01 = c.VAI01
Where c.VAA01 = %d
Order By Case c.VBR04 When 1 Then 0 Else 1 End, c.VBR05 Desc, c.VBR01 Desc
