-- Patients and their stays: the patient master record VAA1, the stays VAE1, the outpatient
-- visits VAC1, the code tables behind the patient windows' lookups and pickers, departments and
-- wards, regions, contract units, and the stored report queries.
--
-- Dates and times are stored as text "YYYY-MM-DD HH:NN:SS" (a date alone at 00:00:00), so the
-- condition texts the windows append ("VAA75 between '...' and '...'") compare as written.
-- Code tables carry ISDEF = 1 on the row a new record starts with, and the pinyin and
-- five-stroke initials (ABBRP, ABBRW) that people type into the lookup windows.

-- Sexes (ABW01 "1" 男, "2" 女 ...).
CREATE TABLE ABW1 (
    ABW01 VARCHAR(1) NOT NULL PRIMARY KEY,
    ABW02 VARCHAR(20) NOT NULL,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Age units: "Y" years, "M" months, "W" weeks, "D" days, "H" hours, "N" minutes.
CREATE TABLE AAU1 (
    AAU01 VARCHAR(1) NOT NULL PRIMARY KEY,
    AAU02 VARCHAR(10) NOT NULL,
    AAU03 INT NOT NULL DEFAULT 0  -- order in the lists
);

-- Nationalities.
CREATE TABLE ACC1 (
    ACC01 VARCHAR(3) NOT NULL PRIMARY KEY,
    ACC02 VARCHAR(50) NOT NULL UNIQUE,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INT NOT NULL DEFAULT 0
);

-- Blood types.
CREATE TABLE ABL1 (
    ABL01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABL02 VARCHAR(20) NOT NULL,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Marital states.
CREATE TABLE ACK1 (
    ACK01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ACK02 VARCHAR(20) NOT NULL,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Education levels; the patient keeps the name (VAA38).
CREATE TABLE AAY1 (
    AAY01 VARCHAR(2) NOT NULL PRIMARY KEY,
    AAY02 VARCHAR(50) NOT NULL UNIQUE,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Ethnic groups; the patient keeps the name (ABQ02).
CREATE TABLE ABQ1 (
    ABQ01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABQ02 VARCHAR(50) NOT NULL UNIQUE,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INT NOT NULL DEFAULT 0
);

-- Identities (身份); the patient keeps the name (ACM02).
CREATE TABLE ACM1 (
    ACM01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ACM02 VARCHAR(50) NOT NULL UNIQUE,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Occupations; the patient keeps the name (AAT02).
CREATE TABLE AAT1 (
    AAT01 VARCHAR(2) NOT NULL PRIMARY KEY,
    AAT02 VARCHAR(50) NOT NULL UNIQUE,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INT NOT NULL DEFAULT 0
);

-- Fee classes (费别); the patient keeps the name (ABC02).
CREATE TABLE ABC1 (
    ABC01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABC02 VARCHAR(50) NOT NULL UNIQUE,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INT NOT NULL DEFAULT 0
);

-- Medical payment methods (医疗付款方式); the patient keeps the code (ABJ01).
CREATE TABLE ABJ1 (
    ABJ01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABJ02 VARCHAR(50) NOT NULL,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Family relations of a contact person; the patient keeps the name (VAA41).
CREATE TABLE AAZ1 (
    AAZ01 VARCHAR(2) NOT NULL PRIMARY KEY,
    AAZ02 VARCHAR(20) NOT NULL UNIQUE,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Ways of paying a deposit (交款方式).
CREATE TABLE BBP1 (
    BBP01 INT NOT NULL PRIMARY KEY,
    BBP02 VARCHAR(20) NOT NULL UNIQUE,
    ISDEF INT NOT NULL DEFAULT 0
);

-- Patient classes (病人类别). BDP07 = 1: patients of the class must give an insurance number.
CREATE TABLE BDP1 (
    BDP01 INT NOT NULL PRIMARY KEY,
    BDP02 VARCHAR(50) NOT NULL UNIQUE,
    BDP07 INT NOT NULL DEFAULT 0,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INT NOT NULL DEFAULT 0
);

-- How patients learned of the hospital (了解途径).
CREATE TABLE BDX1 (
    BDX01 INT NOT NULL PRIMARY KEY,
    BDX02 VARCHAR(50) NOT NULL UNIQUE,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INT NOT NULL DEFAULT 0
);

-- Regions in three levels (ABU03: 1 province, 2 city, 3 county); ABU01A is the parent, -1 for
-- a province. ABU09 is the full name from the province down ("浙江省杭州市西湖区"), the text
-- that goes into address fields.
CREATE TABLE ABU1 (
    ABU01 INT NOT NULL PRIMARY KEY,
    ABU01A INT NOT NULL DEFAULT -1,
    ABU02 VARCHAR(50) NOT NULL,
    ABU03 INT NOT NULL,
    ABU04 VARCHAR(6),  -- administrative division code
    ABU09 VARCHAR(100) NOT NULL,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20)
);
CREATE INDEX ABU1_Parent ON ABU1 (ABU01A);

-- Departments and wards in one tree (BCK01A the parent, -1 at the root). BCK04 says what a
-- node is: 0 a group of wards, 1 a department, 2 a ward. Stays point at wards and departments.
CREATE TABLE BCK1 (
    BCK01 INT NOT NULL PRIMARY KEY,
    BCK01A INT NOT NULL DEFAULT -1,
    BCK02 VARCHAR(10) NOT NULL UNIQUE,
    BCK03 VARCHAR(64) NOT NULL,
    BCK04 INT NOT NULL DEFAULT 1,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20)
);

-- Categories of contract units, a tree (BEC01A -1 at the root).
CREATE TABLE BEC1 (
    BEC01 INT NOT NULL PRIMARY KEY,
    BEC01A INT NOT NULL DEFAULT -1,
    BEC02 VARCHAR(20) NOT NULL,
    BEC03 VARCHAR(64) NOT NULL
);

-- Contract units (合约单位): employers and other bodies that settle bills for their members;
-- a patient's work unit is chosen from them.
CREATE TABLE BAQ1 (
    BAQ01 INT NOT NULL PRIMARY KEY,
    BEC01 INT,
    BAQ02 VARCHAR(20) NOT NULL,
    BAQ03 VARCHAR(100) NOT NULL,
    ABBRP VARCHAR(50),
    ABBRW VARCHAR(50),
    BAQ08 VARCHAR(20),
    BAQ09 VARCHAR(20),
    BAQ10 VARCHAR(100),
    BAQ11 VARCHAR(6),
    BAQ12 VARCHAR(50),
    BAQ13 VARCHAR(50),
    BAQ15 VARCHAR(64),
    BAQ16 VARCHAR(20),
    BAQ17 VARCHAR(20),
    BAQ18 VARCHAR(50),
    BAQ19 VARCHAR(255),
    BAQ20 DATETIME,
    BAQ21 DATETIME
);

-- The patient master record. Coded fields keep the code (ABW01, ABL01, ACK01, ABJ01) or the
-- name (ACC02, VAA38, ABQ02, ACM02, AAT02, BDP02, ABC02, BDX02, VAA41) as the windows edit them.
CREATE TABLE VAA1 (
    VAA01 INTEGER NOT NULL PRIMARY KEY,  -- patient id, from Core_NewID
    VAA02 VARCHAR(20),                   -- VIP / member card number, unique when not blank
    VAA03 VARCHAR(20),                   -- outpatient number, given when the patient is created
    VAA04 VARCHAR(20),                   -- inpatient number, given at the first admission
    VAA05 VARCHAR(64) NOT NULL,          -- name
    ABBRP VARCHAR(64),                   -- pinyin initials of the name
    ABBRW VARCHAR(64),                   -- five-stroke initials of the name
    IAK05 VARCHAR(30),                   -- insurance number
    IAA05 VARCHAR(50),                   -- insurance type name
    VAA15 VARCHAR(20),                   -- identity card number
    VAA16 VARCHAR(50),                   -- other certificate
    ABW01 VARCHAR(1),                    -- sex code
    VAA10 INT,                           -- age number, in the unit AAU01
    AAU01 VARCHAR(1),                    -- age unit
    VAA12 DATETIME,                      -- birth date; 1899-12-30 stands for none
    ABL01 VARCHAR(2),                    -- blood type code
    ACK01 VARCHAR(2),                    -- marital state code
    ACC02 VARCHAR(50),                   -- nationality
    VAA38 VARCHAR(50),                   -- education
    ABQ02 VARCHAR(50),                   -- ethnic group
    ACM02 VARCHAR(50),                   -- identity
    AAT02 VARCHAR(50),                   -- occupation
    BDP02 VARCHAR(50),                   -- patient class
    ABC02 VARCHAR(50),                   -- fee class
    ABJ01 VARCHAR(2),                    -- medical payment method code
    VAA20 VARCHAR(100),                  -- birth address
    VAA33 VARCHAR(100),                  -- current address
    VAA34 VARCHAR(20),                   -- home telephone
    VAA36 VARCHAR(50),                   -- e-mail
    VAA35 VARCHAR(11),                   -- mobile telephone
    VAA28 VARCHAR(100),                  -- household (registered) address
    VAA30 VARCHAR(20),                   -- household telephone
    VAA25 VARCHAR(50),                   -- native place
    VAA29 VARCHAR(6),                    -- household post code
    VAA31 VARCHAR(50),                   -- region / province
    VAA32 VARCHAR(50),                   -- area (city)
    VAA47 VARCHAR(100),                  -- work unit
    BAQ01 INT,                           -- contract unit of the work unit
    BAQ02 VARCHAR(20),                   -- its code
    VAA50 VARCHAR(6),                    -- work-unit post code
    VAA48 VARCHAR(20),                   -- work-unit telephone
    VAA51 VARCHAR(50),                   -- work-unit bank
    VAA52 VARCHAR(50),                   -- work-unit account
    VAA49 VARCHAR(100),                  -- work-unit address
    VAA40 VARCHAR(64),                   -- contact name
    VAA43 VARCHAR(20),                   -- contact telephone
    VAA42 VARCHAR(100),                  -- contact address
    VAA41 VARCHAR(20),                   -- contact relation
    VAA44 VARCHAR(16),                   -- second contact field
    BDX02 VARCHAR(50),                   -- how the patient learned of the hospital
    VBM04 MONEY,                         -- amount pre-stored on the member card
    VAA61 INT NOT NULL DEFAULT 0,        -- 0 active, 1 withdrawn (停用)
    VAA64 VARCHAR(255),                  -- remark
    VAA75 DATETIME NOT NULL,             -- registration time
    VAA76 VARCHAR(20),                   -- time of the withdrawal; empty while active
    VAA07 INT,                           -- current outpatient visit (VAC1)
    VAA53 VARCHAR(64),                   -- guarantor
    VAA54 MONEY,                         -- guarantee amount
    VAA55 INT,                           -- 1: the guarantee is temporary
    VAA56 INT,                           -- number of stays
    VAA65 VARCHAR(30),                   -- patient card number
    VAA66 VARCHAR(20),                   -- medical record number
    VAA73 DATETIME,                      -- admission time of the last stay
    VAA74 DATETIME,                      -- discharge time of the last stay
    VAA78 VARCHAR(1),                    -- RH: "0" not tested, "1" negative, "2" positive
    VAA82 VARCHAR(30),                   -- health card number
    BCE01A INT,                          -- employee who registered the patient
    BCE01B INT                           -- employee of the last change
);
CREATE INDEX VAA1_Registered ON VAA1 (VAA75);
CREATE INDEX VAA1_Outpatient ON VAA1 (VAA03);
CREATE INDEX VAA1_Inpatient ON VAA1 (VAA04);
CREATE INDEX VAA1_Name ON VAA1 (VAA05);
CREATE INDEX VAA1_IdCard ON VAA1 (VAA15);
CREATE INDEX VAA1_Card ON VAA1 (VAA02);

-- Outpatient visits, as far as the patient lists show them.
CREATE TABLE VAC1 (
    VAC01 INTEGER NOT NULL PRIMARY KEY,  -- visit id
    VAA01 INT NOT NULL,
    BCK01 INT,                           -- department of the visit
    VAC46 VARCHAR(255)                   -- remark
);
CREATE INDEX VAC1_Patient ON VAC1 (VAA01);

-- Stays: admissions, observation stays and bookings of a patient. The patient's own data stays
-- in VAA1; the stay keeps what belongs to this stay.
--   VAE04 registration type: 0 inpatient, 1 outpatient observation, 2 inpatient observation.
--   VAE44 status: 0 booked, 1 registered, 2 and 3 in the ward, 4 discharge ordered,
--         5 cancelled (never listed), 6 left hospital (VAE26 set).
CREATE TABLE VAE1 (
    VAE01 INTEGER NOT NULL PRIMARY KEY,  -- stay id
    VAA01 INT NOT NULL,                  -- patient
    VAE04 INT NOT NULL DEFAULT 0,        -- registration type
    VAE44 INT NOT NULL DEFAULT 1,        -- status
    VAE19 INT NOT NULL DEFAULT 1,        -- number of this stay among the patient's stays
    VAE08 INT NOT NULL DEFAULT 0,
    VBO01 INT,                           -- account of the stay
    VAE46 INT,                           -- age at admission, in the unit AAU01
    AAU01 VARCHAR(1),
    BDP02 VARCHAR(50),                   -- patient class during the stay
    ABC02 VARCHAR(50),                   -- fee class during the stay
    ABJ01 VARCHAR(2),                    -- payment method during the stay
    IAA01 INT,                           -- insurance institution of the stay
    VAE42 VARCHAR(50),                   -- disease category
    VAE91 VARCHAR(10),                   -- height in cm
    VAE89 VARCHAR(10),                   -- weight in kg
    VAE90 VARCHAR(10),                   -- newborn birth weight in g
    VAE92 VARCHAR(100),                  -- referring institution
    VBM11 MONEY,                         -- supplementary fee total
    VAE60 VARCHAR(50),                   -- current address: province
    VAE61 VARCHAR(50),                   --   city
    VCT41 VARCHAR(50),                   --   county
    VCT42 VARCHAR(6),                    --   post code
    VAE62 VARCHAR(100),                  --   address
    VCT37 VARCHAR(50),                   -- household address: province
    VCT38 VARCHAR(50),                   --   city
    VCT39 VARCHAR(50),                   --   county
    VAE58 VARCHAR(6),                    --   post code
    VAE57 VARCHAR(100),                  --   address
    VAE59 VARCHAR(20),                   --   telephone
    VCT32 VARCHAR(50),                   -- birthplace: province
    VCT33 VARCHAR(50),                   --   city
    VCT34 VARCHAR(50),                   --   county
    VCT35 VARCHAR(50),                   -- native place: province
    VCT36 VARCHAR(50),                   --   city
    VAE63 VARCHAR(20),                   -- home telephone
    VAE65 VARCHAR(50),                   -- e-mail
    VAE64 VARCHAR(13),                   -- mobile telephone
    BAQ01 INT,                           -- contract unit
    BAQ02 VARCHAR(20),
    BAQ03 VARCHAR(100),                  -- work unit
    VAE56 VARCHAR(100),                  -- work-unit address
    VAE55 VARCHAR(20),                   -- work-unit telephone
    VAE68 VARCHAR(20),                   -- contact name
    VAE71 VARCHAR(20),                   -- contact telephone
    VAE70 VARCHAR(100),                  -- contact address
    AAZ02 VARCHAR(20),                   -- contact relation
    VAE72 VARCHAR(16),                   -- second contact field
    VAE67 VARCHAR(20),                   -- guardian
    VAE86 VARCHAR(20),                   -- introducer
    BCK01A INT,                          -- admitting ward
    BCK01B INT,                          -- admitting department
    BCK01C INT,                          -- ward the patient is in now
    BCK01D INT,                          -- department the patient is in now
    BCQ04B VARCHAR(20),                  -- bed
    AAG01 INT,                           -- nursing level
    BCE03A VARCHAR(20),                  -- outpatient physician
    BCE03B VARCHAR(20),                  -- responsible nurse
    BCE02C VARCHAR(20),                  -- inpatient physician code
    BCE03C VARCHAR(20),                  --   and name
    BAK01A INT,                          -- outpatient diagnosis
    BAK05A VARCHAR(100),
    BAK01B INT,                          -- traditional Chinese medicine diagnosis
    BAK05B VARCHAR(100),
    BAK01C INT,                          -- admission diagnosis
    BAK05C VARCHAR(100),
    ABR01 VARCHAR(2),                    -- way of admission
    ABZ02 VARCHAR(50),                   -- entitlement
    ABO01 VARCHAR(3),                    -- condition on admission
    ABK02 VARCHAR(50),                   -- purpose of the stay
    BDX02 VARCHAR(50),                   -- how the patient learned of the hospital
    VAE11 DATETIME,                      -- admission time (booked time for a booking)
    VAE26 DATETIME,                      -- discharge time
    VAE88 DATETIME,                      -- valid until
    VAE82 DATETIME,                      -- time of the last change
    VAE83 VARCHAR(255),                  -- remark
    BCE03E VARCHAR(20),                  -- registrar
    BEP05 MONEY,                         -- alarm value
    BEP06 MONEY,                         -- credit limit
    SCF01 INT,                           -- CRM reservation
    SCF04 VARCHAR(20),                   --   and its number
    CManageId INT,                       -- client manager
    QueryPeopleId INT                    -- consultant
);
CREATE INDEX VAE1_Patient ON VAE1 (VAA01, VAE44);
CREATE INDEX VAE1_Ward ON VAE1 (BCK01C);

-- Statements of the report-query service by report code. A statement names its parameters as
-- ":name"; the caller's parameter text gives them as "name=value" lines (values as text, a
-- missing line as null).
CREATE TABLE Core_ReportQueries (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(64) NOT NULL UNIQUE,
    Caption VARCHAR(100) NOT NULL,
    SQL TEXT NOT NULL
);

-- The patient query of the patient list (ward tree and 过滤): the patients of one list page
-- (Atype: 0 all, 1 in hospital, 2 discharged, 3 outpatients, 4 under observation), on pages 1,
-- 2 and 4 only those in the ward BCK01 when it is above 0, registered between BDate and EDate
-- when they are given. The columns are those of the list scripts 1276 to 1280.
INSERT INTO Core_ReportQueries (ID, Code, Caption, SQL) VALUES (1, 'QM.S.QueryPatient', '病人查询',
'With p As (Select Cast(:BCK01 As Integer) As Ward, Cast(:Atype As Integer) As Atype,
                   NullIf(:BDate, '''') As BDate, NullIf(:EDate, '''') As EDate)
Select a.VAA01, b.VAE01, b.VAE44, a.VAA04, a.VAA03, a.VAA05, a.ABW01, x.ABW02, a.VAA10, a.BDP02, a.ABC02, a.ABJ01,
       a.IAK05, b.IAA01, w.BCK03 As InWard, d.BCK03 As InDept, b.BCQ04B As BCQ04, b.VAE11, b.ABK02, b.VAE19,
       a.VAA12, a.ACC02, a.ABQ02, a.VAA31, a.VAA38, a.AAT02, a.ACM02, a.VAA15, a.VAA34, a.VAA33, a.BDX02, a.VAA47,
       a.VAA75, b.VAE26, a.VAA64, c.VAC46, b.VAE83, a.VAA61, a.VAA76, b.BCK01C,
       b.VAE11 As VAA73, b.VAE26 As VAA74, b.VAE19 As VAA56
From p, VAA1 a
Left Join VAE1 b On b.VAE01 = (Select Max(s.VAE01) From VAE1 s Where s.VAA01 = a.VAA01 And s.VAE44 In (1, 2, 3, 4, 6))
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join BCK1 w On w.BCK01 = b.BCK01C
Left Join BCK1 d On d.BCK01 = b.BCK01D
Left Join VAC1 c On c.VAC01 = a.VAA07
Where (p.Atype = 0
       Or (p.Atype = 1 And b.VAE04 = 0 And b.VAE44 Between 1 And 4)
       Or (p.Atype = 2 And b.VAE44 = 6)
       Or (p.Atype = 3 And b.VAE01 Is Null)
       Or (p.Atype = 4 And b.VAE04 In (1, 2) And b.VAE44 Between 1 And 4))
  And (p.Ward Is Null Or p.Ward <= 0 Or p.Atype Not In (1, 2, 4) Or b.BCK01C = p.Ward)
  And (p.BDate Is Null Or a.VAA75 >= p.BDate)
  And (p.EDate Is Null Or a.VAA75 <= p.EDate)
Order By a.VAA75 Desc, a.VAA01 Desc');
