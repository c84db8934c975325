Select * From QMPatient_MergePatients
Where "%s" = %s And 病人ID <> %d
Order By 病人ID
