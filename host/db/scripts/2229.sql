Select IAR01, IAR32, IAR25, IAA01, IAK05 From IAR1 Where ACF01 = 2 And VAA07 = %d Order By IAR01 Desc Limit 1
