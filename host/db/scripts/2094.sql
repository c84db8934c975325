Select ProductID, ProgramID, ParamNo, Name, Value, Description, Privilege From Core_UserParameters Where UserID = %d And ProductID = %d And ProgramID = %d And Privilege = %d Order By ParamNo
