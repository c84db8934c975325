Select c.ABU09, Case c.ABU03 When 1 Then c.ABU02 When 2 Then m.ABU02 Else p.ABU02 End As province, Case c.ABU03 When 2 Then c.ABU02 When 3 Then m.ABU02 End As Area, c.ABU02, c.ABBRP, c.ABBRW
From ABU1 c Left Join ABU1 m On m.ABU01 = c.ABU01A Left Join ABU1 p On p.ABU01 = m.ABU01A
Where c.ABU03 = %d
Order By c.ABU04
