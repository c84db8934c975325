-- The admission side of the demo hospital: the code tables of a stay, the wards each department
-- admits to, beds, staff, diagnoses, alarm values by patient class, the stays' accounts,
-- nursing levels and physicians, CRM customers with their reservations, and insurance
-- institutions. Dates are taken relative to the day the database is made, as the demo
-- patients' are.

INSERT INTO ABO1 (ABO01, ABO02, ISDEF) VALUES
    ('1', '危', 0),
    ('2', '急', 0),
    ('3', '一般', 1),
    ('4', '不详', 0);
INSERT INTO ABR1 (ABR01, ABR02, ISDEF) VALUES
    ('1', '门诊', 1),
    ('2', '急诊', 0),
    ('3', '其他医疗机构转入', 0),
    ('9', '其他', 0);
INSERT INTO ABK1 (ABK01, ABK02, ABBRP, ABBRW, ISDEF) VALUES
    ('1', '诊断', 'ZD', 'YO', 0),
    ('2', '检查', 'JC', 'SS', 0),
    ('3', '治疗', 'ZL', 'IU', 1),
    ('4', '手术', 'SS', 'RS', 0),
    ('5', '康复', 'KF', 'YT', 0),
    ('6', '分娩', 'FM', 'WV', 0);
INSERT INTO ABZ1 (ABZ01, ABZ02, ABBRP, ABBRW, ISDEF) VALUES
    ('1', '普通', 'PT', 'UC', 1),
    ('2', '医保', 'YB', 'AW', 0),
    ('3', '公费', 'GF', 'WX', 0),
    ('4', '特需', 'TX', 'TF', 0);
INSERT INTO BBY1 (BBY01, BBY02, BBY05, ABBRP, ABBRW) VALUES
    (1, '01', '特级护理', 'TJHL', 'TXRG'),
    (2, '02', '一级护理', 'YJHL', 'GXRG'),
    (3, '03', '二级护理', 'EJHL', 'FXRG'),
    (4, '04', '三级护理', 'SJHL', 'DXRG');
INSERT INTO BAH1 (BAH01, BAH02, BAH03, ABBRP, ABBRW) VALUES
    (1, '01', '高血压', 'GXY', 'YTD'),
    (2, '02', '糖尿病', 'TNB', 'OND'),
    (3, '03', '脑卒中', 'NZZ', 'EYU'),
    (4, '04', '冠心病', 'GXB', 'PNU'),
    (5, '05', '慢性阻塞性肺疾病', 'MXZSXFJB', 'NNBPNEUU'),
    (6, '06', '恶性肿瘤', 'EXZL', 'GNEU'),
    (7, '07', '骨折', 'GZ', 'MR'),
    (8, '08', '孕产', 'YC', 'EU');

-- Clinical categories of the departments, a department of traditional Chinese medicine with its
-- ward, and the wards each department admits to.
UPDATE BCK1 SET BCK05 = '01' WHERE BCK01 BETWEEN 101 AND 105;
UPDATE BCK1 SET BCK05 = '02' WHERE BCK01 BETWEEN 111 AND 114;
UPDATE BCK1 SET BCK05 = '03' WHERE BCK01 = 121;
UPDATE BCK1 SET BCK05 = '04' WHERE BCK01 = 122;
UPDATE BCK1 SET BCK05 = '08' WHERE BCK01 = 131;
INSERT INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04, BCK05, ABBRP, ABBRW) VALUES
    (106, -1, '0106', '中医内科', 1, '07', 'ZYNK', 'KAMT'),
    (206, 1, 'B0106', '中医内科病区', 2, NULL, 'ZYNKBQ', 'KAMTUA');
INSERT INTO BCL1 (BCK01A, BCK01B)
SELECT BCK01 + 100, BCK01 FROM BCK1 WHERE BCK04 = 1;
INSERT INTO BCL1 (BCK01A, BCK01B) VALUES (202, 101), (211, 112);

-- Twenty beds in every ward; the stays in the wards lie in theirs.
INSERT INTO BCQ1 (BCQ01, BCK01, BCQ04)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
SELECT w.BCK01 * 100 + n.i, w.BCK01, substr('0' || n.i, -2) FROM BCK1 w, n WHERE w.BCK04 = 2;
UPDATE BCQ1 SET VAE01 = (SELECT max(e.VAE01) FROM VAE1 e WHERE e.BCK01C = BCQ1.BCK01 AND e.BCQ04B = BCQ1.BCQ04 AND e.VAE44 BETWEEN 2 AND 4);

