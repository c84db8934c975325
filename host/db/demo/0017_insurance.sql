-- The municipal employees' insurance is offered first at the admission desk.
UPDATE IAA1 SET IAA06 = 1 WHERE IAA01 = 1;

-- A refused centre registration turns the stay to self-pay for the residents' and the rural
-- insurance; the employees' insurance keeps the stay waiting for a second attempt.
INSERT INTO IAJ1 (IAJ01, IAA01, IAJ03, IAJ04, IAJ05) VALUES
    (1, 1, '住院登记', '医保入院登记失败是否转自费', '否'),
    (2, 2, '住院登记', '医保入院登记失败是否转自费', '是'),
    (3, 3, '住院登记', '医保入院登记失败是否转自费', '是'),
    (4, 1, '住院登记', '住院起付线', '800');

-- The demo's insured patients are known to the centre, and three insured persons who have not
-- been patients here yet.
INSERT OR IGNORE INTO Centre_InsuredPersons (IAA01, IAK05, IAK04, PtName, Sex, BirthDay, IDNumber, Folk,
                                   Address, PtType, IAB02, IAR13, IAR15, IAR43, IAR45, IAK22, IAR26, IAR33)
SELECT i.IAA01, a.IAK05, 'K' || a.IAK05, a.VAA05, CASE a.ABW01 WHEN '1' THEN 1 WHEN '2' THEN 2 END,
       NullIf(a.VAA12, '1899-12-30 00:00:00'), a.VAA15, a.ABQ02, Substr(a.VAA33, 1, 128), a.BDP02,
       (SELECT min(IAB02) FROM IAB1 WHERE IAB1.IAA01 = i.IAA01), Substr(a.VAA47, 1, 64), '在职', '职工',
       i.IAA03, 0, 0, 1500 + 13 * (a.VAA01 % 70)
FROM VAA1 a JOIN IAA1 i ON i.IAA03 = a.IAA05
WHERE IfNull(a.IAK05, '') <> '';
INSERT OR IGNORE INTO Centre_InsuredPersons (IAA01, IAK05, IAK04, PtName, Sex, BirthDay, IDNumber, Folk,
                                   Address, PtType, IAB02, IAR13, IAR15, IAR43, IAR45, IAK22, IAR26, IAR33) VALUES
    (1, '3300900001', 'K3300900001', '钱保华', 1, '1968-04-12', '330106196804120031', '汉族',
     '浙江省杭州市西湖区文三路90号', '医保病人', '330106', '杭州市电力公司', '在职', '职工', '杭州市职工医保', 0, 1, 3260.5),
    (1, '3300900002', 'K3300900002', '孙晓梅', 2, '1975-09-03', '330102197509030048', '汉族',
     '浙江省杭州市上城区清河坊12号', '医保病人', '330102', '杭州市第一中学', '在职', '公务员', '杭州市职工医保', 1, 0, 5120),
    (2, '3300900003', 'K3300900003', '李大山', 1, '1952-01-20', '330105195201200017', '汉族',
     '浙江省杭州市拱墅区湖墅南路8号', '医保病人', '330105', NULL, '退休', '居民', '杭州市城乡居民医保', 0, 2, 860);

-- The centre's book holds the demo stays that were registered there.
INSERT INTO Centre_Registrations (IAR25, IAA01, IAK05, VAE01, PtName, IAI03, State, Registered)
SELECT r.IAR25, r.IAA01, r.IAK05, r.VAA07, a.VAA05, r.IAI03, 1, IfNull(e.VAE11, getdate())
FROM IAR1 r JOIN VAE1 e ON e.VAE01 = r.VAA07 JOIN VAA1 a ON a.VAA01 = r.VAA01
WHERE r.ACF01 = 2 AND r.IAR32 = 1 AND IfNull(r.IAR25, '') <> '';
