-- Wards, patients and stays that several tests share (the patient window tests and the window
-- scenarios). Registrations fall in the week before 2024-03-08, the workstation date of the
-- window tests; one statement per block, each ending with ";" at the end of a line.

-- Code tables as the lists and lookups read them; replaced, so that rows a database already
-- brings do not clash.
INSERT OR REPLACE INTO ABW1 (ABW01, ABW02) VALUES ('1', '男'), ('2', '女'), ('9', '未说明');
INSERT OR REPLACE INTO AAU1 (AAU01, AAU02, AAU03) VALUES
    ('Y', '岁', 1),
    ('M', '月', 2),
    ('W', '周', 3),
    ('D', '天', 4),
    ('H', '小时', 5),
    ('N', '分钟', 6);
INSERT OR REPLACE INTO ABJ1 (ABJ01, ABJ02) VALUES ('1', '城镇职工医保'), ('8', '全自费');
INSERT OR REPLACE INTO BDP1 (BDP01, BDP02) VALUES (9001, '普通病人'), (9002, '医保病人');
INSERT OR REPLACE INTO ABQ1 (ABQ01, ABQ02) VALUES ('01', '汉族'), ('03', '回族');
-- A group of wards at the root, its two wards, and a department that is no ward.
INSERT OR REPLACE INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04) VALUES
    (10, -1, 'W00', '住院病区', 0),
    (11, 10, 'W11', '内科一病区', 2),
    (12, 10, 'W12', '外科一病区', 2),
    (21, -1, 'D21', '内科', 1);
INSERT OR REPLACE INTO BAQ1 (BAQ01, BAQ02, BAQ03, BAQ08, BAQ10, BAQ11, BAQ12, BAQ13) VALUES
    (7001, 'HT01', '杭州钢铁厂', '0571-88886666', '杭州市拱墅区半山路1号', '310022', '工商银行半山支行', '1202020009'),
    (7002, 'HT02', '西湖电子集团', '0571-87770000', '杭州市西湖区文三路2号', '310012', '建设银行文三支行', '3301000011');
-- The patients: 张三 and 李四 in hospital, 王五 discharged, 赵六 and 孙八 outpatients (孙八
-- withdrawn), 钱七 under observation.
INSERT INTO VAA1 (VAA01, VAA02, VAA03, VAA04, VAA05, ABW01, VAA10, AAU01, VAA12, BDP02, ABC02, ABJ01, VAA15, VAA34, VAA61, VAA75) VALUES
    (900001, NULL, '00900001', 'ZY0001', '张三', '1', 40, 'Y', '1984-05-02', '普通病人', '自费', '8', NULL, '0571-1111111', 0, '2024-03-02 08:30:00'),
    (900002, 'VIP0002', '00900002', 'ZY0002', '李四', '2', 35, 'Y', '1988-07-05', '医保病人', '医保', '1', NULL, '0571-2222222', 0, '2024-03-03 09:00:00'),
    (900003, NULL, '00900003', 'ZY0003', '王五', '1', 60, 'Y', '1963-11-20', '普通病人', '自费', '8', NULL, NULL, 0, '2024-03-04 10:00:00'),
    (900004, NULL, '00900004', NULL, '赵六', '1', 33, 'Y', '1990-03-07', '普通病人', '自费', '8', '110101199003078515', NULL, 0, '2024-03-05 11:00:00'),
    (900005, NULL, '00900005', NULL, '钱七', '2', 28, 'Y', '1995-09-09', '普通病人', '自费', '8', NULL, NULL, 0, '2024-03-06 12:00:00'),
    (900006, NULL, '00900006', NULL, '孙八', '1', 50, 'Y', '1973-01-15', '普通病人', '自费', '8', NULL, NULL, 1, '2024-03-07 13:00:00');
UPDATE VAA1 SET VAA76 = '2024-03-07 14:00:00' WHERE VAA01 = 900006;
INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, BCK01C, BCK01D, VAE11, VAE26) VALUES
    (800001, 900001, 0, 2, 1, 11, 21, '2024-03-02 09:00:00', NULL),
    (800002, 900002, 0, 2, 1, 12, 21, '2024-03-03 10:00:00', NULL),
    (800003, 900003, 0, 6, 1, 11, 21, '2024-03-04 11:00:00', '2024-03-06 10:00:00'),
    (800005, 900005, 1, 2, 1, 12, 21, '2024-03-06 13:00:00', NULL);
