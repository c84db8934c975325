// Every stored procedure of the host database under statement faults (procedure_faults.h). Each
// registered procedure needs at least one representative call in Calls(): one that is missing
// fails the test under the procedure's name.

#include "tests/host/db/procedure_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/db/host_procedures.h"
#include "tests/common/seed.h"

namespace qm::host::testing {
namespace {

// The module's own batches, as its windows and data layer send them.
constexpr const char* kNewIdBatch =
    "declare @Value int\r\nexec Core_NewID :ObjectName, :ColName, @Value out\r\n"
    "select @Value Value\r\n";
// Returns the sequence's next value through an output variable, which the closing select turns
// into a one-row result with the column Value. The Core_Sequences_NextVal case binds nothing but
// ID.
constexpr const char* kNextValueBatch =
    "declare @Value int\r\nExec Core_Sequences_NextVal :ID, @Value out\r\nselect @Value Value\r\n";
// A bare exec with eight bound values and no declared variables or closing select, so the call
// yields no result row. The saved parameter is the only thing it changes.
constexpr const char* kUserParameterBatch =
    "Exec SavedOneUserParameters :ProductID, :ProgramID, :ParamNo, :UserID, :PName, :PValue, "
    ":PDescrip, :Privilege";

// Splices id into the text instead of binding it: PatientStoreBatch(900001) sends "set @id
// =900001", and the new-patient case passes 0. @Id goes in and comes back out, selected as VAA01.
std::string PatientStoreBatch(int id) {
    return "Declare @Id integer \r\nset @id =" + std::to_string(id) +
           "\r\nExec QMPatient_VAA1_Update :XML,@Id out  ,:State, :lVip, :lVBM04, :lBCE01 \r\n"
           "Select @Id As VAA01\r\n";
}

// State and lBCE01 are fixed at 0 and 7. The cases vary only the XML, the vip flag and the amount:
// 1 and 200 for the new member-card patient, and 0 and 0 for the changed record.
NamedValues PatientStoreValues(const std::string& xml, int vip, double amount) {
    return {{"XML", Variant(xml)},
            {"State", Variant(0)},
            {"lVip", Variant(vip)},
            {"lVBM04", Variant(amount)},
            {"lBCE01", Variant(7)}};
}

// Five output variables declared before the exec come back as one row from the closing select. The
// other ten arguments are bound by name from AdmissionStoreValues, whose ten entries match them
// one for one.
constexpr const char* kAdmissionStoreBatch =
    "Declare @PriKey int, @VBL01 int, @VAA01 int, @VAA04 varchar(20), @VBO01 int\r\n"
    "Exec QMPatient_VAE1_Update :Xml, @PriKey out, @VBL01 out, :DiagId, :EmpId, :EmpDept, :FAA01,"
    "\r\n:EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n"
    " @VAA01 out, @VAA04 out, @VBO01 out \r\n"
    "select @PriKey PriKey, @VBL01 VBL01, @VAA01 VAA01, @VAA04 VAA04, @VBO01 VBO01";

// Wraps the given attribute text in a one-item VAE1 document with RecordID 1, so callers write
// only the attributes. diag is bound as DiagId: 0 in the new-patient case, and 800009 in the
// acceptance case, which is the booked stay kAdmissionRows inserts. The employee, workstation and
// ward values are the same for every case.
NamedValues AdmissionStoreValues(const std::string& item, int diag) {
    return {{"Xml", Variant("<Root><VAE1><Item RecordID=\"1\" " + item + "/></VAE1></Root>")},
            {"DiagId", Variant(diag)},
            {"EmpId", Variant(7)},
            {"EmpDept", Variant(21)},
            {"FAA01", Variant(0)},
            {"EmpCode", Variant("0007")},
            {"EmpName", Variant("陈静")},
            {"WorkStation", Variant(1)},
            {"WardNoLen", Variant(8)},
            {"WarNoPre", Variant("ZY")}};
}

// A CRM customer who is no patient yet, with an open reservation; a booking of 赵六.
const std::vector<std::string> kAdmissionRows = {
    "INSERT INTO SCA1 (SCA01, SCA06) VALUES (1, '周九')",
    "INSERT INTO SCF1 (SCF01, SCA01, SCF04, SCF06, SCF07) VALUES (1, 1, 'YY0001', 0, "
    "'2024-03-07 10:00:00')",
    "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, BCK01A, BCK01B, VAE11) VALUES (800009, "
    "900004, 0, 0, 1, 11, 21, '2024-03-09 09:00:00')",
    "INSERT INTO IAR1 (IAR01, ACF01, VAA01, VAA07, IAA01, IAK05, IAR32) VALUES (1, 2, 900002, "
    "800002, 1, 'YB0002', 0)",
    "UPDATE VAE1 SET IAA01 = 1, SCF01 = 1 WHERE VAE01 = 800002",
    "INSERT OR REPLACE INTO ABC1 (ABC01, ABC02, ISDEF) VALUES ('01', '自费', 1)",
};

// The deposit bill's batches.
constexpr const char* kDepositEntryBatch =
    "Declare @VBL01 int \r\n"
    "Exec QMPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,\r\n"
    ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,\r\n"
    ":BCE03,:FAA01 , :FAF01 , :VBU01\r\n"
    "Select @VBL01 as PriKey \r\n";
// The entry refunded is fixed in the text as @VBL01 = 5, the collection row that kDepositRows
// inserts, so the batch and those rows have to change together.
constexpr const char* kDepositRefundBatch =
    "Declare @VBL01 int \r\nSet @VBL01 =5\r\n Exec QMPatient_PrePay_Delete @VBL01 out ,:EmpId,"
    ":VBM03,:VBL14,:VBL15,:EmpNo,:EmpName \r\nSelect @VBL01 as VBL01A \r\n";

// Payment methods, and 张三's collection of 800 on his stay's account.
const std::vector<std::string> kDepositRows = {
    "INSERT INTO BBP1 (BBP01, BBP02, ISDEF, AAO01, BBP09) VALUES (1, '现金', 1, '01', 0), "
    "(2, '银行卡', 0, '02', 1)",
    "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03) VALUES (800001, 900001, 800001, "
    "'2024-03-02 09:00:00', 800)",
    "UPDATE VAE1 SET VBO01 = 800001 WHERE VAE01 = 800001",
    "INSERT INTO VBL1 (VBL01, VBL02, VBL13, VBL14, VBL15, VBL18, VBL19, VAA01, VAA07, BCE01) "
    "VALUES (5, '2024030205', 800, '银行卡', '02', '2024-03-02 10:00:00', '2024-03-02 10:00:00', "
    "900001, 800001, 51)",
};

// The card issue and return statements of the card dialog, the card fee, and 张三's card.
constexpr const char* kCardEntryBatch =
    "Exec QMPatient_Card_Entry :CardNo,:CardZh,:Password,:FAB03,:VAA01,\r\n"
    ":VAA07,:BDN01,:BBY01,:BBY25,:BCK01A,:BCK01B,:ACF01,:BCE01,:BCE02,\r\n:BCE03,:AType";
// Fee item 101 is the BBY01 that CardEntryValues binds. Card row 7 belongs to patient 900001,
// whose VAA65 is set to the same card number. The Card_Back case passes CardNo "7", equal to this
// row's VBR01.
const std::vector<std::string> kCardRows = {
    "INSERT INTO BBY1 (BBY01, BBY02, BBY05, BBY03, BBY25) VALUES (101, 'K01', '就诊卡工本费', "
    "'02', 5)",
    "INSERT INTO VBR1 (VBR01, VAA01, VBR02, VBR04, VBR05) VALUES (7, 900001, '6200000001', 1, "
    "'2024-03-01 09:00:00')",
    "UPDATE VAA1 SET VAA65 = '6200000001' WHERE VAA01 = 900001",
};

// 李四's deposit and card, which a merge into 张三 moves.
const std::vector<std::string> kMergeRows = {
    "INSERT INTO VBL1 (VBL01, VBL02, VBL13, VBL14, VBL15, VBL18, VBL19, VAA01, VAA07, BCE01) "
    "VALUES (6, '2024030306', 500, '现金', '01', '2024-03-03 10:00:00', '2024-03-03 10:00:00', "
    "900002, 800002, 51)",
    "INSERT INTO VBR1 (VBR01, VAA01, VBR02, VBR04, VBR05) VALUES (8, 900002, '6200000002', 1, "
    "'2024-03-03 09:00:00')",
    "UPDATE VAA1 SET VAA65 = '6200000002' WHERE VAA01 = 900002",
};

// number fills CardNo, CardZh and FAB03 alike. amount is bound as text, "5.00" in the card case,
// while the fee row stores BBY25 as 5. The fee item 101, the departments and the staff fields are
// fixed.
NamedValues CardEntryValues(const std::string& number, int patient, const std::string& amount) {
    return {{"CardNo", Variant(number)}, {"CardZh", Variant(number)}, {"Password", Variant("1234")},
            {"FAB03", Variant(number)},  {"VAA01", Variant(patient)}, {"VAA07", Variant(0)},
            {"BDN01", Variant("")},      {"BBY01", Variant(101)},     {"BBY25", Variant(amount)},
            {"BCK01A", Variant(21)},     {"BCK01B", Variant(21)},     {"ACF01", Variant(0)},
            {"BCE01", Variant(51)},      {"BCE02", Variant("R001")},  {"BCE03", Variant("陈静")},
            {"AType", Variant(0)}};
}

// Seed rows come first so the extra statements can refer to them, as kDepositRows does when it
// updates stay 800001. With no argument the setup is the seed alone.
std::vector<std::string> WithPatients(std::vector<std::string> more = {}) {
    std::vector<std::string> setup = qm::testing::SeedStatements("patients");
    setup.insert(setup.end(), more.begin(), more.end());
    return setup;
}

// Built anew on each call, so CallsOf can move entries out of the result. Fields follow
// ProcedureCall's order: procedure, description, setup, batch, values and, for GetCreditLimit
// alone, reads_only. A procedure may appear more than once: Core_NewID, QMPatient_VAA1_Update and
// QMPatient_VAE1_Update each have two calls, checked in the order listed.
std::vector<ProcedureCall> Calls() {
    // The first Core_NewID case asks for a BAQ1 key on the seeded database. The second starts from
    // a Core_NewIDs value of 41, with only that row as setup. The sequence case starts at 17 under
    // a maximum of 50, so the call stays below its maximum. QMPatient_InpatientSerial_Set takes
    // its 100 literally and binds nothing. Insure_IAR1_After and Insure_IAR1_Save both name IAR01
    // 1, the row kAdmissionRows inserts.
    return {
        {"Core_NewID",
         "the first key of a column, after the keys its table holds",
         WithPatients(),
         kNewIdBatch,
         {{"ObjectName", Variant("BAQ1")}, {"ColName", Variant("BAQ01")}}},
        {"Core_NewID",
         "the next key of a column",
         {"INSERT INTO Core_NewIDs (ObjectName, ColName, Value) VALUES ('VAA1', 'VAA01', 41)"},
         kNewIdBatch,
         {{"ObjectName", Variant("VAA1")}, {"ColName", Variant("VAA01")}}},
        {"Core_Sequences_NextVal",
         "the next value of a sequence below its maximum",
         {"INSERT INTO Core_SequenceObjects (ID, ObjectName, ColName, MaxValue) "
          "VALUES (3, 'VBL1', 'VBL02', 50)",
          "INSERT INTO Core_Sequences (ID, Value) VALUES (3, 17)"},
         kNextValueBatch,
         {{"ID", Variant(3)}}},
        {"SavedOneUserParameters",
         "a user's parameter replacing the one saved before",
         {"INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, Privilege, "
          "Name, Value) VALUES (100, 104004, 111, 8, 1, '显示项目', '1')"},
         kUserParameterBatch,
         {{"ProductID", Variant(100)},
          {"ProgramID", Variant(104004)},
          {"ParamNo", Variant(111)},
          {"UserID", Variant(8)},
          {"PName", Variant("显示项目")},
          {"PValue", Variant("0")},
          {"PDescrip", Variant("1=全部显示、0=显示必输项")},
          {"Privilege", Variant(1)}}},
        {"QMPatient_VAA1_Update",
         "a new patient with a member card: key, outpatient number and its sequence",
         WithPatients(), PatientStoreBatch(0),
         PatientStoreValues("<Root><VAA><Ie VAA05=\"欧阳新\" ABW01=\"1\" VAA10=\"30\" "
                            "AAU01=\"Y\" VAA02=\"VIP0100\" VAC01=\"0\" VAE01=\"0\"/></VAA></Root>",
                            1, 200)},
        {"QMPatient_VAA1_Update", "a patient's record changed", WithPatients(),
         PatientStoreBatch(900001),
         PatientStoreValues("<Root><VAA><Ie VAA01=\"900001\" VAA05=\"张三丰\" ABW01=\"1\" "
                            "VAA34=\"0571-9999999\" VAC01=\"0\" VAE01=\"0\"/></VAA></Root>",
                            0, 0)},
        {"QMPatient_VAE1_Update",
         "a new patient's stay from a reservation: keys, outpatient and inpatient numbers, the "
         "stay's account, the reservation taken",
         WithPatients(kAdmissionRows), kAdmissionStoreBatch,
         AdmissionStoreValues("VAE01=\"-1\" VAA01=\"0\" VAE44=\"1\" VAA05=\"周九\" "
                              "VAE63=\"0571-5555555\" BCK01A=\"11\" BCK01B=\"21\" VAA04=\"\" "
                              "VAC01=\"0\" SCF01=\"1\"",
                              0)},
        {"QMPatient_VAE1_Update", "赵六's booking accepted from the search row",
         WithPatients(kAdmissionRows), kAdmissionStoreBatch,
         AdmissionStoreValues("VAE01=\"0\" VAA01=\"900004\" VAE44=\"1\" VAA05=\"赵六\" "
                              "VAE11=\"2024-03-08 10:00:00:000\" VAC01=\"0\" SCF01=\"0\"",
                              800009)},
        {"QMPatient_VAB1_Update",
         "a patient's identity card replacing the one read before",
         WithPatients({"INSERT INTO VAB1 (VAA01, VAB03, VAB06) VALUES (900004, '旧发证机关', "
                       "'2024-01-01 00:00:00')"}),
         "Exec QMPatient_VAB1_Update :VAA01 , :VAB02 , :VAB03 , :VAB04, :VAB05",
         {{"VAA01", Variant(900004)},
          {"VAB02", Variant(ByteString{0xFF, 0xD8, 0x01})},
          {"VAB03", Variant("北京市公安局东城分局")},
          {"VAB04", Variant(DateTime::FromDate(2020, 1, 1))},
          {"VAB05", Variant(DateTime::FromDate(2040, 1, 1))}}},
        {"QMPatient_MedCase_INSERT",
         "a front page with a diagnosis and an operation replacing the stored operation",
         WithPatients({"INSERT INTO VAE1 (VAE01, VAA01, VAE44, VAE11, VAE26) VALUES (70, 900004, "
                       "6, '2024-03-01 09:00:00', '2024-03-10 10:00:00')",
                       "INSERT INTO BAK1 (BAK01, BAK02, BAK05, BAK06) VALUES (1, 'K35.8', "
                       "'急性阑尾炎', 'D')",
                       "INSERT INTO BAO1 (BAO01, BAO02, BAO03) VALUES (1, '47.09', '阑尾切除术')",
                       "INSERT INTO RAB1 (VAA07, RAB03, BAK05) VALUES (70, '2024-03-02', '探查')"}),
         "Declare @VAE01 int,@VAA01 int \r\nExec QMPatient_MedCase_INSERT :Xml,@VAA01 out,@VAE01 "
         "out,:EmpId,:EmpCode,:EmpName,:UpVAE26 \r\nSelect @VAE01 as DiagId,@VAA01 as PatId",
         {{"Xml", Variant("<Root><VAM1><Item VAE01=\"70\" VAA66=\"BA70\" BAK01C=\"1\" "
                          "ICD10C=\"K35.8\" BAK05C=\"急性阑尾炎\" VAE27=\"9\"/></VAM1>"
                          "<WVAO1><Item BAK05=\"腹痛\"/></WVAO1><RAB1><Item "
                          "RAB03=\"2024-03-02\" BAK02=\"47.09\" BAK05=\"阑尾切除术\"/>"
                          "</RAB1></Root>")},
          {"EmpId", Variant(7)},
          {"EmpCode", Variant("0007")},
          {"EmpName", Variant("陈静")},
          {"UpVAE26", Variant(0)}}},
        {"QMInterface_HpRegistration_After",
         "a registration journalled and its reservation admitted",
         WithPatients(kAdmissionRows),
         "Exec QMInterface_HpRegistration_After :VAE01 , :Status ",
         {{"VAE01", Variant(800002)}, {"Status", Variant(0)}}},
        {"QMPatient_VAE1_Status",
         "赵六's booking accepted as an inpatient stay",
         WithPatients(kAdmissionRows),
         "Exec QMPatient_VAE1_Status :VAA01 , :VAE01 , :AType ",
         {{"VAA01", Variant(900004)}, {"VAE01", Variant(800009)}, {"AType", Variant(1)}}},
        {"QMPatient_VAE1_Sattus",
         "王五, who had left hospital, back to discharged",
         WithPatients(),
         "Exec QMPatient_VAE1_Sattus :VAE01 , :Status , :EmpId , :EmpName ",
         {{"VAE01", Variant(800003)},
          {"Status", Variant(4)},
          {"EmpId", Variant(51)},
          {"EmpName", Variant("陈静")}}},
        {"QMPatient_VAE1_Cancel",
         "赵六's booking cancelled",
         WithPatients(kAdmissionRows),
         "Exec QMPatient_VAE1_Cancel :VAA01 , :VAE01 , :EmpID ",
         {{"VAA01", Variant(900004)}, {"VAE01", Variant(800009)}, {"EmpID", Variant(51)}}},
        {"QMPatient_VAE1_OverDue",
         "李四 marked as owing money",
         WithPatients(),
         "Exec QMPatient_VAE1_OverDue :VAE01 , :Memo , :EmpId , :EmpName ",
         {{"VAE01", Variant(800002)},
          {"Memo", Variant("催缴")},
          {"EmpId", Variant(51)},
          {"EmpName", Variant("陈静")}}},
        {"QMPatient_InpatientSerial_Set",
         "new inpatient numbers from 100 on",
         WithPatients(),
         "Exec QMPatient_InpatientSerial_Set 100",
         {}},
        {"QMPatient_PrePay_Entry",
         "李四's first deposit: a key, the entry and an account opened for his stay",
         WithPatients(kDepositRows),
         kDepositEntryBatch,
         {{"VBL02", Variant("202403081")},
          {"VBL03", Variant("")},
          {"VBL04", Variant(4)},
          {"VBL05", Variant(0)},
          {"VAA01", Variant(900002)},
          {"VAA07", Variant(800002)},
          {"BCK01", Variant(21)},
          {"BAQ03", Variant("")},
          {"BBO02", Variant("")},
          {"VBL11", Variant("")},
          {"VBL12", Variant("入院押金")},
          {"VBL13", Variant(1500.5)},
          {"VBL14", Variant("现金")},
          {"VBL18", Variant(DateTime::FromDate(2024, 3, 8))},
          {"VBL19", Variant(DateTime::FromDate(2024, 3, 8))},
          {"BCE01", Variant(51)},
          {"BCE02", Variant("R001")},
          {"BCE03", Variant("陈静")},
          {"FAA01", Variant(0)},
          {"FAF01", Variant(0)},
          {"VBU01", Variant(0)}}},
        {"QMPatient_PrePay_Delete",
         "张三's collection refunded: the refund entry numbered from a new sequence, the "
         "collection marked, the account lowered",
         WithPatients(kDepositRows),
         kDepositRefundBatch,
         {{"EmpId", Variant(52)},
          {"VBM03", Variant(2)},
          {"VBL14", Variant("现金")},
          {"VBL15", Variant("01")},
          {"EmpNo", Variant("R002")},
          {"EmpName", Variant("张敏")}}},
        {"QMpatient_BEP1_Update",
         "李四's credit raised with a guarantor: the stay, the patient and the recorded change",
         WithPatients(),
         "Declare @VBW01 int \r\n"
         "Exec QMpatient_BEP1_Update @VBW01 out,:VAA01, :VAA07 ,:ACF01 ,:BEP05A,:BEP06A,:BEP05B,"
         ":BEP06B,:BCE03 ,:VBW10 , :VBW14 , :BEP07A , :BEP07B\r\n,:VAA54A , :VAA54B\r\n"
         "select @VBW01 id \r\n",
         {{"VAA01", Variant(900002)},
          {"VAA07", Variant(800002)},
          {"ACF01", Variant(2)},
          {"BEP05A", Variant(0.0)},
          {"BEP06A", Variant(0.0)},
          {"BEP05B", Variant(800.0)},
          {"BEP06B", Variant(3000.0)},
          {"BCE03", Variant("陈静")},
          {"VBW10", Variant("王大明")},
          {"VBW14", Variant("家属担保")},
          {"BEP07A", Variant(0.0)},
          {"BEP07B", Variant(20000.0)},
          {"VAA54A", Variant(0.0)},
          {"VAA54B", Variant(2000.0)}}},
        {"GetCreditLimit",
         "the credit a guarantee gives an insured patient",
         WithPatients(),
         "SELECT dbo.[GetCreditLimit](0 , 2000 , '医保病人' ,0 , 0)",
         {},
         true},
        {"QMPatient_Card_Entry",
         "张三's card replaced by a new one with its fee bill, number and verifier",
         WithPatients(kCardRows), kCardEntryBatch, CardEntryValues("6200000009", 900001, "5.00")},
        {"QMPatient_Card_Back",
         "张三's card returned and his card number cleared",
         WithPatients(kCardRows),
         "Exec QMPatient_Card_Back :VAA01,:CardNo ",
         {{"VAA01", Variant(900001)}, {"CardNo", Variant("7")}}},
        {"QMPatient_VAA1_Merage",
         "李四 merged into 张三: her stay, deposit, card and bill move, the merge recorded",
         WithPatients(kMergeRows),
         "Exec QMPatient_VAA1_Merage :VAA01 , :XML ",
         {{"VAA01", Variant(900001)},
          {"XML", Variant("<Root><VAA1><Ie VAA01=\"900002\" selected=\"1\"/><Ie VAA01=\"900003\" "
                          "selected=\"0\"/></VAA1><OperInfo EmpId=\"51\" EmpName=\"陈静\"/></Root>")}}},
        {"QMPatient_BEC1_Delete",
         "a category's units removed before the category",
         WithPatients({"INSERT INTO BEC1 (BEC01, BEC01A, BEC02, BEC03) VALUES (5, -1, '05', "
                       "'企业单位')",
                       "UPDATE BAQ1 SET BEC01 = 5"}),
         "Exec QMPatient_BEC1_Delete :BEC01",
         {{"BEC01", Variant(5)}}},
        {"Insure_IAR1_After",
         "a registration the centre refused, turned to self-pay",
         WithPatients(kAdmissionRows),
         "Declare @ShowInfo varchar(200), @DoStyle int\r\n"
         "Exec Insure_IAR1_After :IAR01  , @ShowInfo out , @DoStyle out \r\n"
         "select @ShowInfo ShowInfo, @DoStyle DoStyle",
         {{"IAR01", Variant(1)}}},
        {"Insure_IAR1_Save",
         "an insurance registration registered at the centre",
         WithPatients(kAdmissionRows),
         "Declare @IAR01 int\r\nSet @IAR01 = 1\r\nExec Insure_IAR1_Save @IAR01 out, :Xml\r\n"
         "Select @IAR01 As IAR01",
         {{"Xml", Variant("<Root><IAR1><Ie RecordID=\"1\" IAR01=\"1\" ACF01=\"2\" "
                          "VAA01=\"900002\" VAA07=\"800002\" IAA01=\"1\" IAK05=\"YB0002\" "
                          "IAR25=\"ZX100000001\" IAR32=\"1\"/></IAR1></Root>")}}},
    };
}

// Compares names exactly, case included, so QMpatient_BEP1_Update matches only as written. Moving
// out of the vector Calls() returns works because that temporary lives until the loop ends and
// nothing reads the moved-from entries. A name with no case gives an empty vector.
std::vector<ProcedureCall> CallsOf(const std::string& procedure) {
    std::vector<ProcedureCall> found;
    for (ProcedureCall& call : Calls())
        if (call.procedure == procedure) found.push_back(std::move(call));
    return found;
}

// Takes one registered procedure name per instance, supplied by the instantiation below.
class ProcedureFaults : public ::testing::TestWithParam<std::string> {};

TEST_P(ProcedureFaults, AFailureAtAnyStatementIsReportedAndLeavesTheDatabaseAsItWas) {
    const std::vector<ProcedureCall> calls = CallsOf(GetParam());
    // FAIL returns from the test body, so a name without cases ends here and never reaches the
    // loop.
    if (calls.empty())
        FAIL() << "The procedure " << GetParam()
               << " has no fault case: add a representative call of it to Calls() in " << __FILE__;
    // Each case runs the whole fault harness on a database file of its own, so the cases of one
    // procedure never see each other's rows.
    for (const ProcedureCall& call : calls) CheckEveryStatementFaultOf(call);
}

// Generates one test for each name HostProcedures()->Names() returns. Registering a procedure
// therefore adds a test that fails until Calls() holds a case for it.
INSTANTIATE_TEST_SUITE_P(HostProcedures, ProcedureFaults,
                         ::testing::ValuesIn(HostProcedures()->Names()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             // The procedure name becomes the test name. gtest accepts only names
                             // made of letters, digits and underscores, and each must be distinct.
                             return param.param;
                         });

// The check in the other direction: a case whose name no registered procedure carries would
// otherwise never run, since tests are generated only for registered names.
TEST(ProcedureFaultCases, NameRegisteredProcedures) {
    for (const ProcedureCall& call : Calls())
        EXPECT_NE(HostProcedures()->Find(call.procedure), nullptr)
            << call.procedure << " is no registered procedure";
}

}  // namespace
}  // namespace qm::host::testing
