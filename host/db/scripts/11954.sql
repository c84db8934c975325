Select e.VAE19, e.VAE11 As 入院时间, e.VAE26 As 出院时间, w.BCK03 As 病区,
       m.VAA01A As 原病人ID, m.VAA05A As 原姓名, m.VAA04A As 原住院号, r.VAE19 As 原入院次数,
       m.MergeTime As 合并时间, m.BCE03 As 合并人
From VAE1 e
Left Join BCK1 w On w.BCK01 = e.BCK01A
Left Join QMPatient_MergedRows r On r.TableName = 'VAE1' And r.RowKey = Cast(e.VAE01 As VarChar(40))
Left Join QMPatient_Merges m On m.ID = r.MergeID
Where e.VAA01 = %0:d And e.VAE44 <> 5
Union All
Select Null, Null, Null, Null, m.VAA01A, m.VAA05A, m.VAA04A, Null, m.MergeTime, m.BCE03
From QMPatient_Merges m
Where m.VAA01 = %0:d
  And Not Exists (Select 1 From QMPatient_MergedRows r Where r.MergeID = m.ID And r.TableName = 'VAE1')
Order By 1, 9
