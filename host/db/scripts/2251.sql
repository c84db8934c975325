Select IAA01, IAA03, IAA02,
       Case When IAA06 > 0 Then IAA06
            When Exists (Select 1 From IAA1 d Where d.IAA06 > 0) Then 2147483647
            Else 0 End As ROWNR
From IAA1 Order By IAA02
