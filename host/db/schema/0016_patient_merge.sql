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
