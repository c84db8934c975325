-- The host's services beside the database proper: report formats and print data of the print
-- component, the parameters its dialog asks for each report query, the privilege service, the
-- receipt batches and numbers of the invoice component, and the journal of the POS terminal.

-- Report formats by data-set code (script 1485): ID is the report number of preview, print and
-- design, and the ReportFormID of receipts; one format of a code may be its default.
CREATE TABLE Core_ReportFormats (
    ID INTEGER NOT NULL PRIMARY KEY,
    DataSetCode VARCHAR(64) NOT NULL COLLATE NOCASE,
    Name VARCHAR(100) NOT NULL,
    IsDefault INT NOT NULL DEFAULT 0
);

-- The data of a print data-set code: each statement gives one named data set of the report
-- data; its ":name" parameters take the report variables of the same name.
CREATE TABLE Core_PrintDataSets (
    DataSetCode VARCHAR(64) NOT NULL COLLATE NOCASE,
    Seq INT NOT NULL,
    Name VARCHAR(64) NOT NULL,
    SQL TEXT NOT NULL,
    PRIMARY KEY (DataSetCode, Seq)
);

-- What the report-query dialog asks for a report (Core_ReportQueries.ID), in order: the
-- parameter's name, its caption and the value it starts with when the caller gives none.
CREATE TABLE Core_ReportQueryParams (
    ReportID INT NOT NULL,
    Seq INT NOT NULL,
    Name VARCHAR(64) NOT NULL,
    Caption VARCHAR(64) NOT NULL,
    DefaultValue VARCHAR(255),
    PRIMARY KEY (ReportID, Seq)
);

-- Privileges. An administrator holds every program and right. Other users hold the programs
-- granted to them; a right a program defines (Core_ProgramRights) is held only when granted,
-- a right the program does not define restricts nothing.
CREATE TABLE Core_PrivilegeAdmins (
    UserID INT NOT NULL PRIMARY KEY
);
CREATE TABLE Core_UserPrograms (
    UserID INT NOT NULL,
    ModuleName VARCHAR(64) NOT NULL COLLATE NOCASE,
    ProgramNo INT NOT NULL,
    PRIMARY KEY (UserID, ModuleName, ProgramNo)
);
CREATE TABLE Core_ProgramRights (
    ModuleName VARCHAR(64) NOT NULL COLLATE NOCASE,
    ProgramNo INT NOT NULL,
    Name VARCHAR(64) NOT NULL COLLATE NOCASE,
    Description VARCHAR(100),
    PRIMARY KEY (ModuleName, ProgramNo, Name)
);
CREATE TABLE Core_UserRights (
    UserID INT NOT NULL,
    ModuleName VARCHAR(64) NOT NULL COLLATE NOCASE,
    ProgramNo INT NOT NULL,
    Name VARCHAR(64) NOT NULL COLLATE NOCASE,
    PRIMARY KEY (UserID, ModuleName, ProgramNo, Name)
);
-- The host's built-in administrator account.
INSERT INTO Core_PrivilegeAdmins (UserID) VALUES (1);

-- Receipt batches (FAA1) of a receipt kind (AAK01; 3 deposit receipts) handed to a user
-- (BCE01): numbers FAA03 to FAA04, written with the prefix FAA02 and zero-padded to FAA06
-- digits. FAA05 is the next number to use; FAA07 1 while numbers are left; FAA08 1 on the
-- user's current batch of its kind. FAA11 1: the number is taken and checked when the
-- receipt is printed, 0: when the deposit is saved.
CREATE TABLE FAA1 (
    FAA01 INTEGER NOT NULL PRIMARY KEY,
    AAK01 INT NOT NULL,
    FAA02 VARCHAR(10) NOT NULL DEFAULT '',
    FAA03 INT NOT NULL,
    FAA04 INT NOT NULL,
    FAA05 INT NOT NULL,
    FAA06 INT NOT NULL DEFAULT 8,
    FAA07 INT NOT NULL DEFAULT 1,
    FAA08 INT NOT NULL DEFAULT 0,
    FAA11 INT NOT NULL DEFAULT 0,
    BCE01 INT NOT NULL,
    CHECK (FAA03 <= FAA04)
);

-- Uses of receipt numbers: the number (FAB03) of a batch, why (FAB04: 收款, 作废), when
-- (FAB08), by whom (BCE01, BCE03) and for which deposit (VBL01) and document (VBL02). A number
-- is used at most once per batch.
CREATE TABLE FAB1 (
    FAB01 INTEGER NOT NULL PRIMARY KEY,
    FAA01 INT NOT NULL,
    FAB03 VARCHAR(32) NOT NULL,
    FAB04 VARCHAR(20) NOT NULL,
    FAB08 DATETIME NOT NULL,
    BCE01 INT NOT NULL,
    BCE03 VARCHAR(20),
    VBL01 INT,
    VBL02 VARCHAR(32),
    UNIQUE (FAA01, FAB03)
);

-- Transactions of the bank-card terminal: payments (Kind 1) and refunds (Kind 2, RefundOf the
-- payment's TransId).
CREATE TABLE Core_PosTransactions (
    TransId INTEGER NOT NULL PRIMARY KEY,
    Kind INT NOT NULL,
    Amount NUMERIC(18, 4) NOT NULL,
    VAA01 INT,
    VAA07 INT,
    BillNo VARCHAR(32),
    Memo VARCHAR(200),
    RefundOf INT,
    TransTime DATETIME NOT NULL
);
