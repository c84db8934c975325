Select FieldName, Des, RowNo, 0 As Selected, 1 As CanEdit, 1 As Visible, Cast('' As VarChar(64)) As ImeName
From QMPatient_InHosFields
Order By RowNo
