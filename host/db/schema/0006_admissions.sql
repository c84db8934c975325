-- Admission registration: the code tables of a stay, staff, beds, diagnoses, the wards of each
-- department, the outpatient visit's admission certificate, identity-card details, the stay's
-- account, the CRM customers and reservations a booking comes from, and the insurance
-- registration of a stay. Existing stays and patients keep their rows; new columns start null.

-- Conditions on admission (入院病况); the stay keeps the code (ABO01).
CREATE TABLE ABO1 (
    ABO01 VARCHAR(3) NOT NULL PRIMARY KEY,
    ABO02 VARCHAR(20) NOT NULL,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Ways of admission (入院方式); the stay keeps the code (ABR01).
CREATE TABLE ABR1 (
    ABR01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABR02 VARCHAR(20) NOT NULL,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Purposes of a stay (住院目的); the stay keeps the name (ABK02).
CREATE TABLE ABK1 (
    ABK01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABK02 VARCHAR(50) NOT NULL UNIQUE,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INT NOT NULL DEFAULT 0
);

-- Entitlements on admission (入院待遇); the stay keeps the name (ABZ02).
CREATE TABLE ABZ1 (
    ABZ01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABZ02 VARCHAR(50) NOT NULL UNIQUE,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INT NOT NULL DEFAULT 0
);

-- Nursing levels (护理等级); the stay keeps the id (AAG01 = BBY01).
CREATE TABLE BBY1 (
    BBY01 INT NOT NULL PRIMARY KEY,
    BBY02 VARCHAR(10) NOT NULL UNIQUE,
    BBY05 VARCHAR(50) NOT NULL,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20)
);

-- Staff. BCE07 is the kind the pickers ask for: '01' physicians, '02' nurses, '03' others
-- (registrars, client managers, consultants). BCE08 = 0 once the person has left.
CREATE TABLE BCE1 (
    BCE01 INT NOT NULL PRIMARY KEY,
    BCE02 VARCHAR(20) NOT NULL UNIQUE,  -- staff number
    BCE03 VARCHAR(20) NOT NULL,         -- name
    BCE07 VARCHAR(2) NOT NULL,
    BCE08 INT NOT NULL DEFAULT 1,
    BCK01 INT,                          -- department
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20)
);

-- The clinical category of a department ('07': traditional Chinese medicine, whose diagnoses
-- an admission to it may record).
ALTER TABLE BCK1 ADD COLUMN BCK05 VARCHAR(2);

-- The wards a department admits to (BCK01A the ward, BCK01B the department).
CREATE TABLE BCL1 (
    BCK01A INT NOT NULL,
    BCK01B INT NOT NULL,
    PRIMARY KEY (BCK01B, BCK01A)
);

-- Beds of a ward; VAE01 is the stay lying in it, null while free.
CREATE TABLE BCQ1 (
    BCQ01 INT NOT NULL PRIMARY KEY,
    BCK01 INT NOT NULL,
    BCQ04 VARCHAR(20) NOT NULL,
    VAE01 INT,
    UNIQUE (BCK01, BCQ04)
);

-- Diagnoses. BAK06 says the kind the pickers ask for: 'D' western medicine, 'B' traditional
-- Chinese medicine. BAK02 is the code (ICD-10 or the national TCM code).
CREATE TABLE BAK1 (
    BAK01 INT NOT NULL PRIMARY KEY,
    BAK02 VARCHAR(20) NOT NULL,
    BAK05 VARCHAR(100) NOT NULL,
    BAK06 VARCHAR(1) NOT NULL,
    ABBRP VARCHAR(50),
    ABBRW VARCHAR(50)
);

-- Disease categories (疾病病种); the stay keeps the name (VAE42 = BAH03).
CREATE TABLE BAH1 (
    BAH01 INT NOT NULL PRIMARY KEY,
    BAH02 VARCHAR(20) NOT NULL UNIQUE,
    BAH03 VARCHAR(50) NOT NULL,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20)
);

-- Alarm value (BEP05) and credit limit (BEP06) a new stay of a patient class starts with.
CREATE TABLE BEP1 (
    BEP01 INT NOT NULL PRIMARY KEY,
    BDP02 VARCHAR(50) NOT NULL UNIQUE,
    BEP05 MONEY NOT NULL DEFAULT 0,
    BEP06 MONEY NOT NULL DEFAULT 0
);

