-- The demo user (ID 1) numbers admissions with the prefix ZY.
INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, Privilege, Name, Value, Description, ModifyTime)
VALUES (100, 104004, 110, 1, 0, '住院号前缀', 'ZY', '住院号生成规则: 前缀', '2024-01-01 00:00:00');
