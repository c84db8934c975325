Select ProductID, ProgramID, ParamNo, Name, Value, Description, Privilege From Core_UserParameters Where UserID = %d And ProductID = %d And ProgramID = %d And ParamNo = %d And Privilege <> 2
