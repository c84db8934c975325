-- Defaults of the admission parameters that have one (product 100, program 104004).
INSERT INTO Core_HostParameters (ProductID, ProgramID, ParamNo, Scope, OwnerID, Name, Value, Description)
VALUES
    (100, 104004, 105, 0, 0, '首页打印', '1', '入院首页: 0 不打印, 1 自动打印, 2 选择是否打印'),
    (100, 104004, 109, 0, 0, '住院号长度', '6', '住院号生成规则: 号码长度'),
    (100, 104004, 113, 0, 0, '医保病人比例系数', '1', '信用额度=比例系数*押金总额'),
    (100, 104004, 118, 0, 0, '门诊留观病人住院号长度', '6', '门诊留观住院号生成规则: 号码长度');
