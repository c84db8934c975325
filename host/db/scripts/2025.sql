Exec QMPatient_InpatientSerial_Set %d
