Select ProductID, ProgramID, ParamNo, Name, Value, Description, Privilege From Core_UserParameters Where UserID = %0:d And ProductID = %1:d And ProgramID = %2:d And ParamNo = %3:d And Privilege <> 2
Union All
Select ProductID, ProgramID, ParamNo, Name, Value, Description, 0 From Core_HostParameters Where Scope = 0 And OwnerID = 0 And ProductID = %1:d And ProgramID = %2:d And ParamNo = %3:d
  And Not Exists (Select 1 From Core_UserParameters Where UserID = %0:d And ProductID = %1:d And ProgramID = %2:d And ParamNo = %3:d And Privilege <> 2)