-- The fee class patients of a class are charged by, when fee class follows patient class.
ALTER TABLE BDP1 ADD COLUMN ABC02 VARCHAR(50);

-- An outpatient visit's physician and diagnosis, and the contact its admission certificate
-- (住院证) names; an admission of the visit's patient starts from them.
ALTER TABLE VAC1 ADD COLUMN BCE03 VARCHAR(20);
ALTER TABLE VAC1 ADD COLUMN BAK01 INT;
ALTER TABLE VAC1 ADD COLUMN VAC15 VARCHAR(100);  -- diagnosis as written
ALTER TABLE VAC1 ADD COLUMN VAC21 VARCHAR(20);   -- certificate: contact name
ALTER TABLE VAC1 ADD COLUMN VAC22 VARCHAR(20);   --   and telephone

-- Identity-card details of a patient as the reader gave them: photo, issuing authority and
-- validity.
CREATE TABLE VAB1 (
    VAA01 INTEGER NOT NULL PRIMARY KEY,
    VAB02 BLOB,
    VAB03 VARCHAR(100),
    VAB04 DATETIME,
    VAB05 DATETIME,
    VAB06 DATETIME NOT NULL  -- when they were stored
);

-- The account of a stay (VAE1.VBO01): deposit and charge totals and the number of charge
-- entries, kept by the deposit and charging sides; the admission store opens it.
CREATE TABLE VBO1 (
    VBO01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INT NOT NULL,
    VAE01 INT NOT NULL UNIQUE,
    VBO02 DATETIME NOT NULL,           -- opened
    VBO03 MONEY NOT NULL DEFAULT 0,    -- deposits
    VBO04 MONEY NOT NULL DEFAULT 0,    -- charges
    VBO05 INT NOT NULL DEFAULT 0       -- charge entries
);

-- The front page of a stay, as far as the admission window shows it (its physicians in charge);
-- the front-page editor owns the rest of the record.
CREATE TABLE VAM1 (
    VAE01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INT NOT NULL,
    VAM27 VARCHAR(20),  -- chief physician
    VAM31 VARCHAR(20)   -- attending physician
);

-- CRM customers. VAA01 is the patient a customer became (null before the first admission);
-- BCE01 the client manager.
CREATE TABLE SCA1 (
    SCA01 INT NOT NULL PRIMARY KEY,
    VAA01 INT,
    SCA06 VARCHAR(64) NOT NULL,  -- name
    ABW01 VARCHAR(1),
    SCA11 DATETIME,              -- birth date; 1899-12-30 stands for none
    SCA12 INT,                   -- age in years when the birth date is unknown
    SCA17 VARCHAR(100),          -- address
    SCA22 VARCHAR(20),           -- identity card number
    SCA25 VARCHAR(13),           -- mobile telephone
    SCA26 VARCHAR(20),           -- contact telephone
    AAT02 VARCHAR(50),
    ACC02 VARCHAR(50),
    ABQ02 VARCHAR(50),
    BCE01 INT,
    ABBRP VARCHAR(64),
    ABBRW VARCHAR(64)
);
CREATE INDEX SCA1_Patient ON SCA1 (VAA01);

-- CRM reservations of an admission. SCF06: 0 open, 1 admitted (VAE01 the stay made from it),
-- 2 withdrawn. BCE01 is the consultant who took it.
CREATE TABLE SCF1 (
    SCF01 INT NOT NULL PRIMARY KEY,
    SCA01 INT NOT NULL,
    SCF04 VARCHAR(20) NOT NULL UNIQUE,  -- reservation number
    SCF05 DATETIME,                     -- reserved admission time
    SCF06 INT NOT NULL DEFAULT 0,
    SCF07 DATETIME NOT NULL,            -- taken
    BCK01 INT,                          -- department
    BCE01 INT,
    VAE01 INT
);
CREATE INDEX SCF1_Customer ON SCF1 (SCA01);

-- Stays: the outpatient visit an admission came from, and the registrar and the registrar's
-- department as ids (BCE03E keeps the name).
ALTER TABLE VAE1 ADD COLUMN VAC01 INT;
ALTER TABLE VAE1 ADD COLUMN BCE01E INT;
ALTER TABLE VAE1 ADD COLUMN BCK01E INT;
CREATE INDEX VAE1_Reservation ON VAE1 (SCF01);

