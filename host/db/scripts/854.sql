Select ParamNo, Name, Value From Core_UserParameters Where UserID = %0:d And ProductID = %1:d And ProgramID = %2:d And Privilege <> 2 Order By ParamNo
