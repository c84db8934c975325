-- Report formats of the module's print data-set codes, one default each.
INSERT INTO Core_ReportFormats (ID, DataSetCode, Name, IsDefault) VALUES
    (1, 'HIS.S.0000099', '住院病案首页', 1),
    (2, 'HIS.S.000007', '住院病人清单', 1),
    (3, 'HIS.S.000003', '预交款收据', 1),
    (4, 'HIS.S.000003', '预交款收据(套打)', 0);

-- The demo user's deposit receipts (kind 3): numbers YJ00000001 to YJ00001000, taken when the
-- deposit is saved.
INSERT INTO FAA1 (FAA01, AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, FAA11, BCE01)
VALUES (1, 3, 'YJ', 1, 1000, 1, 8, 1, 1, 0, 1);

-- Rights the windows ask with an existence check: defined here, so the administrator holds
-- them; other users only when granted.
INSERT INTO Core_ProgramRights (ModuleName, ProgramNo, Name, Description) VALUES
    ('Qm.Patient', 104004, 'Action_Delete', '预交款退款'),
    ('Qm.Patient', 104004, 'Act_PayInCanPrint', '预交款补打票据'),
    ('Qm.Patient', 304, 'Action_Delete', '预交款退款'),
    ('Qm.Patient', 304, 'Act_PayInCanPrint', '预交款补打票据'),
    ('Qm.CRM', 1, 'Act_ModifyManage', '会员资料修改');
