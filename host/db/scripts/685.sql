Exec QMPatient_BEC1_Delete %d