-- Staff: the physicians the stays name, nurses of each ward, registrars and the CRM team.
INSERT INTO BCE1 (BCE01, BCE02, BCE03, BCE07, BCK01, ABBRP, ABBRW) VALUES
    (1, 'D101', '王建国', '01', 101, 'WJG', 'GVL'),
    (2, 'D102', '刘晓燕', '01', 101, 'LXY', 'YJA'),
    (3, 'D103', '陈志刚', '01', 101, 'CZG', 'BFM'),
    (4, 'D104', '李明华', '01', 102, 'LMH', 'SJW'),
    (5, 'D105', '周婷', '01', 102, 'ZT', 'MV'),
    (6, 'D106', '张文斌', '01', 103, 'ZWB', 'XYY'),
    (7, 'D107', '吴佳', '01', 103, 'WJ', 'KW'),
    (8, 'D108', '赵海', '01', 104, 'ZH', 'FI'),
    (9, 'D109', '孙丽', '01', 104, 'SL', 'BG'),
    (10, 'D110', '郑伟', '01', 105, 'ZW', 'UW'),
    (11, 'D111', '钱芳', '01', 105, 'QF', 'QA'),
    (12, 'D112', '黄鹏', '01', 111, 'HP', 'AE'),
    (13, 'D113', '杨志强', '01', 111, 'YZQ', 'SFX'),
    (14, 'D114', '徐斌', '01', 111, 'XB', 'TY'),
    (15, 'D115', '马军', '01', 112, 'MJ', 'CP'),
    (16, 'D116', '朱立', '01', 112, 'ZL', 'RU'),
    (17, 'D117', '胡晓东', '01', 113, 'HXD', 'DJA'),
    (18, 'D118', '郭俊', '01', 114, 'GJ', 'YW'),
    (19, 'D119', '何平', '01', 114, 'HP', 'WG'),
    (20, 'D120', '梁燕', '01', 121, 'LY', 'IA'),
    (21, 'D121', '罗敏', '01', 121, 'LM', 'LT'),
    (22, 'D122', '林静', '01', 121, 'LJ', 'SG'),
    (23, 'D123', '唐颖', '01', 122, 'TY', 'YX'),
    (24, 'D124', '宋佳', '01', 122, 'SJ', 'PW'),
    (25, 'D125', '冯雪', '01', 131, 'FX', 'UF'),
    (26, 'D126', '韩磊', '01', 131, 'HL', 'FD'),
    (27, 'D127', '沈青', '01', 106, 'SQ', 'IG'),
    (31, 'N201', '方敏', '02', 201, 'FM', 'YT'),
    (32, 'N202', '许丹', '02', 202, 'XD', 'YM'),
    (33, 'N203', '蒋莉', '02', 203, 'JL', 'AA'),
    (34, 'N204', '韦红', '02', 204, 'WH', 'FX'),
    (35, 'N205', '苏琴', '02', 205, 'SQ', 'AG'),
    (36, 'N211', '邵燕', '02', 211, 'SY', 'VA'),
    (37, 'N212', '叶露', '02', 212, 'YL', 'KF'),
    (38, 'N213', '任静', '02', 213, 'RJ', 'WG'),
    (39, 'N214', '姚娟', '02', 214, 'YJ', 'VV'),
    (40, 'N221', '董芬', '02', 221, 'DF', 'AA'),
    (41, 'N222', '程萍', '02', 222, 'CP', 'TA'),
    (42, 'N231', '袁玲', '02', 231, 'YL', 'FG'),
    (51, 'R001', '陈静', '03', NULL, 'CJ', 'BG'),
    (52, 'R002', '张敏', '03', NULL, 'ZM', 'XT'),
    (53, 'R003', '刘洋', '03', NULL, 'LY', 'YI'),
    (54, 'R004', '王丽华', '03', NULL, 'WLH', 'GGW'),
    (61, 'C001', '周海燕', '03', NULL, 'ZHY', 'MIA'),
    (62, 'C002', '彭立', '03', NULL, 'PL', 'FU'),
    (63, 'C003', '曹雯', '03', NULL, 'CW', 'GF');

