/*
 * Holds the SQL that fills a patient list: each string is one statement, with the lookup rows
 * first and then three generated tables keyed by the same counter i from a recursive query. VAA1
 * gets one row for each i from 1 to 30000. VAE1 takes the i not divisible by 3 (20000 rows) and
 * VAC1 the rest (10000), so every patient lands in exactly one of the two. Every column comes from
 * i by modular arithmetic, so each run gives the same rows.
 */
#pragma once
// Thirty thousand patients for the list benchmarks, registered in the week up to 2024-03-08.
// Two thirds of the patients have a stay (in hospital, discharged or under observation) in one
// of eight wards, the others an outpatient visit.
namespace qm::bench {

// Must match the 30000 written into each recursive counter below, since the SQL text does not read
// this constant; the VAE1 and VAC1 rows also add up to it.
inline constexpr int kThirtyThousand = 30000;

// Example: i = 7 has i % 3 = 1, so VAA1 gets VAA04 'ZY000007', and VAE1 gets BCK01C 11 + 7 % 8 =
// 18, VAE44 2 and a null VAE26. For i = 9, VAA07 is 9 and VAC1 gets BCK01 21 + 9 % 8 = 22.
inline constexpr const char* kThirtyThousandPatients[] = {
    "INSERT OR REPLACE INTO ABW1 (ABW01, ABW02) VALUES ('1', '男'), ('2', '女')",
    "INSERT OR REPLACE INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04) VALUES "
    "(10, -1, 'W00', '住院病区', 0), (11, 10, 'W11', '内科一病区', 2), "
    "(12, 10, 'W12', '内科二病区', 2), (13, 10, 'W13', '外科一病区', 2), "
    "(14, 10, 'W14', '外科二病区', 2), (15, 10, 'W15', '儿科病区', 2), "
    "(16, 10, 'W16', '妇产科病区', 2), (17, 10, 'W17', '骨科病区', 2), "
    "(18, 10, 'W18', '眼科病区', 2), (21, -1, 'D21', '内科', 1), (22, -1, 'D22', '外科', 1), "
    "(23, -1, 'D23', '儿科', 1), (24, -1, 'D24', '妇产科', 1), (25, -1, 'D25', '骨科', 1), "
    "(26, -1, 'D26', '眼科', 1), (27, -1, 'D27', '神经内科', 1), (28, -1, 'D28', '心内科', 1)",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
    "INSERT INTO VAA1 (VAA01, VAA03, VAA04, VAA05, ABBRP, ABW01, VAA10, AAU01, VAA12, ACC02, "
    "ABQ02, VAA31, VAA38, AAT02, ACM02, BDP02, ABC02, ABJ01, IAK05, VAA15, VAA33, VAA34, BDX02, "
    "VAA47, VAA61, VAA64, VAA75, VAA07) "
    "SELECT i, printf('%08d', i), CASE WHEN i % 3 <> 0 THEN printf('ZY%06d', i) END, "
    "substr('王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗', 1 + i % 20, 1) || "
    "substr('伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰', 1 + (i / 20) % 20, 1) || "
    "substr('华平国建文云玉红春海', 1 + (i / 400) % 10, 1), 'ABC', 1 + i % 2, 18 + i % 70, 'Y', "
    "date('2006-01-01', '-' || (i % 25000) || ' days') || ' 00:00:00', '中国', '汉族', '浙江省', "
    "'大学本科', '职员', '职工', '普通病人', '自费', '8', 'YB' || i, "
    "'33010619' || printf('%010d', i), '杭州市西湖区文三路' || (i % 500) || '号', "
    "'0571-8' || printf('%06d', i % 1000000), '朋友介绍', '西湖电子集团', 0, '备注' || (i % 17), "
    "datetime('2024-03-08 08:00:00', '-' || (i % 7) || ' days', '-' || (i % 600) || ' minutes'), "
    "CASE WHEN i % 3 = 0 THEN i END FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
    "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, IAA01, BCK01C, BCK01D, BCQ04B, VAE11, "
    "VAE26, ABK02, VAE83) "
    "SELECT i, i, CASE WHEN i % 10 = 1 THEN 1 ELSE 0 END, CASE i % 3 WHEN 1 THEN 2 ELSE 6 END, "
    "1 + i % 4, 1, 11 + i % 8, 21 + i % 8, (i % 40) || '床', "
    "datetime('2024-03-08 09:00:00', '-' || (i % 7) || ' days'), "
    "CASE WHEN i % 3 = 2 THEN datetime('2024-03-08 10:00:00', '-' || (i % 3) || ' days') END, "
    "'治疗', '住院备注' || (i % 11) FROM n WHERE i % 3 <> 0",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
    "INSERT INTO VAC1 (VAC01, VAA01, BCK01, VAC46) "
    "SELECT i, i, 21 + i % 8, '门诊备注' || (i % 13) FROM n WHERE i % 3 = 0",
};

}  // namespace qm::bench
