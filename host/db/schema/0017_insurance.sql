-- Social insurance: the order in which the admission desk offers an institution by default
-- (IAA06: the smallest above 0 is offered, 0 never), each institution's settings dictionary
-- (IAJ1: category, item, value), and the books of the simulated insurance centre that stands
-- behind the host's component "Qm.Insurance".
ALTER TABLE IAA1 ADD COLUMN IAA06 INT NOT NULL DEFAULT 0;

CREATE TABLE IAJ1 (
    IAJ01 INT NOT NULL PRIMARY KEY,
    IAA01 INT NOT NULL,
    IAJ03 VARCHAR(50) NOT NULL,
    IAJ04 VARCHAR(100) NOT NULL,
    IAJ05 VARCHAR(255),
    UNIQUE (IAA01, IAJ03, IAJ04)
);

-- The persons insured at the centre, by institution and insurance number (IAK05); what the
-- centre answers when a card is read.
CREATE TABLE Centre_InsuredPersons (
    IAA01 INT NOT NULL,
    IAK05 VARCHAR(50) NOT NULL,
    IAK04 VARCHAR(64),                -- card number
    PtName VARCHAR(64) NOT NULL,
    Sex INT,                          -- 1 male, 2 female
    BirthDay DATETIME,
    IDNumber VARCHAR(20),
    Folk VARCHAR(34),
    Address VARCHAR(128),
    PtType VARCHAR(50),               -- patient class the centre gives the person
    IAB02 VARCHAR(10),                -- branch institution
    IAR13 VARCHAR(64),                -- employer
    IAR15 VARCHAR(20),                -- employment status
    IAR43 VARCHAR(40),                -- person category
    IAR45 VARCHAR(50),                -- insurance type name
    IAK22 INT NOT NULL DEFAULT 0,     -- civil servant
    IAR26 INT NOT NULL DEFAULT 0,     -- stays this year
    IAR33 MONEY NOT NULL DEFAULT 0,   -- account balance
    PRIMARY KEY (IAA01, IAK05)
);

-- Stays registered at the centre (State 1) and registrations cancelled there (State 2). IAR25
-- is the centre's registration number, given once per registration.
CREATE TABLE Centre_Registrations (
    IAR25 VARCHAR(50) NOT NULL PRIMARY KEY,
    IAA01 INT NOT NULL,
    IAK05 VARCHAR(50) NOT NULL,
    VAE01 INT NOT NULL,
    PtName VARCHAR(64),
    IAI03 VARCHAR(10),
    State INT NOT NULL,
    Registered DATETIME NOT NULL,
    Cancelled DATETIME
);
CREATE INDEX Centre_Registrations_Stay ON Centre_Registrations (IAA01, VAE01, State);

-- How the simulated centre answers (one row). Connected 0: the host hands out no insurance
-- component, so the admission desk works without insurance. Outcome: Answer; Refuse (failed,
-- with RefuseText); Cancel (the person cancelled in the component); Malformed (a reply that is
-- not XML); Partial (a reply without the records); Timeout (the centre did not answer). Other
-- than Answer it applies to reading a card, registering and cancelling. Card: the insurance
-- number of the card in the reader ('' none). Count: insurance interfaces configured.
CREATE TABLE Centre_Settings (
    ID INT NOT NULL PRIMARY KEY CHECK (ID = 1),
    Connected INT NOT NULL DEFAULT 0,
    Count INT NOT NULL DEFAULT 1,
    Card VARCHAR(50) NOT NULL DEFAULT '',
    Outcome VARCHAR(20) NOT NULL DEFAULT 'Answer',
    RefuseText VARCHAR(200) NOT NULL DEFAULT '参保人员状态异常，中心拒绝办理'
);
INSERT INTO Centre_Settings (ID) VALUES (1);
