-- Credit of a stay: the limit on its total charges beside the alarm value and credit limit, what
-- each change of them recorded, the share of a guarantee a patient class turns into credit, and
-- the guarantees (担保) given for a stay.

-- The charges a stay may run up in all (限制费用总额); null or 0: no limit.
ALTER TABLE VAE1 ADD COLUMN BEP07 MONEY;

-- A change of a stay's credit (QMpatient_BEP1_Update) keeps, beside the alarm value, credit
-- limit, guarantor and remark of 0009: the kind of account, the charge limit and the guarantee
-- amount before and after. BCE03 and VBW08 say who made the change and when.
ALTER TABLE VBW1 ADD COLUMN ACF01 INT;
ALTER TABLE VBW1 ADD COLUMN BEP07A MONEY;
ALTER TABLE VBW1 ADD COLUMN BEP07B MONEY;
ALTER TABLE VBW1 ADD COLUMN VAA54A MONEY;
ALTER TABLE VBW1 ADD COLUMN VAA54B MONEY;

-- The part of a guarantee that becomes credit for patients of the class (GetCreditLimit).
ALTER TABLE BDP1 ADD COLUMN BDP12 REAL NOT NULL DEFAULT 1 CHECK (BDP12 >= 0);

-- Guarantees for a stay. VBN05 = 999999999 is a guarantee without limit (不限额度); VBN06 = 1 a
-- temporary one. Every posting stamps VBN07, VBN10 and the operator (BCK02 number, BCK03 name).
-- The patient's summary of them is VAA1.VAA53 to VAA55 (script 984).
CREATE TABLE VBN1 (
    VBN01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INT NOT NULL,
    VAA07 INT NOT NULL,                       -- stay (VAE01)
    VBN04 VARCHAR(64) NOT NULL,               -- guarantor
    VBN05 MONEY NOT NULL CHECK (VBN05 >= 0),  -- amount guaranteed
    VBN06 INT NOT NULL DEFAULT 0 CHECK (VBN06 IN (0, 1)),
    VBN07 INT,
    VBN10 DATETIME,                           -- registered
    VBN11 DATETIME,                           -- expires
    BCK02 VARCHAR(20),
    BCK03 VARCHAR(20)
);
CREATE INDEX VBN1_Stay ON VBN1 (VAA01, VAA07);
