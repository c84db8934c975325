-- The demo hospital's users and the admission office they work in. Passwords (demo only):
-- admin / admin, zhangmin / 123456, chenjing / 123456, liuyang / 123456 (disabled). The
-- verifiers are HashSecret's, at the default iteration count, so that every user, known or
-- not, costs a sign-in the same time.

-- The admission office (BCK04 3: an office, which no picker of departments or wards lists) and
-- its clerks.
INSERT INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04, ABBRP, ABBRW) VALUES
    (301, -1, '0901', '住院处', 3, 'ZYC', 'WBT');
UPDATE BCE1 SET BCK01 = 301 WHERE BCE01 IN (51, 52, 53, 54);

UPDATE Core_Users SET Verifier =
    'pbkdf2-sha256$100000$ABEBA898EE844A8BE152BA7135641E25$10C285A6892BEB6C5BE18888E0826F48106CA70C6EFE848AD0999F6592B21E79'
WHERE UserID = 1;
INSERT INTO Core_Users (UserID, UserCode, UserName, BCE01, Verifier, Disabled) VALUES
    (11, 'zhangmin', '张敏', 52,
     'pbkdf2-sha256$100000$7E16AD6AF17BD8503CD098E14BE23EB2$266D1765243FA22F0C733D2B7062989DD55489397200845C4B7B2DD2B63943DC', 0),
    (12, 'chenjing', '陈静', 51,
     'pbkdf2-sha256$100000$E77261E59C242B6A38A5AC35006E3B58$1B6DCA052305C18BB2157BB1E32D86AC70256896D4AE5010182387B10E6AB598', 0),
    (13, 'liuyang', '刘洋', 53,
     'pbkdf2-sha256$100000$2ED06065B95D0A139B7EC40071C7151E$74A9C6598D722204C581BCD54E328C52B54AA107D43B4495E8B51FEDF000BBFA', 1);

-- 张敏 keeps the admission desk: the patient list (300) with the patient's dialogs (306, 309),
-- and the admission programme (104004) that holds admission and deposits, with its refund and
-- reprint rights. 陈静 only looks patients up.
INSERT INTO Core_UserPrograms (UserID, ModuleName, ProgramNo) VALUES
    (11, 'Qm.Patient', 300), (11, 'Qm.Patient', 306), (11, 'Qm.Patient', 309),
    (11, 'Qm.Patient', 104004),
    (12, 'Qm.Patient', 300), (12, 'Qm.Patient', 306);
INSERT INTO Core_UserRights (UserID, ModuleName, ProgramNo, Name) VALUES
    (11, 'Qm.Patient', 104004, 'Action_Delete'),
    (11, 'Qm.Patient', 104004, 'Act_PayInCanPrint');
