-- The deposit side of the demo hospital: the kinds and uses of the payment methods, banks, the
-- outpatient visits' times and certificates' advised deposits.

-- Payment methods: cash first; the bank card is the collection-type method the card terminal
-- takes; cheques and transfers are collected through the bank too; the member card pays from
-- the patient's member account.
INSERT INTO BBP1 (BBP01, BBP02, ISDEF) VALUES (7, '会员卡', 0);
UPDATE BBP1 SET AAO01 = CASE BBP02 WHEN '现金' THEN '01' WHEN '支票' THEN '02' WHEN '银行卡' THEN '02'
    WHEN '汇款' THEN '02' WHEN '会员卡' THEN '05' ELSE '03' END,
    BBP09 = CASE BBP02 WHEN '银行卡' THEN 1 ELSE 0 END;
-- Every method serves the outpatient desks and settlements; deposits are taken by every method
-- but transfers, which only 陈静 books.
INSERT INTO BBQ1 (BBP01, BBQ02, BCE01)
SELECT m.BBP01, u.code, 0 FROM BBP1 m, (SELECT '01' AS code UNION ALL SELECT '02' UNION ALL SELECT '03') u
WHERE m.BBP02 <> '会员卡';
INSERT INTO BBQ1 (BBP01, BBQ02, BCE01) SELECT BBP01, '04', 0 FROM BBP1 WHERE BBP02 <> '汇款';
INSERT INTO BBQ1 (BBP01, BBQ02, BCE01) SELECT BBP01, '04', 51 FROM BBP1 WHERE BBP02 = '汇款';

INSERT INTO BBO1 (BBO01, BBO02, ABBRP) VALUES
    (1, '中国工商银行', 'ZGGSYH'),
    (2, '中国建设银行', 'ZGJSYH'),
    (3, '中国农业银行', 'ZGNYYH'),
    (4, '中国银行', 'ZGYH'),
    (5, '交通银行', 'JTYH'),
    (6, '招商银行', 'ZSYH'),
    (7, '杭州银行', 'HZYH'),
    (8, '浙江农商银行', 'ZJNSYH');

-- The outpatient visits took place when their patients registered; certificates of visits that
-- led to an admission advise a deposit by the department.
UPDATE VAC1 SET VAC11 = (SELECT VAA75 FROM VAA1 WHERE VAA1.VAA01 = VAC1.VAA01);
UPDATE VAC1 SET VAC23 = CASE WHEN BCK01 IN (111, 112, 113, 114) THEN 5000 ELSE 3000 END
WHERE VAC01 IN (SELECT VAC01 FROM VAE1 WHERE VAC01 IS NOT NULL);

-- Deposits of the stays, as the admission desk took them: one on admission (cash, card or
-- mobile payment) by the registrar, a second three days into the stay, a few taken today by the
-- administrator. Some second deposits were refunded the next day; the deposits of patients who
-- left hospital are settled. Entries are numbered 100000 + stay * 10 + n, their documents by the
-- day and the number without its 100000.
INSERT INTO VBL1 (VBL01, VBL02, VBL04, VBL05, VBL01A, VBL11, VBL12, VBL13, VBL14, VBL15, VBL18, VBL19,
                  VAA01, VAA07, BAQ03, BBO02, BCE01, BCE02, BCE03, FAF01, VBU01)
SELECT x.id, strftime('%Y%m%d', x.t) || (x.id - 100000), 4, 0, 0,
       CASE WHEN x.method IN ('银行卡', '支票') THEN '6222' || substr('000000000000' || (x.stay * 7919), -12) END,
       x.memo, x.amount, x.method, m.AAO01, x.t, x.t, x.patient, x.stay,
       CASE WHEN x.method = '支票' THEN a.VAA47 END,
       CASE WHEN x.method IN ('银行卡', '支票') THEN (SELECT BBO02 FROM BBO1 WHERE BBO01 = 1 + x.stay % 8) END,
       x.operator, c.BCE02, c.BCE03, CASE WHEN x.method = '银行卡' THEN x.id ELSE 0 END,
       CASE WHEN IfNull(a.VAA02, '') <> '' THEN a.VAA01 ELSE 0 END
