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
