-- Deposits (预交款): the entries of a stay's deposits, the kinds and uses of the payment
-- methods, banks, an outpatient visit's time and its admission certificate's advised deposit,
-- the balance of a stay's account, the refund methods of the host's command and the
-- receipt's print data.

-- Banks (开户行) of collection-type payments; an entry keeps the name (VBL1.BBO02).
CREATE TABLE BBO1 (
    BBO01 INT NOT NULL PRIMARY KEY,
    BBO02 VARCHAR(50) NOT NULL UNIQUE,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20)
);

-- The kind of a payment method (AAO01): '01' cash, '02' collection (托收: bank card through the
-- card terminal, cheque, transfer), '03' mobile payment, '05' the member card. An entry keeps
-- the kind of its method (VBL1.VBL15). BBP09 = 1 marks the collection-type method the deposit
-- bill takes for bank-card payments when there are several.
ALTER TABLE BBP1 ADD COLUMN AAO01 VARCHAR(2) NOT NULL DEFAULT '01';
ALTER TABLE BBP1 ADD COLUMN BBP09 INT NOT NULL DEFAULT 0;

-- What a payment method may be used for (BBQ02: '01' outpatient registration, '02' outpatient
-- charges, '03' inpatient settlement, '04' inpatient deposits): by every user (BCE01 = 0) or
-- only by the users listed. Methods a database already has serve deposits for everyone.
CREATE TABLE BBQ1 (
    BBP01 INT NOT NULL,
    BBQ02 VARCHAR(2) NOT NULL,
    BCE01 INT NOT NULL DEFAULT 0,
    PRIMARY KEY (BBP01, BBQ02, BCE01)
);
INSERT INTO BBQ1 (BBP01, BBQ02, BCE01) SELECT BBP01, '04', 0 FROM BBP1;

-- When an outpatient visit took place, and the deposit its admission certificate (住院证) asks
-- the patient to pay on admission.
ALTER TABLE VAC1 ADD COLUMN VAC11 DATETIME;
ALTER TABLE VAC1 ADD COLUMN VAC23 MONEY;

-- The balance of a stay's account: deposits less charges (押金余额).
ALTER TABLE VBO1 ADD COLUMN VBO06 MONEY GENERATED ALWAYS AS (VBO03 - VBO04) VIRTUAL;

