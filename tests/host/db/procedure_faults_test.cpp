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
constexpr const char* kNextValueBatch =
    "declare @Value int\r\nExec Core_Sequences_NextVal :ID, @Value out\r\nselect @Value Value\r\n";
constexpr const char* kUserParameterBatch =
    "Exec SavedOneUserParameters :ProductID, :ProgramID, :ParamNo, :UserID, :PName, :PValue, "
    ":PDescrip, :Privilege";

std::string PatientStoreBatch(int id) {
    return "Declare @Id integer \r\nset @id =" + std::to_string(id) +
           "\r\nExec QMPatient_VAA1_Update :XML,@Id out  ,:State, :lVip, :lVBM04, :lBCE01 \r\n"
           "Select @Id As VAA01\r\n";
}

NamedValues PatientStoreValues(const std::string& xml, int vip, double amount) {
    return {{"XML", Variant(xml)},
            {"State", Variant(0)},
            {"lVip", Variant(vip)},
            {"lVBM04", Variant(amount)},
            {"lBCE01", Variant(7)}};
}

std::vector<std::string> WithPatients(std::vector<std::string> more = {}) {
    std::vector<std::string> setup = qm::testing::SeedStatements("patients");
    setup.insert(setup.end(), more.begin(), more.end());
    return setup;
}

std::vector<ProcedureCall> Calls() {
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
    };
}

std::vector<ProcedureCall> CallsOf(const std::string& procedure) {
    std::vector<ProcedureCall> found;
    for (ProcedureCall& call : Calls())
        if (call.procedure == procedure) found.push_back(std::move(call));
    return found;
}

class ProcedureFaults : public ::testing::TestWithParam<std::string> {};

TEST_P(ProcedureFaults, AFailureAtAnyStatementIsReportedAndLeavesTheDatabaseAsItWas) {
    const std::vector<ProcedureCall> calls = CallsOf(GetParam());
    if (calls.empty())
        FAIL() << "The procedure " << GetParam()
               << " has no fault case: add a representative call of it to Calls() in " << __FILE__;
    for (const ProcedureCall& call : calls) CheckEveryStatementFaultOf(call);
}

INSTANTIATE_TEST_SUITE_P(HostProcedures, ProcedureFaults,
                         ::testing::ValuesIn(HostProcedures()->Names()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

TEST(ProcedureFaultCases, NameRegisteredProcedures) {
    for (const ProcedureCall& call : Calls())
        EXPECT_NE(HostProcedures()->Find(call.procedure), nullptr)
            << call.procedure << " is no registered procedure";
}

}  // namespace
}  // namespace qm::host::testing
