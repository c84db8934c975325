-- The admission list: changes of a stay's credit limit and alarm value, and the journal of what
-- the desk did to a stay after registering it (accepted, converted, cancelled, left, marked
-- overdue).

CREATE TABLE VBW1 (
    VBW01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INT NOT NULL,
    VAE01 INT NOT NULL,
    BEP06A MONEY,          -- credit limit before
    BEP06B MONEY,          -- credit limit after
    BEP05A MONEY,          -- alarm value before
    BEP05B MONEY,          -- alarm value after
    BCE01 INT,             -- who changed it
    BCE03 VARCHAR(20),
    VBW08 DATETIME NOT NULL,
    VBW10 VARCHAR(50),     -- guarantor
    VBW15 MONEY,           -- amount guaranteed
    VBW14 VARCHAR(200)     -- remark
);
CREATE INDEX VBW1_Stay ON VBW1 (VAE01, VAA01);

CREATE TABLE QMPatient_StayEvents (
    ID INTEGER NOT NULL PRIMARY KEY,
    VAE01 INT NOT NULL,
    Event VARCHAR(20) NOT NULL,   -- accept, convert, cancel, status, overdue
    Detail INT,                   -- the action type or the new status
    Memo VARCHAR(200),
    EmpId INT,
    EmpName VARCHAR(20),
    EventTime DATETIME NOT NULL
);
CREATE INDEX QMPatient_StayEvents_Stay ON QMPatient_StayEvents (VAE01);