-- Diagnoses: those the stays name, with their codes, and traditional Chinese medicine ones.
INSERT INTO BAK1 (BAK01, BAK02, BAK05, BAK06) VALUES
    (1, 'I10.x03', '原发性高血压3级', 'D'),
    (2, 'I48.x01', '心房颤动', 'D'),
    (3, 'I50.900', '慢性心力衰竭', 'D'),
    (4, 'J44.100', '慢性阻塞性肺疾病急性加重', 'D'),
    (5, 'J45.900', '支气管哮喘', 'D'),
    (6, 'J18.900', '社区获得性肺炎', 'D'),
    (7, 'K92.208', '上消化道出血', 'D'),
    (8, 'K85.900', '急性胰腺炎', 'D'),
    (9, 'K74.603', '肝硬化失代偿期', 'D'),
    (10, 'G20.x00', '帕金森病', 'D'),
    (11, 'G45.900', '短暂性脑缺血发作', 'D'),
    (12, 'I63.900', '脑梗死', 'D'),
    (13, 'E11.900', '2型糖尿病', 'D'),
    (14, 'E05.900', '甲状腺功能亢进症', 'D'),
    (15, 'K35.800', '急性阑尾炎', 'D'),
    (16, 'K80.100', '胆囊结石伴慢性胆囊炎', 'D'),
    (17, 'K40.900', '腹股沟疝', 'D'),
    (18, 'S72.000', '股骨颈骨折', 'D'),
    (19, 'M51.202', '腰椎间盘突出症', 'D'),
    (20, 'M17.900', '膝关节骨性关节炎', 'D'),
    (21, 'N40.x00', '前列腺增生', 'D'),
    (22, 'N20.100', '输尿管结石', 'D'),
    (23, 'S06.900', '颅脑外伤', 'D'),
    (24, 'I61.902', '高血压性脑出血', 'D'),
    (25, 'N83.201', '卵巢囊肿', 'D'),
    (26, 'D25.900', '子宫肌瘤', 'D'),
    (27, 'Z34.900', '孕39周待产', 'D'),
    (28, 'J18.000', '小儿支气管肺炎', 'D'),
    (29, 'K52.905', '急性胃肠炎', 'D'),
    (30, 'B08.401', '手足口病', 'D'),
    (31, 'R50.900', '发热待查', 'D'),
    (32, 'R42.x00', '头晕待查', 'D'),
    (101, 'BNG070', '眩晕病', 'B'),
    (102, 'BNX020', '胸痹心痛病', 'B'),
    (103, 'BNG080', '中风病', 'B'),
    (104, 'BNV060', '消渴病', 'B'),
    (105, 'BNF010', '咳嗽病', 'B'),
    (106, 'BNS150', '腰痛病', 'B');

-- Alarm value and credit limit by patient class, and the fee class each class is charged by.
INSERT INTO BEP1 (BEP01, BDP02, BEP05, BEP06) VALUES
    (1, '普通病人', 500, 0),
    (2, '医保病人', 1000, 3000),
    (3, '农合病人', 800, 2000),
    (4, '公费病人', 1000, 5000),
    (5, 'VIP病人', 0, 10000),
    (6, '本院职工', 0, 5000);
UPDATE BDP1 SET ABC02 = CASE BDP02 WHEN '医保病人' THEN '医保' WHEN '农合病人' THEN '农合'
    WHEN '公费病人' THEN '公费' WHEN '本院职工' THEN '员工' ELSE '自费' END;

-- The stays: diagnoses by their names, the inpatient physician's staff number, a nursing level
-- once in the ward, the class's alarm value, bookings and registrations placed in their ward,
-- the registrar's id, and the outpatient visit the stay came from.
UPDATE VAE1 SET BAK01A = (SELECT BAK01 FROM BAK1 WHERE BAK06 = 'D' AND BAK05 = VAE1.BAK05A),
    BAK01C = (SELECT BAK01 FROM BAK1 WHERE BAK06 = 'D' AND BAK05 = VAE1.BAK05C),
    BCE02C = (SELECT BCE02 FROM BCE1 WHERE BCE07 = '01' AND BCE03 = VAE1.BCE03C),
    BCE01E = (SELECT BCE01 FROM BCE1 WHERE BCE07 = '03' AND BCE03 = VAE1.BCE03E),
    BEP05 = (SELECT BEP05 FROM BEP1 WHERE BEP1.BDP02 = VAE1.BDP02),
    BEP06 = (SELECT BEP06 FROM BEP1 WHERE BEP1.BDP02 = VAE1.BDP02);