FROM (
    SELECT 100000 + e.VAE01 * 10 + 1 AS id, e.VAE01 AS stay, e.VAA01 AS patient,
           min(datetime(e.VAE11, '+20 minutes'), getdate()) AS t,
           CASE WHEN e.VAE04 = 0 THEN 2000 + 1000 * (e.VAE01 % 4) ELSE 500 + 100 * (e.VAE01 % 5) END AS amount,
           CASE e.VAE01 % 5 WHEN 3 THEN '银行卡' WHEN 4 THEN '微信支付' ELSE '现金' END AS method,
           51 + e.VAE01 % 4 AS operator, '入院预交款' AS memo
    FROM VAE1 e WHERE e.VAE44 IN (1, 2, 3, 4, 6)
    UNION ALL
    SELECT 100000 + e.VAE01 * 10 + 2, e.VAE01, e.VAA01, datetime(e.VAE11, '+3 days', '+2 hours'),
           1000 + 500 * (e.VAE01 % 3),
           CASE e.VAE01 % 3 WHEN 0 THEN '支付宝' WHEN 1 THEN '现金' ELSE '支票' END,
           51 + (e.VAE01 + 1) % 4, '续交预交款'
    FROM VAE1 e WHERE e.VAE44 IN (2, 3, 4, 6) AND datetime(e.VAE11, '+3 days', '+2 hours') < getdate()
      AND (e.VAE26 IS NULL OR datetime(e.VAE11, '+3 days', '+2 hours') < e.VAE26)
    UNION ALL
    SELECT 100000 + e.VAE01 * 10 + 3, e.VAE01, e.VAA01,
           max(e.VAE11, datetime(getdate(), '-' || (10 + e.VAE01 % 50) || ' minutes'), datetime(date(getdate()))),
           500, '现金', 1, '补交预交款'
    FROM VAE1 e WHERE e.VAE44 IN (2, 3) AND e.VAE01 % 4 = 1
) x
JOIN VAA1 a ON a.VAA01 = x.patient
JOIN BBP1 m ON m.BBP02 = x.method
LEFT JOIN BCE1 c ON c.BCE01 = x.operator;
UPDATE VBL1 SET BCE02 = '0001', BCE03 = '管理员' WHERE BCE01 = 1;

-- The card terminal's journal holds the card payments.
INSERT INTO Core_PosTransactions (TransId, Kind, Amount, VAA01, VAA07, BillNo, Memo, TransTime)
SELECT l.FAF01, 1, l.VBL13, l.VAA01, l.VAA07, a.VAA04, '住院病人预交款', l.VBL18
FROM VBL1 l JOIN VAA1 a ON a.VAA01 = l.VAA01 WHERE l.FAF01 > 0;

-- Refunds of some second deposits of patients still in hospital, paid back by 张敏 the next day.
INSERT INTO VBL1 (VBL01, VBL02, VBL04, VBL05, VBL01A, VBL11, VBL12, VBL13, VBL14, VBL15, VBL18, VBL19,
                  VAA01, VAA07, BAQ03, BBO02, BCE01, BCE02, BCE03, VBU01)
SELECT x.VBL01 + 2, strftime('%Y%m%d', x.at) || (x.VBL01 + 2 - 100000), 4, 1, 0, x.VBL11,
       '退单据号:' || x.VBL02, -x.VBL13, x.VBL14, x.VBL15, x.at, x.at, x.VAA01, x.VAA07, x.BAQ03, x.BBO02,
       52, 'R002', '张敏', x.VBU01
FROM (SELECT l.*, min(datetime(l.VBL18, '+1 day'), getdate()) AS at FROM VBL1 l
      WHERE l.VBL01 % 10 = 2 AND l.VAA07 % 6 = 0
        AND l.VAA07 IN (SELECT VAE01 FROM VAE1 WHERE VAE44 BETWEEN 2 AND 4)) x;
