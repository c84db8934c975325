-- Patient merges: the same person registered twice is merged into one record. The merged
-- patient's stays, visits, deposits, cards, bills and front pages move to the kept patient; the
-- merged master record stays in VAA1 (for the history and for lookups by its old numbers) but
-- leaves every patient list. QMPatient_Merges holds one row per merged patient and merge, and
-- QMPatient_MergedRows every row the merge moved, with the stay number a moved stay had, so
-- that what belonged to whom stays readable.
CREATE TABLE QMPatient_Merges (
    ID INTEGER NOT NULL PRIMARY KEY,
    VAA01 INT NOT NULL,            -- kept patient
    VAA01A INT NOT NULL,           -- merged patient
    VAA05A VARCHAR(64),            -- the merged patient's name, outpatient and inpatient numbers
    VAA03A VARCHAR(20),            --   as they were at the merge
    VAA04A VARCHAR(20),
    MergeTime DATETIME NOT NULL,
    BCE01 INT,                     -- employee who merged
    BCE03 VARCHAR(20),
    HostName VARCHAR(64)
);
CREATE INDEX QMPatient_Merges_Kept ON QMPatient_Merges (VAA01);
CREATE INDEX QMPatient_Merges_Merged ON QMPatient_Merges (VAA01A);

CREATE TABLE QMPatient_MergedRows (
    MergeID INT NOT NULL,
    TableName VARCHAR(40) NOT NULL,
    RowKey VARCHAR(40) NOT NULL,   -- the row's key, as text
    VAE19 INT                      -- stays: the stay number the row had before the merge
);
CREATE INDEX QMPatient_MergedRows_Row ON QMPatient_MergedRows (TableName, RowKey);

-- The patients as the merge window shows them, with the captions as column names. 相关ID is
-- the patient a record was last merged into (0: never merged).
CREATE VIEW QMPatient_MergePatients AS
SELECT a.VAA01 AS 病人ID,
       ifnull((SELECT m.VAA01 FROM QMPatient_Merges m WHERE m.VAA01A = a.VAA01
               ORDER BY m.ID DESC LIMIT 1), 0) AS 相关ID,
       0 AS selected,
       a.VAA05 AS 姓名, x.ABW02 AS 性别, a.VAA12 AS 出生日期, a.VAA15 AS 身份证号,
       a.VAA03 AS 门诊号, a.VAA04 AS 住院号, a.IAK05 AS 医保号, a.VAA65 AS 卡号,
       a.VAA34 AS 电话, a.VAA33 AS 地址, a.VAA47 AS 工作单位, a.VAA75 AS 登记时间,
       (SELECT count(*) FROM VAE1 s WHERE s.VAA01 = a.VAA01 AND s.VAE44 <> 5) AS 住院次数
FROM VAA1 a
LEFT JOIN ABW1 x ON x.ABW01 = a.ABW01;

-- Grid layouts of the module windows, one document per user, module, window class and grid.
CREATE TABLE Core_GridLayouts (
    UserID INT NOT NULL,
    ModuleName VARCHAR(64) NOT NULL,
    FormClass VARCHAR(64) NOT NULL,
    GridName VARCHAR(64) NOT NULL,
    Layout TEXT NOT NULL,
    ModifyTime DATETIME,
    PRIMARY KEY (UserID, ModuleName, FormClass, GridName)
);