UPDATE VAE1 SET AAG01 = CASE WHEN ABO01 = '1' THEN 1 WHEN ABO01 = '2' THEN 2 ELSE 2 + VAE01 % 3 END,
    BCE03B = (SELECT BCE03 FROM BCE1 WHERE BCE07 = '02' AND BCK01 = VAE1.BCK01C)
WHERE VAE44 BETWEEN 2 AND 6;
UPDATE VAE1 SET BCK01C = BCK01A, BCK01D = BCK01B WHERE VAE44 IN (0, 1) AND BCK01C IS NULL;
UPDATE VAE1 SET VAC01 = (SELECT VAA07 FROM VAA1 WHERE VAA1.VAA01 = VAE1.VAA01)
WHERE VAE44 IN (0, 1, 2) AND VAE04 = 0;
UPDATE VAE1 SET BAK01B = 101, BAK05B = '眩晕病' WHERE BCK01B = 104 AND VAE01 % 2 = 0;

-- Accounts: charges grow with the days in hospital, deposits cover most of them.
INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03, VBO04, VBO05)
SELECT VAE01, VAA01, VAE01, VAE11,
       CASE WHEN VAE44 >= 2 THEN 3000 + 1000 * (VAE01 % 4) ELSE 0 END,
       CASE WHEN VAE44 >= 2 THEN round((julianday(coalesce(VAE26, getdate())) - julianday(VAE11)) * 420 + 180, 2) ELSE 0 END,
       CASE WHEN VAE44 >= 2 THEN 3 + CAST((julianday(coalesce(VAE26, getdate())) - julianday(VAE11)) * 6 AS INTEGER) ELSE 0 END
FROM VAE1 WHERE VAE44 <> 5;
UPDATE VAE1 SET VBO01 = VAE01 WHERE VAE44 <> 5;

-- The front page's physicians in charge, once the patient is in the ward.
INSERT INTO VAM1 (VAE01, VAA01, VAM27, VAM31)
SELECT e.VAE01, e.VAA01,
       (SELECT min(BCE03) FROM BCE1 WHERE BCE07 = '01' AND BCK01 = e.BCK01D),
       e.BCE03C
FROM VAE1 e WHERE e.VAE44 BETWEEN 2 AND 6;

-- The admission certificates of the outpatient visits: physician, diagnosis and contact.
UPDATE VAC1 SET BCE03 = (SELECT min(BCE03) FROM BCE1 WHERE BCE07 = '01' AND BCE1.BCK01 = VAC1.BCK01),
    VAC21 = (SELECT VAA40 FROM VAA1 WHERE VAA1.VAA01 = VAC1.VAA01),
    VAC22 = (SELECT VAA43 FROM VAA1 WHERE VAA1.VAA01 = VAC1.VAA01);
UPDATE VAC1 SET BAK01 = (SELECT e.BAK01A FROM VAE1 e WHERE e.VAA01 = VAC1.VAA01 ORDER BY e.VAE01 DESC LIMIT 1);
UPDATE VAC1 SET VAC15 = (SELECT BAK05 FROM BAK1 WHERE BAK1.BAK01 = VAC1.BAK01);

-- CRM: every booking and a few registrations came from a reservation of a customer who became
-- the patient, and some former patients are customers; open reservations wait, some of people
-- who are no patients yet; one was withdrawn.
INSERT INTO SCA1 (SCA01, VAA01, SCA06, ABW01, SCA11, SCA12, SCA17, SCA22, SCA25, SCA26, AAT02, ACC02, ABQ02, BCE01, ABBRP, ABBRW)
SELECT a.VAA01, a.VAA01, a.VAA05, a.ABW01, a.VAA12, a.VAA10, a.VAA33, a.VAA15, a.VAA35, a.VAA43,
       a.AAT02, a.ACC02, a.ABQ02, 61 + a.VAA01 % 3, a.ABBRP, a.ABBRW
FROM VAA1 a
WHERE a.VAA01 IN (SELECT VAA01 FROM VAE1 WHERE VAE44 = 0 OR (VAE44 IN (1, 2) AND VAE01 % 5 = 0))
   OR a.VAA01 % 10 = 0;