UPDATE VBL1 SET VBL05 = 1, VBL01A = VBL01 + 2
WHERE VBL01 % 10 = 2 AND (VBL01 + 2) IN (SELECT VBL01 FROM VBL1 WHERE VBL05 = 1);

-- The deposits of patients who left hospital were settled with their bills.
UPDATE VBL1 SET VAK01 = 500000 + VAA07 WHERE VAA07 IN (SELECT VAE01 FROM VAE1 WHERE VAE44 = 6);

-- Receipts: every collection had one printed from its operator's batch, but for a few taken when
-- the printer was down. The registrars' batches go on; the administrator's of these deposits is
-- used up (his current batch is a new one).
INSERT INTO FAA1 (FAA01, AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, FAA11, BCE01)
SELECT 10 + o.BCE01 % 50, 3, 'YJ', o.BCE01 * 10000 + 1, o.BCE01 * 10000 + 500, o.BCE01 * 10000 + 1, 8, 1, 1, 0, o.BCE01
FROM (SELECT 51 AS BCE01 UNION ALL SELECT 52 UNION ALL SELECT 53 UNION ALL SELECT 54) o;
INSERT INTO FAA1 (FAA01, AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, FAA11, BCE01)
SELECT 10, 3, 'YA', 1, count(*), count(*) + 1, 8, 0, 0, 0, 1
FROM VBL1 WHERE BCE01 = 1 AND VBL01 % 7 <> 0 AND VBL01 % 10 <> 4;
UPDATE VBL1 SET VBL17 = 1, VBL03 = (
    SELECT b.FAA02 || substr('00000000' || (b.FAA03 - 1 + (
        SELECT count(*) FROM VBL1 p WHERE p.BCE01 = VBL1.BCE01 AND p.VBL01 % 7 <> 0 AND p.VBL01 % 10 <> 4
          AND (p.VBL18 < VBL1.VBL18 OR (p.VBL18 = VBL1.VBL18 AND p.VBL01 <= VBL1.VBL01)))), -b.FAA06)
    FROM FAA1 b WHERE b.AAK01 = 3 AND b.BCE01 = VBL1.BCE01 AND b.FAA01 >= 10)
WHERE VBL01 % 7 <> 0 AND VBL01 % 10 <> 4;
INSERT INTO FAB1 (FAA01, FAB03, FAB04, FAB08, BCE01, BCE03, VBL01, VBL02)
SELECT b.FAA01, l.VBL03, '收款', datetime(l.VBL18, '+10 seconds'), l.BCE01, l.BCE03, l.VBL01, l.VBL02
FROM VBL1 l JOIN FAA1 b ON b.AAK01 = 3 AND b.BCE01 = l.BCE01 AND b.FAA01 >= 10
WHERE l.VBL03 IS NOT NULL;
UPDATE FAA1 SET FAA05 = FAA03 + (SELECT count(*) FROM FAB1 WHERE FAB1.FAA01 = FAA1.FAA01)
WHERE FAA01 BETWEEN 11 AND 14;

-- Each stay's account holds its deposits; document numbers go on after the demo's.
UPDATE VBO1 SET VBO03 = IfNull((SELECT sum(VBL13) FROM VBL1 WHERE VBL1.VAA07 = VBO1.VAE01), 0);
INSERT INTO Core_SequenceObjects (ID, Code, ObjectName, ColName, Description, MinValue, MaxValue)
SELECT IfNull(max(ID), 0) + 1, ' ', 'VBL1', 'VBL02', '预交款单据号', 1, 999999999 FROM Core_SequenceObjects;
INSERT INTO Core_Sequences (ID, Value)
SELECT o.ID, (SELECT max(VBL01) - 100000 FROM VBL1) FROM Core_SequenceObjects o
WHERE o.ObjectName = 'VBL1' AND o.ColName = 'VBL02';
