-- Keys, sequences, parameters and the script store of the host database.

-- One row per sequenced column (table name and column name); the names are unique, so when
-- two workstations define the same sequence at once the second insert fails.
CREATE TABLE Core_SequenceObjects (
    ID INT NOT NULL PRIMARY KEY,
    Code VARCHAR(20),
    ObjectName VARCHAR(128) NOT NULL,
    ColName VARCHAR(128) NOT NULL,
    Description VARCHAR(255),
    MinValue INT NOT NULL DEFAULT 1,
    MaxValue INT NOT NULL DEFAULT 999999999,
    UNIQUE (ObjectName, ColName)
);

-- The current value of each sequence, keyed by its Core_SequenceObjects ID.
CREATE TABLE Core_Sequences (
    ID INT NOT NULL PRIMARY KEY,
    Value INT NOT NULL
);

-- The last key Core_NewID handed out for a table's key column.
CREATE TABLE Core_NewIDs (
    ObjectName VARCHAR(128) NOT NULL COLLATE NOCASE,
    ColName VARCHAR(128) NOT NULL COLLATE NOCASE,
    Value INT NOT NULL,
    PRIMARY KEY (ObjectName, ColName)
);

-- Parameters saved for a user (Privilege 0, 1, 3: UserID is the user) or a workstation
-- (Privilege 2: UserID is the workstation), by SavedOneUserParameters.
CREATE TABLE Core_UserParameters (
    ProductID INT NOT NULL,
    ProgramID INT NOT NULL,
    ParamNo INT NOT NULL,
    UserID INT NOT NULL,
    Privilege INT NOT NULL,
    Name VARCHAR(64),
    Value VARCHAR(4000),
    Description VARCHAR(255),
    ModifyTime DATETIME,
    PRIMARY KEY (ProductID, ProgramID, ParamNo, UserID, Privilege)
);

-- The host's parameter store. Scope 0 with OwnerID 0 holds the defaults the host answers
-- when nothing more particular is stored; other scopes belong to an owner (user or workstation).
CREATE TABLE Core_HostParameters (
    ProductID INT NOT NULL,
    ProgramID INT NOT NULL,
    ParamNo INT NOT NULL,
    Scope INT NOT NULL,
    OwnerID INT NOT NULL,
    Name VARCHAR(64),
    Value VARCHAR(4000),
    Description VARCHAR(255),
    PRIMARY KEY (ProductID, ProgramID, ParamNo, Scope, OwnerID)
);

-- Statement texts by script number, refreshed from the package's script files on every open.
CREATE TABLE Core_Scripts (
    ScriptNo INTEGER PRIMARY KEY,
    Text TEXT NOT NULL
);