INSERT INTO SCA1 (SCA01, VAA01, SCA06, ABW01, SCA11, SCA12, SCA17, SCA22, SCA25, SCA26, AAT02, ACC02, ABQ02, BCE01, ABBRP, ABBRW) VALUES
    (1001, NULL, '叶思远', '1', '1968-04-12 00:00:00', NULL, '浙江省杭州市西湖区文一路88号', '330106196804120715', '13906511234', '13906511235', '企业管理人员', '中国', '汉族', 61, 'YSY', 'KLF'),
    (1002, NULL, '顾晓岚', '2', '1975-09-30 00:00:00', NULL, '浙江省杭州市拱墅区湖墅南路12号', '330105197509300426', '13858001122', '13858001123', '教师', '中国', '汉族', 62, 'GXL', 'DJM'),
    (1003, NULL, '潘国栋', '1', '1899-12-30 00:00:00', 58, '浙江省宁波市海曙区中山西路99号', NULL, '13777662211', NULL, '个体经营者', '中国', '回族', 63, 'PGD', 'ILS'),
    (1004, NULL, '卢雅琴', '2', '1990-01-21 00:00:00', NULL, '浙江省杭州市上城区解放路5号', '330102199001210040', '13588886666', '13588886667', '职员', '中国', '汉族', 61, 'LYQ', 'HAG'),
    (1005, NULL, '邱振华', '1', '1952-07-07 00:00:00', NULL, '浙江省温州市鹿城区人民路301号', '330302195207070016', '13957781010', '13957781011', '退休人员', '中国', '汉族', 62, 'QZH', 'RRW');
INSERT INTO SCF1 (SCF01, SCA01, SCF04, SCF05, SCF06, SCF07, BCK01, BCE01, VAE01)
SELECT e.VAE01, e.VAA01, 'YY' || substr('00000' || e.VAE01, -6), e.VAE11, 1,
       datetime(e.VAE11, '-' || (2 + e.VAE01 % 5) || ' days'), e.BCK01B, 61 + e.VAE01 % 3, e.VAE01
FROM VAE1 e
WHERE e.VAE44 = 0 OR (e.VAE44 IN (1, 2) AND e.VAE01 % 5 = 0);
INSERT INTO SCF1 (SCF01, SCA01, SCF04, SCF05, SCF06, SCF07, BCK01, BCE01, VAE01) VALUES
    (2001, 1001, 'YY900001', datetime(date(getdate()), '+1 days', '+09 hours'), 0, datetime(getdate(), '-3 days'), 101, 61, NULL),
    (2002, 1002, 'YY900002', datetime(date(getdate()), '+2 days', '+10 hours'), 0, datetime(getdate(), '-2 days'), 121, 62, NULL),
    (2003, 1003, 'YY900003', datetime(date(getdate()), '+3 days', '+09 hours'), 0, datetime(getdate(), '-1 days'), 112, 63, NULL),
    (2004, 1004, 'YY900004', datetime(date(getdate()), '+5 days', '+14 hours'), 0, datetime(getdate(), '-1 days'), 103, 61, NULL),
    (2005, 1005, 'YY900005', datetime(date(getdate()), '-4 days', '+09 hours'), 2, datetime(getdate(), '-9 days'), 104, 62, NULL);
INSERT INTO SCF1 (SCF01, SCA01, SCF04, SCF05, SCF06, SCF07, BCK01, BCE01, VAE01)
SELECT 3000 + c.SCA01, c.SCA01, 'YY8' || substr('00000' || c.SCA01, -5), datetime(date(getdate()), '+' || (1 + c.SCA01 % 6) || ' days', '+09 hours'),
       0, datetime(getdate(), '-1 days'), 101 + c.SCA01 % 5, c.BCE01, NULL
FROM SCA1 c
WHERE c.VAA01 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VAE1 e WHERE e.VAA01 = c.VAA01 AND e.VAE44 BETWEEN 0 AND 4)
ORDER BY c.SCA01 LIMIT 3;
UPDATE VAE1 SET SCF01 = (SELECT SCF01 FROM SCF1 WHERE SCF1.VAE01 = VAE1.VAE01),
    SCF04 = (SELECT SCF04 FROM SCF1 WHERE SCF1.VAE01 = VAE1.VAE01),
    CManageId = (SELECT c.BCE01 FROM SCF1 f JOIN SCA1 c ON c.SCA01 = f.SCA01 WHERE f.VAE01 = VAE1.VAE01),
    QueryPeopleId = (SELECT BCE01 FROM SCF1 WHERE SCF1.VAE01 = VAE1.VAE01)
