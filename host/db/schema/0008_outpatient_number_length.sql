-- The outpatient module's number length (product 100, program 103005, parameter 40): outpatient
-- numbers are eight digits, zero-padded. The registration numbers new patients with it, and the
-- admission parameters refuse an inpatient-number length equal to it.
INSERT INTO Core_HostParameters (ProductID, ProgramID, ParamNo, Scope, OwnerID, Name, Value, Description)
VALUES (100, 103005, 40, 0, 0, '门诊号长度', '8', '门诊号的位数, 不足时前面补0');
