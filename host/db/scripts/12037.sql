Select Value As value From Core_HostParameters Where ProductID = 100 And ProgramID = 107001 And ParamNo = %d And Scope = 0 And OwnerID = 0