WHERE VAE01 IN (SELECT VAE01 FROM SCF1 WHERE VAE01 IS NOT NULL);
INSERT INTO QMInterface_HpRegistrations (VAE01, VAA01, SCF01, Status, EventTime)
SELECT VAE01, VAA01, SCF01, 0, VAE82 FROM VAE1 WHERE VAE44 <> 5 ORDER BY VAE82;

-- Insurance institutions with their branches, categories and diseases; the insured patients'
-- current stays are registered at the centre.
INSERT INTO IAA1 (IAA01, IAA02, IAA03) VALUES
    (1, '3301', '杭州市职工医保'),
    (2, '3302', '杭州市城乡居民医保'),
    (3, '3303', '新型农村合作医疗');
INSERT INTO IAB1 (IAB01, IAA01, IAB02, IAB03) VALUES
    (1, 1, '330102', '上城区医保分中心'),
    (2, 1, '330106', '西湖区医保分中心'),
    (3, 2, '330105', '拱墅区医保分中心'),
    (4, 3, '330183', '富阳区农医保中心');
INSERT INTO IAI1 (IAI01, IAA01, IAI03, IAI04, IAI05) VALUES
    (1, 1, '11', '普通门诊', 1),
    (2, 1, '21', '普通住院', 2),
    (3, 1, '22', '急诊转住院', 2),
    (4, 1, '52', '生育住院', 2),
    (5, 2, '21', '普通住院', 2),
    (6, 3, '21', '普通住院', 2);
INSERT INTO IAD1 (IAD01, IAA01, IAD03, IAD04)
SELECT a.IAA01 * 1000 + k.BAK01, a.IAA01, k.BAK02, k.BAK05 FROM IAA1 a, BAK1 k WHERE k.BAK06 = 'D';
UPDATE VAE1 SET IAA01 = (SELECT IAA01 FROM IAA1 JOIN VAA1 a ON a.IAA05 = IAA1.IAA03 WHERE a.VAA01 = VAE1.VAA01)
WHERE VAE44 BETWEEN 1 AND 4;
INSERT INTO IAR1 (IAR01, ACF01, VAA01, VAA07, IAA01, IAB02, IAK05, IAI03, IAR25, IAR26, IAR32, IAR33, IAR45)
SELECT e.VAE01, 2, e.VAA01, e.VAE01, e.IAA01, (SELECT min(IAB02) FROM IAB1 WHERE IAB1.IAA01 = e.IAA01), a.IAK05, '21',
       CASE WHEN e.VAE44 >= 2 THEN 'SB' || substr('0000000' || e.VAE01, -8) END, 1,
       CASE WHEN e.VAE44 >= 2 THEN 1 ELSE 0 END, 1200 + 37 * (e.VAE01 % 50), a.IAA05
FROM VAE1 e JOIN VAA1 a ON a.VAA01 = e.VAA01
WHERE e.IAA01 IS NOT NULL;

-- The registrar's identity-card reader kept the details of a few patients.
INSERT INTO VAB1 (VAA01, VAB02, VAB03, VAB04, VAB05, VAB06)
SELECT VAA01, NULL, '杭州市公安局' || CASE VAA01 % 3 WHEN 0 THEN '西湖分局' WHEN 1 THEN '上城分局' ELSE '拱墅分局' END,
       date(getdate(), '-' || (VAA01 % 9 + 1) || ' years'), date(getdate(), '+' || (20 - VAA01 % 9) || ' years'), VAA75
FROM VAA1 WHERE VAA15 IS NOT NULL AND VAA01 % 7 = 0;

-- Where the hospital is: the current address a new registration starts with (parameters
-- 218 to 221 of the medical-record settings).
INSERT INTO Core_HostParameters (ProductID, ProgramID, ParamNo, Scope, OwnerID, Name, Value, Description) VALUES
    (100, 107001, 218, 0, 0, '默认现住址省', '浙江省', '病案设置: 现住址默认值'),
    (100, 107001, 219, 0, 0, '默认现住址市', '杭州市', '病案设置: 现住址默认值'),
    (100, 107001, 220, 0, 0, '默认现住址县', '西湖区', '病案设置: 现住址默认值'),
    (100, 107001, 221, 0, 0, '默认现住址', '浙江省杭州市西湖区', '病案设置: 现住址默认值');
