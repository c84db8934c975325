-- The users who sign in to the host (the desks in a browser, qmhost --user). UserID is the id
-- the privilege tables (Core_PrivilegeAdmins, Core_UserPrograms, Core_UserRights) and the
-- users' parameters already name. BCE01 is the employee the user works as: its number, name and
-- department are the user's values the module reads. Verifier is a salted PBKDF2 verifier of
-- the password (host/db/secret_hash.h), never the password; an empty one lets nobody in.
CREATE TABLE Core_Users (
    UserID INT NOT NULL PRIMARY KEY,
    UserCode VARCHAR(32) NOT NULL COLLATE NOCASE UNIQUE,
    UserName VARCHAR(64) NOT NULL,
    BCE01 INT,
    Verifier VARCHAR(200) NOT NULL DEFAULT '',
    Disabled INT NOT NULL DEFAULT 0
);

-- The built-in administrator, already in Core_PrivilegeAdmins. It has no password until one is
-- set, so a database that is not the demo's opens to nobody by a known password.
INSERT INTO Core_Users (UserID, UserCode, UserName) VALUES (1, 'admin', '管理员');