-- Every admission registration and cancellation, written by QMInterface_HpRegistration_After
-- for the systems that follow admissions (ward, CRM): Status 0 registered, 1 cancelled.
CREATE TABLE QMInterface_HpRegistrations (
    ID INTEGER NOT NULL PRIMARY KEY,
    VAE01 INT NOT NULL,
    VAA01 INT NOT NULL,
    SCF01 INT,
    Status INT NOT NULL,
    EventTime DATETIME NOT NULL
);
CREATE INDEX QMInterface_HpRegistrations_Stay ON QMInterface_HpRegistrations (VAE01);

-- Insurance institutions, their branch institutions, medical categories (IAI05: 1 outpatient,
-- 2 inpatient, 0 both) and the diseases the centre knows.
CREATE TABLE IAA1 (
    IAA01 INT NOT NULL PRIMARY KEY,
    IAA02 VARCHAR(20) NOT NULL UNIQUE,
    IAA03 VARCHAR(50) NOT NULL
);
CREATE TABLE IAB1 (
    IAB01 INT NOT NULL PRIMARY KEY,
    IAA01 INT NOT NULL,
    IAB02 VARCHAR(10) NOT NULL,
    IAB03 VARCHAR(50) NOT NULL,
    UNIQUE (IAA01, IAB02)
);
CREATE TABLE IAI1 (
    IAI01 INT NOT NULL PRIMARY KEY,
    IAA01 INT NOT NULL,
    IAI03 VARCHAR(10) NOT NULL,
    IAI04 VARCHAR(50) NOT NULL,
    IAI05 INT NOT NULL DEFAULT 0,
    UNIQUE (IAA01, IAI03)
);
CREATE TABLE IAD1 (
    IAD01 INT NOT NULL PRIMARY KEY,
    IAA01 INT NOT NULL,
    IAD03 VARCHAR(20) NOT NULL,
    IAD04 VARCHAR(64) NOT NULL,
    ABBRP VARCHAR(50),
    ABBRW VARCHAR(50),
    UNIQUE (IAA01, IAD03)
);

-- Insurance registrations of a visit (ACF01 2: a stay, VAA07 its VAE01). IAR32: 1 registered
-- at the insurance centre, 2 cancelled there, 3 given up for self-pay, others not registered.
CREATE TABLE IAR1 (
    IAR01 INTEGER NOT NULL PRIMARY KEY,
    ACF01 INT NOT NULL,
    VAA01 INT NOT NULL,
    VAA07 INT NOT NULL,
    IAA01 INT,
    IAB02 VARCHAR(10),
    IAK04 VARCHAR(64),
    IAK05 VARCHAR(50),
    IAK06 VARCHAR(50),
    IAR10 VARCHAR(64),
    IAR11 VARCHAR(64),
    IAR12 VARCHAR(20),
    IAR13 VARCHAR(64),
    IAR14 VARCHAR(10),
    IAR15 VARCHAR(20),
    IAR16 VARCHAR(20),
    IAR17 VARCHAR(20),
    IAR18 VARCHAR(2),
    IAR19 VARCHAR(20),
    IAR20 VARCHAR(2),
    IAR21 VARCHAR(2),
    IAR22 DATETIME,
    IAI03 VARCHAR(10),
    IAR24 VARCHAR(32),
    IAR25 VARCHAR(50),
    IAR26 INT,
    IAR27 VARCHAR(50),
    IAR28 VARCHAR(50),
    IAR29 VARCHAR(50),
    IAR30 VARCHAR(50),
    IAR31 VARCHAR(50),
    IAR32 INT NOT NULL DEFAULT 0,
    IAR33 MONEY,
    IAR34 MONEY,
    IAR35 MONEY,
    IAC02 VARCHAR(20),
    IAC03 VARCHAR(64),
    IAD03 VARCHAR(20),
    IAD04 VARCHAR(64),
    IAR40 VARCHAR(255),
    IAR41 VARCHAR(255),
    IAK22 INT,
    IAR43 VARCHAR(40),
    IAR44 VARCHAR(50),
    IAR45 VARCHAR(50),
    Memo VARCHAR(500)
);
CREATE INDEX IAR1_Visit ON IAR1 (VAA07, ACF01);
