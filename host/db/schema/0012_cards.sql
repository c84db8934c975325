-- Visit cards (就诊卡): the cards given to patients with their state, the fee bills of the card
-- fee, and the fee items a charge is made of.

-- Fee items share the table of nursing levels: BBY03 tells them apart ('01' a nursing level,
-- '02' the visit card's fee) and BBY25 is the item's price.
ALTER TABLE BBY1 ADD COLUMN BBY03 VARCHAR(2) NOT NULL DEFAULT '01';
ALTER TABLE BBY1 ADD COLUMN BBY25 MONEY NOT NULL DEFAULT 0;

-- Fee bills (VAI1) and their lines (VAJ1). VAI04 is the bill number; VAK01 the settlement the
-- bill was paid in: 0 while it is charged to the patient's account, 1 when paid at the desk.
CREATE TABLE VAI1 (
    VAI01 INTEGER NOT NULL PRIMARY KEY,
    VAI04 VARCHAR(20) NOT NULL UNIQUE,
    VAA01 INT NOT NULL,
    VAA07 INT NOT NULL DEFAULT 0,     -- the visit, 0 outside one
    ACF01 INT NOT NULL DEFAULT 0,
    BCK01A INT,                       -- the department that charged
    BCK01B INT,                       -- the department that performed
    BCE01 INT,
    BCE02 VARCHAR(20),
    BCE03 VARCHAR(20),
    VAI22 DATETIME NOT NULL,
    VAK01 INT NOT NULL DEFAULT 0
);
CREATE INDEX VAI1_Patient ON VAI1 (VAA01);

CREATE TABLE VAJ1 (
    VAJ01 INTEGER NOT NULL PRIMARY KEY,
    VAI01 INT NOT NULL,
    BBY01 INT NOT NULL,
    VAJ25 NUMERIC NOT NULL DEFAULT 1, -- quantity
    VAJ36 MONEY NOT NULL              -- amount
);
CREATE INDEX VAJ1_Bill ON VAJ1 (VAI01);

-- Cards given (VBR1). VBR02 is the card number (the patient's VAA65 while the card is in use);
-- VBR03 the password's salted verifier, NULL for a card without one; VBR04 the state: 1 in
-- use, 2 replaced by a later card, 3 returned. VBR05 the issue time, VBR06 the time the card
-- left use; VAI01 the fee bill (NULL when nothing was charged). A number is in use by one card
-- at a time.
CREATE TABLE VBR1 (
    VBR01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INT NOT NULL,
    VBR02 VARCHAR(30) NOT NULL,
    VBR03 VARCHAR(200),
    VBR04 INT NOT NULL DEFAULT 1,
    VBR05 DATETIME NOT NULL,
    VBR06 DATETIME,
    VAI01 INT,
    BCE01 INT,
    BCE03 VARCHAR(20)
);
CREATE INDEX VBR1_Patient ON VBR1 (VAA01);
CREATE UNIQUE INDEX VBR1_NumberInUse ON VBR1 (VBR02) WHERE VBR04 = 1;
