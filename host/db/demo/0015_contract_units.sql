-- Contract units of the demo hospital, the second level of the category tree: manufacturers
-- and software houses under the enterprises, a school under the public bodies, commercial
-- insurers and the medical-insurance agencies under the insurers. One agreement has run out
-- (the patient editor's unit list no longer offers it); the others run without an end date.
-- 张敏 manages contract units but may not delete units or categories.

INSERT INTO BEC1 (BEC01, BEC01A, BEC02, BEC03) VALUES
    (4, 1, '0101', '制造企业'),
    (5, 1, '0102', '信息技术企业'),
    (6, 2, '0201', '教育单位'),
    (7, 3, '0301', '商业健康保险'),
    (8, 3, '0302', '社会医疗保险经办机构');

INSERT INTO BAQ1 (BAQ01, BEC01, BAQ02, BAQ03, ABBRP, ABBRW, BAQ08, BAQ09, BAQ10, BAQ11, BAQ12, BAQ13, BAQ15, BAQ16, BAQ17, BAQ18, BAQ19, BAQ20, BAQ21) VALUES
    (12, 4, '0101001', '杭州富阳江南造纸有限公司', 'HZFYJNZZYXGS', 'SYPBIFTXDBWN', '0571-63312288', '0571-63312289', '浙江省杭州市富阳区江滨西大道57号', '311400', '农业银行富阳支行', '19080101040023456', '王建国', '0571-63312288', '13906711234', 'hr@jnpaper.cn', '职工住院费用按月结算', '2018-06-01 09:00:00', '9999-12-31 00:00:00'),
    (13, 4, '0101002', '浙江海宁经编机械股份有限公司', 'ZJHNJBJXGFYXGS', 'IIIPXXSSEWDBWN', '0573-87261100', '0573-87261101', '浙江省嘉兴市海宁市经编园区经编五路8号', '314419', '海宁农商银行马桥支行', '201000123456789', '沈丽华', '0573-87261100', '13857312345', 'hr@hnjbjx.com', NULL, '2019-03-15 10:30:00', '9999-12-31 00:00:00'),
    (14, 4, '0101003', '杭州湾汽车零部件有限公司', 'HZWQCLBJYXGS', 'SYIILFUWDBWN', '0574-63081234', NULL, '浙江省宁波市慈溪市杭州湾新区滨海二路188号', '315336', '宁波银行杭州湾支行', '86011110000567890', '周志强', '0574-63081234', '13777012345', 'hr@hzwauto.cn', '协议已到期，待续签', '2016-01-01 09:00:00', '2023-12-31 23:59:59'),
    (15, 5, '0102001', '杭州云栖数据科技有限公司', 'HZYQSJKJYXGS', 'SYFSORTRDBWN', '0571-85023366', NULL, '浙江省杭州市西湖区云栖小镇云栖路3号', '310024', '招商银行杭州西湖支行', '571909876510201', '李敏', '0571-85023366', '18606519876', 'hr@yunqidata.cn', NULL, '2020-09-01 09:00:00', '9999-12-31 00:00:00'),
    (16, 5, '0102002', '浙江数联软件股份有限公司', 'ZJSLRJGFYXGS', 'IIOBLWEWDBWN', '0571-88067788', '0571-88067789', '浙江省杭州市滨江区长河路590号', '310052', '杭州银行科技支行', '3301040160001234567', '陈晓燕', '0571-88067788', '15158112345', 'hr@shulian.com', '体检与住院分开结算', '2021-04-12 14:00:00', '9999-12-31 00:00:00'),
    (17, 6, '0201001', '杭州市文三街小学', 'HZSWSJXX', 'SYYYDTII', '0571-88914455', NULL, '浙江省杭州市西湖区文三路213号', '310012', '工商银行杭州西湖支行', '1202021209000098712', '吴老师', '0571-88914455', '13588812345', 'office@wsjxx.cn', NULL, '2017-09-01 09:00:00', '9999-12-31 00:00:00'),
    (18, 7, '0301001', '中国人寿保险股份有限公司杭州市分公司', 'ZGRSBXGFYXGSHZSFGS', 'KLWDWBEWDBWNSYYWWN', '0571-85168888', '0571-85168800', '浙江省杭州市上城区延安路432号', '310006', '工商银行杭州分行营业部', '1202021109900056789', '理赔部', '0571-85168888', '13805712345', 'claims@lifehz.cn', '团体医疗险直付', '2015-07-01 09:00:00', '9999-12-31 00:00:00'),
    (19, 7, '0301002', '太平洋健康保险浙江分公司', 'TPYJKBXZJFGS', 'DGIWYWBIIWWN', '0571-87216600', NULL, '浙江省杭州市拱墅区环城北路168号', '310006', '交通银行浙江省分行', '331066110018000567', '直付服务部', '0571-87216600', '13967112345', 'zhifu@cpichealth.cn', NULL, '2019-01-01 09:00:00', '9999-12-31 00:00:00'),
    (20, 8, '0302001', '杭州市医疗保障事务中心', 'HZSYLBZSWZX', 'SYYAUWBGTKN', '0571-85252393', NULL, '浙江省杭州市上城区解放东路18号', '310016', '杭州银行营业部', '3301040160000001234', '结算科', '0571-85252393', '13600000001', 'jsk@hzyb.cn', '职工及城乡居民医保', '2015-01-01 09:00:00', '9999-12-31 00:00:00'),
    (21, 8, '0302002', '浙江省省级单位医疗保险中心', 'ZJSSJDWYLBXZX', 'IIIIXUWAUWBKN', '0571-87053366', NULL, '浙江省杭州市西湖区学院路56号', '310012', '农业银行浙江省分行营业部', '19000101040008888', '结算科', '0571-87053366', '13600000002', 'sjyb@zjyb.cn', '省级单位职工医保', '2015-01-01 09:00:00', '9999-12-31 00:00:00');

-- 张敏's contract-unit window: deleting is defined as a right of its own, which she does not
-- hold.
INSERT INTO Core_ProgramRights (ModuleName, ProgramNo, Name, Description) VALUES
    ('Qm.Patient', 302, 'Action_Delete', '删除合约单位'),
    ('Qm.Patient', 302, 'Action_DelKind', '删除合约单位分类');
INSERT INTO Core_UserPrograms (UserID, ModuleName, ProgramNo) VALUES (11, 'Qm.Patient', 302);