-- The input rows of the admission registration whose required, editable and visible flags and
-- input method each user sets (script 1254), in the window's order. RowNo 88 to 90 are the
-- insurance institution rows, whose flags the settings window does not let change.
CREATE TABLE QMPatient_InHosFields (
    RowNo INT NOT NULL PRIMARY KEY,
    FieldName VARCHAR(40) NOT NULL UNIQUE,  -- the row's component name
    Des VARCHAR(40) NOT NULL
);
INSERT INTO QMPatient_InHosFields (RowNo, FieldName, Des) VALUES
    (1, 'col_VAA04', '住院号'),
    (2, 'col_VAA05', '姓名'),
    (3, 'col_ABW01', '性别'),
    (4, 'col_Age', '年龄'),
    (5, 'col_VAA12', '出生日期'),
    (6, 'col_VAA15', '身份证号'),
    (7, 'col_VAA16', '其他证件'),
    (8, 'col_BDP02', '病人类别'),
    (9, 'col_ABC02', '费别'),
    (10, 'col_ABJ01', '医疗付款'),
    (11, 'col_VAE42', '疾病病种'),
    (12, 'col_VAA02', '卡号'),
    (13, 'col_VBU14', '基本余额'),
    (14, 'col_VAE19', '入院次数'),
    (15, 'col_VBM11', '补充费用总额'),
    (16, 'col_ABL02', '血型'),
    (17, 'col_ACK02', '婚姻状况'),
    (18, 'col_ACC02', '国籍'),
    (19, 'col_AAY02', '学历'),
    (20, 'col_ABQ02', '民族'),
    (21, 'col_ACM02', '身份'),
    (22, 'col_AAT02', '职业'),
    (23, 'col_VAE91', '身高(cm)'),
    (24, 'col_VAE89', '体重(kg)'),
    (25, 'col_VAE90', '新生儿出生体重(g)'),
    (26, 'col_VAA82', '健康卡号'),
    (27, 'col_VAE92', '转院医疗机构'),
    (28, 'col_BDX02', '了解途径'),
    (29, 'col_VAE60', '省(区、市)'),
    (30, 'col_VAE61', '市'),
    (31, 'col_VCT41', '县'),
    (32, 'col_VCT42', '邮编'),
    (33, 'col_VAE62', '现住址'),
    (34, 'col_VCT37', '省(区、市)'),
    (35, 'col_VCT38', '市'),
    (36, 'col_VCT39', '县'),
    (37, 'col_VAE58', '邮编'),
    (38, 'col_VAE57', '地址'),
    (39, 'col_VAE59', '电话'),
    (40, 'col_VCT32', '省(区、市)'),
    (41, 'col_VCT33', '市'),
    (42, 'col_VCT34', '县'),
    (43, 'col_VAA20', '出生地址'),
    (44, 'col_VCT35', '省(区、市)'),
    (45, 'col_VCT36', '市'),
    (46, 'col_VAA25', '籍贯'),
    (47, 'col_VAE63', '家庭电话'),
    (48, 'col_VAE65', '电子邮箱'),
    (49, 'col_VAE64', '移动电话'),
    (50, 'col_BAQ03', '工作单位'),
    (51, 'col_VAE56', '单位地址'),
    (52, 'col_VAA50', '单位邮编'),
    (53, 'col_VAE55', '单位电话'),
    (54, 'col_VAA51', '单位开户行'),
    (55, 'col_VAA52', '单位帐号'),
    (56, 'col_VAE68', '联系人姓名'),
    (57, 'col_VAE71', '联系人电话'),
    (58, 'col_VAE70', '联系人地址'),
    (59, 'col_AAZ02', '联系人关系'),
    (60, 'col_VAE67', '监护人'),
    (61, 'col_VAE86', '介绍人'),
    (62, 'col_InDept', '入院科室'),
    (63, 'col_InWard', '入院病区'),
    (64, 'col_BCK03C', '住院科室'),
    (65, 'col_BCQ04B', '住院床位'),
    (66, 'col_BBY05', '护理等级'),
    (67, 'col_BCE03A', '门诊医师'),
    (68, 'col_BCE03B', '责任护士'),
    (69, 'col_BCE03C', '住院医师'),
    (70, 'col_VAM31', '主治医师'),
    (71, 'col_VAM27', '主任医师'),
    (72, 'col_BAK05A', '门诊诊断'),
    (73, 'col_BAK05B', '中医诊断'),
    (74, 'col_BAK05C', '入院诊断'),
    (75, 'col_ABR01', '入院方式'),
    (76, 'col_ABZ02', '入院待遇'),
    (77, 'col_ABO01', '入院病况'),
    (78, 'col_ABK02', '住院目的'),
    (79, 'col_VAE11', '入院时间'),
    (80, 'col_VAE88', '有效时间'),
    (81, 'col_BEP05', '报警值'),
    (82, 'col_BEP06', '信用额度'),
    (83, 'col_BCE03E', '登记人'),
    (84, 'col_VAE83', '备注'),
    (85, 'col_SCF04', '预约号'),
    (86, 'col_CManage', '客户经理'),
    (87, 'col_QueryPeople', '咨询师'),
    (88, 'col_IAA01', '保险机构'),
    (89, 'col_IAB02', '分管机构'),
    (90, 'col_IAI03', '医疗类别'),
    (91, 'col_IAK05', '医保号'),
    (92, 'col_IAK04', '保险卡号'),
    (93, 'col_IAR43', '人员类别'),
    (94, 'col_IAR45', '险类名称'),
    (95, 'col_IAR25', '社保登记号'),
    (96, 'col_IAR15', '就业状态'),
    (97, 'col_IAD04', '医保疾病名称'),
    (98, 'col_IAD03', '医保疾病编码'),
    (99, 'col_IAR33', '账户余额'),
    (100, 'col_InsuranceThreshold', '住院起付线'),
    (101, 'col_IAK22', '是否公务员'),
    (102, 'col_IAR26', '当年住院次数'),
    (103, 'col_IAC03', '特殊病名称'),
    (104, 'col_IAC02', '特殊病编码'),
    (105, 'col_IAR27', '工伤证号'),
    (106, 'col_IAR31', '民政号'),
    (107, 'col_IAR28', '转诊单号'),
    (108, 'col_IAR30', '生育证号');

-- The patient list's query follows its list scripts: a merged record leaves it, and a patient's
-- last stay is the one numbered last (a merge brings older stays with higher keys).
-- (The whole condition, the swiped card's included, is wrapped: a merged record's card number
-- is cleared anyway.)
UPDATE Core_ReportQueries
SET SQL = replace(replace(replace(SQL,
    'Left Join VAE1 b On b.VAE01 = (Select Max(s.VAE01) From VAE1 s Where s.VAA01 = a.VAA01 And s.VAE44 In (1, 2, 3, 4, 6))',
    'Left Join VAE1 b On b.VAE01 = (Select s.VAE01 From VAE1 s Where s.VAA01 = a.VAA01 And s.VAE44 In (1, 2, 3, 4, 6) Order By s.VAE19 Desc, s.VAE01 Desc Limit 1)'),
    'Where (p.Card Is Not Null',
    'Where Not Exists (Select 1 From QMPatient_Merges m Where m.VAA01A = a.VAA01)
  And ((p.Card Is Not Null'),
    '
Order By a.VAA75 Desc, a.VAA01 Desc',
    ')
Order By a.VAA75 Desc, a.VAA01 Desc')
WHERE Code = 'QM.S.QueryPatient';
