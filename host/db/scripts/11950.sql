Select FieldName, Des From (
  Select 1 As N, '姓名' As FieldName, '姓名' As Des
  Union All Select 2, '身份证号', '身份证号'
  Union All Select 3, '出生日期', '出生日期'
  Union All Select 4, '门诊号', '门诊号'
  Union All Select 5, '住院号', '住院号'
  Union All Select 6, '医保号', '医保号'
  Union All Select 7, '卡号', '就诊卡号'
  Union All Select 8, '电话', '电话'
) t Order By N
