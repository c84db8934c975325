-- The report queries the module's windows run without asking the user, the captions of the
-- patient query's window, and the report data of the admission front sheet and the patient
-- list.

-- A report query marked NoDialog never shows the report-query window: its parameters come from
-- the caller alone (lookups a window runs while it loads or saves).
ALTER TABLE Core_ReportQueries ADD COLUMN NoDialog INT NOT NULL DEFAULT 0;

-- Pre-admission check of the admission registration: VAA01 the patient, VAE01 the stay the
-- registration starts from (0 when none). DoStyle 2 refuses a patient who is in hospital in
-- another stay; 3 asks about a patient under observation in another stay; no row: nothing to
-- say.
INSERT INTO Core_ReportQueries (ID, Code, Caption, SQL, NoDialog) VALUES (2, 'QM.S.BeforeInhosCheck', '入院登记检查',
'Select Case When b.VAE04 = 0 Then 2 Else 3 End As DoStyle,
       Case When b.VAE04 = 0
            Then ''病人['' || a.VAA05 || '']已在院(住院号:'' || IfNull(a.VAA04, '''') || ''，入院时间:'' ||
                 IfNull(b.VAE11, '''') || ''),不能重复登记入院。''
            Else ''病人['' || a.VAA05 || '']正在留观(登记时间:'' || IfNull(b.VAE11, '''') ||
                 ''),是否继续登记入院？''
       End As ShowInfo,
       b.VAE01, b.VAE04, b.VAE44
From VAE1 b
Join VAA1 a On a.VAA01 = b.VAA01
Where b.VAA01 = Cast(:VAA01 As Integer)
  And b.VAE01 <> IfNull(Cast(NullIf(:VAE01, '''') As Integer), 0)
  And b.VAE44 Between 1 And 4
Order By Case When b.VAE04 = 0 Then 0 Else 1 End, b.VAE01 Desc
Limit 1', 1);

-- The number of a new stay among the patient's stays of the same registration type (VAE04):
-- one more than the stays that were not cancelled or merely booked.
INSERT INTO Core_ReportQueries (ID, Code, Caption, SQL, NoDialog) VALUES (3, 'QM.HospitalizationTimes', '住院次数',
'Select Count(b.VAE01) + 1 As VAE19
From VAE1 b
Where b.VAA01 = Cast(:VAA01 As Integer)
  And b.VAE04 = IfNull(Cast(NullIf(:VAE04, '''') As Integer), 0)
  And b.VAE44 Not In (0, 5)', 1);

-- Payment methods with which a deposit may be refunded from the host's command.
INSERT INTO Core_ReportQueries (ID, Code, Caption, SQL, NoDialog) VALUES (4, 'QM.Clinical.HSYJK.02', '预交款退款方式',
'Select BBP01, BBP02 From BBP1 Order By BBP01', 1);

-- Front sheet of a stay (variable VAE01): the stay with its patient, ward and department.
INSERT INTO Core_PrintDataSets (DataSetCode, Seq, Name, SQL) VALUES ('HIS.S.0000099', 1, 'VAE1',
'Select b.VAE01, a.VAA01, a.VAA03, a.VAA04, a.VAA05, x.ABW02, b.VAE46, u.AAU02, a.VAA12, a.VAA15, a.ACC02,
       a.ABQ02, a.AAT02, k.ACK02, a.VAA33, a.VAA34, a.VAA28, a.VAA29, a.VAA47, a.VAA40, a.VAA41, a.VAA43,
       b.VAE04, b.VAE11, b.VAE19, b.BDP02, b.ABC02, b.IAA01, a.IAK05, b.BCQ04B, w.BCK03 As InWard,
       d.BCK03 As InDept, b.ABK02, b.BCE03E
From VAE1 b
Join VAA1 a On a.VAA01 = b.VAA01
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join AAU1 u On u.AAU01 = b.AAU01
Left Join ACK1 k On k.ACK01 = a.ACK01
Left Join BCK1 w On w.BCK01 = b.BCK01C
Left Join BCK1 d On d.BCK01 = b.BCK01D
Where b.VAE01 = Cast(:VAE01 As Integer)');

-- Patient list of a patient (variables VAA01, BDate, EDate): the patient, and the stays that
-- began between BDate and EDate.
INSERT INTO Core_PrintDataSets (DataSetCode, Seq, Name, SQL) VALUES ('HIS.S.000007', 1, 'VAA1',
'Select a.VAA01, a.VAA03, a.VAA04, a.VAA05, x.ABW02, a.VAA10, a.VAA12, a.VAA15, a.BDP02, a.ABC02, a.VAA33,
       a.VAA35, a.VAA47
From VAA1 a
Left Join ABW1 x On x.ABW01 = a.ABW01
Where a.VAA01 = Cast(:VAA01 As Integer)');
INSERT INTO Core_PrintDataSets (DataSetCode, Seq, Name, SQL) VALUES ('HIS.S.000007', 2, 'VAE1',
'With p As (Select Cast(:VAA01 As Integer) As Patient, NullIf(:BDate, '''') As BDate, NullIf(:EDate, '''') As EDate)
Select b.VAE01, b.VAE04, b.VAE19, b.VAE44, b.VAE11, b.VAE26, b.BCQ04B, w.BCK03 As InWard, d.BCK03 As InDept,
       b.BDP02, b.ABC02
From p, VAE1 b
Left Join BCK1 w On w.BCK01 = b.BCK01C
Left Join BCK1 d On d.BCK01 = b.BCK01D
Where b.VAA01 = p.Patient
  And (p.BDate Is Null Or b.VAE11 >= p.BDate)
  And (p.EDate Is Null Or b.VAE11 <= p.EDate)
Order By b.VAE11');

-- What the report-query window shows for the patient query of the patient list.
INSERT INTO Core_ReportQueryParams (ReportID, Seq, Name, Caption, DefaultValue) VALUES
    (1, 1, 'BCK01', '病区', '0'),
    (1, 2, 'Atype', '病人分类', '0'),
    (1, 3, 'BDate', '登记开始时间', ''),
    (1, 4, 'EDate', '登记结束时间', '');
