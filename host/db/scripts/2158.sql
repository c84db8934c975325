Select IAB02, IAB03 From IAB1 Where IAA01 = %d Order By IAB02
