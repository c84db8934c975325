Select * From QMPatient_MergePatients Where 病人ID = %d
