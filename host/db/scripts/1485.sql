Select ID As id, Name, IsDefault As xDefault From Core_ReportFormats Where DataSetCode = %s Order By ID