-- Deposit entries, written only by QMPatient_PrePay_Entry and QMPatient_PrePay_Delete; the
-- receipt component writes the receipt number and print count. Each entry's amount is part of
-- its stay's account (VBO1.VBO03 is the sum of the stay's entries).
--   A collection (收款记录) has VBL05 = 0, VBL01A = 0 and a positive amount.
--   Refunding it writes a refund entry (退款记录): VBL05 = 1, VBL01A = 0, the negative amount,
--   a document number of its own; and marks the collection refunded: VBL05 = 1, VBL01A = the
--   refund entry's id. So VBL05 = 1 with VBL01A = 0 is the money paid back, VBL05 = 1 with
--   VBL01A > 0 a collection that was paid back, and only a live collection (VBL05 = 0) can be
--   refunded.
--   VBL17 counts the receipts printed for the entry (0: none yet); PARTS is the part of the
--   receipt form the entry was printed on (0: the whole form), handed back to a reprint.
--   VAK01 > 0: the settlement that used the deposit; a settled entry is no longer refunded.
CREATE TABLE VBL1 (
    VBL01 INTEGER NOT NULL PRIMARY KEY,
    VBL02 VARCHAR(32) NOT NULL UNIQUE,         -- document number: YYYYMMDD and the sequence
    VBL03 VARCHAR(32),                         -- receipt number
    VBL04 INT NOT NULL DEFAULT 4,              -- entry kind
    VBL05 INT NOT NULL DEFAULT 0 CHECK (VBL05 IN (0, 1)),
    VBL01A INT NOT NULL DEFAULT 0 CHECK (VBL01A >= 0),
    VBL11 VARCHAR(50),                         -- account number of a collection-type payment
    VBL12 VARCHAR(128),                        -- memo
    VBL13 MONEY NOT NULL CHECK (VBL13 <> 0),   -- amount; negative on a refund entry
    VBL14 VARCHAR(32) NOT NULL,                -- payment method (BBP02)
    VBL15 VARCHAR(2),                          -- its kind (AAO01)
    VBL17 INT NOT NULL DEFAULT 0 CHECK (VBL17 >= 0),
    VBL18 DATETIME NOT NULL,                   -- collected
    VBL19 DATETIME NOT NULL,                   -- recorded
    VAA01 INT NOT NULL,                        -- patient
    VAA07 INT NOT NULL,                        -- stay (VAE01)
    BCK01 INT,                                 -- department of the operator
    BAQ03 VARCHAR(100),                        -- paying unit
    BBO02 VARCHAR(50),                         -- bank of a collection-type payment
    BCE01 INT NOT NULL,                        -- operator: id, number and name
    BCE02 VARCHAR(20),
    BCE03 VARCHAR(20),
    FAA01 INT NOT NULL DEFAULT 0,
    FAF01 INT NOT NULL DEFAULT 0,              -- card-terminal transaction of the payment
    VBU01 INT NOT NULL DEFAULT 0,              -- member account at the time
    VAK01 INT NOT NULL DEFAULT 0 CHECK (VAK01 >= 0),
    PARTS INT NOT NULL DEFAULT 0,
    CHECK (VBL05 = 1 OR (VBL13 > 0 AND VBL01A = 0))
);
CREATE INDEX VBL1_Stay ON VBL1 (VAA01, VAA07);
CREATE INDEX VBL1_Operator ON VBL1 (BCE01, VBL18);
CREATE INDEX VBL1_Collected ON VBL1 (VBL18);

-- Receipt uses are listed by the document they were printed for.
CREATE INDEX FAB1_Document ON FAB1 (VBL02);

-- Receipt batches with BCE01 = 0 are shared: every user takes numbers from the oldest open one
-- of a kind while he has no batch of his own with numbers left.

-- Payment methods with which a deposit may be refunded from the host's command: those that
-- serve deposits for every user.
UPDATE Core_ReportQueries SET SQL = 'Select m.BBP01, m.BBP02, m.AAO01
From BBP1 m
Where Exists (Select 1 From BBQ1 u Where u.BBP01 = m.BBP01 And u.BBQ02 = ''04'' And u.BCE01 = 0)
Order By m.BBP01'
WHERE Code = 'QM.Clinical.HSYJK.02';

-- The deposit receipt (variable VBL01, the entry): the entry with its patient, stay and the
-- stay's account after it.
INSERT INTO Core_PrintDataSets (DataSetCode, Seq, Name, SQL) VALUES ('HIS.S.000003', 1, 'VBL1',
'Select l.VBL01, l.VBL02, l.VBL03, l.VBL05, l.VBL11, l.VBL12, l.VBL13, l.VBL14, l.VBL17, l.VBL18, l.BAQ03, l.BBO02,
       l.BCE02, l.BCE03, l.PARTS, a.VAA01, a.VAA04, a.VAA05, x.ABW02, e.VAE01, e.VAE11, e.BCQ04B,
       w.BCK03 As InWard, d.BCK03 As InDept, o.VBO03 As VBM04, o.VBO04 As VBM05, o.VBO06 As yjye
From VBL1 l
Join VAA1 a On a.VAA01 = l.VAA01
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join VAE1 e On e.VAE01 = l.VAA07
Left Join BCK1 w On w.BCK01 = e.BCK01C
Left Join BCK1 d On d.BCK01 = e.BCK01D
Left Join VBO1 o On o.VBO01 = e.VBO01
Where l.VBL01 = Cast(:VBL01 As Integer)');
