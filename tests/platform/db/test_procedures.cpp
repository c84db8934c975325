/*
 * Builds a registry of procedures for the database tests, plus the two tables their bodies write
 * to. Most entries come from AddRecorder: each logs one ProcLog row with the procedure name and
 * every declared parameter as name=value, outputs included since they arrive as arguments too. It
 * then sets the listed output parameters to fixed answers. Test_Fail, Test_Nested, Test_Rows and
 * Test_Types have their own bodies, covering a failure, a nested call, result rows and typed
 * arguments. CreateTestTables must have run on the connection before any procedure is called,
 * because the bodies insert into ProcLog and Items.
 */
#include "tests/platform/db/test_procedures.h"

#include "platform/db/query.h"
#include "platform/text/error.h"

namespace qm::testing {
namespace {

// In and Out differ only in the fourth member, true for an output. In defaults to
// ParamType::Unknown, which the lists below use where no type is given, and Out defaults to
// Integer. Both leave the last member as std::nullopt.
ProcParam In(std::string name, ParamType type = ParamType::Unknown, int size = 0) {
    return ProcParam{std::move(name), type, size, false, std::nullopt};
}
ProcParam Out(std::string name, ParamType type = ParamType::Integer, int size = 0) {
    return ProcParam{std::move(name), type, size, true, std::nullopt};
}

// Builds a result column for the hand-made result sets below, setting only name, type and size.
ColumnInfo Column(std::string name, FieldType type, int size = 0) {
    ColumnInfo c;
    c.name = std::move(name);
    c.type = type;
    c.size = size;
    return c;
}

// Renders every declared parameter, in declaration order, from the call's arguments. Pairs are
// joined by ';' with no leading separator, and null is written as NULL, so ID 5 and a null Value
// give "ID=5;Value=NULL". Both strings go into the INSERT as bound parameters through the call's
// own connection.
void Log(ProcCall& call, const std::string& proc, const std::vector<ProcParam>& params) {
    std::string args;
    for (const ProcParam& p : params) {
        const Variant& v = call.Arg(p.name);
        args += (args.empty() ? "" : ";") + p.name + "=" + (v.IsNull() ? "NULL" : v.AsText());
    }
    call.Db().Execute("INSERT INTO ProcLog(Proc, Args) VALUES(:Proc, :Args)",
                      {{"Proc", Variant(proc)}, {"Args", Variant(args)}});
}

// A stand-in: logs what arrived (outputs too: they are passed in as well), then gives each output
// parameter its fixed answer.
void AddRecorder(ProcedureRegistry& r, std::string name, std::vector<ProcParam> params,
                 std::vector<std::pair<std::string, Variant>> answers = {}) {
    // The lambda copies name, params and answers because the registry keeps the body after
    // AddRecorder returns. Logging comes first, so ProcLog shows each output as it arrived, not as
    // answered.
    auto body = [name, params, answers](ProcCall& call) {
        Log(call, name, params);
        for (const auto& [param, value] : answers) call.SetOutput(param, value);
    };
    r.Add(ProcedureDef{name, params, body});
}

}  // namespace

// Seq INTEGER PRIMARY KEY numbers the log rows in ascending order, so a caller can pick out the
// calls made after the current max(Seq).
void CreateTestTables(Connection& db) {
    db.Execute("CREATE TABLE ProcLog(Seq INTEGER PRIMARY KEY, Proc TEXT, Args TEXT)");
    db.Execute("CREATE TABLE Items(ID INTEGER PRIMARY KEY, Name VARCHAR(20))");
}

// The registry is returned as a shared_ptr so a connection can hold it through SetProcedures.
std::shared_ptr<ProcedureRegistry> TestProcedures() {
    auto r = std::make_shared<ProcedureRegistry>();
    using T = ParamType;
    AddRecorder(
        *r, "SavedOneUserParameters",
        {In("ProductID", T::Integer), In("ProgramID", T::Integer), In("ParamNo", T::Integer),
         In("UserID", T::Integer), In("PName", T::WideString, 64), In("PValue", T::WideString),
         In("PDescrip", T::WideString), In("Privilege", T::Integer)});
    AddRecorder(
        *r, "Core_NewID",
        {In("ObjectName", T::WideString, 128), In("ColName", T::WideString, 128), Out("Value")},
        {{"Value", Variant(41)}});
    AddRecorder(*r, "Core_Sequences_NextVal", {In("ID", T::Integer), Out("Value")},
                {{"Value", Variant(1001)}});
    // Outputs may sit anywhere in a list, here second. Log still records every parameter in this
    // declared order.
    AddRecorder(*r, "QMPatient_VAA1_Update",
                {In("XML", T::WideMemo), Out("Id"), In("State", T::Integer), In("lVip", T::Integer),
                 In("lVBM04", T::Float), In("lBCE01", T::Integer)},
                {{"Id", Variant(501)}});
    AddRecorder(*r, "QMPatient_VAA1_Merage", {In("VAA01", T::Integer), In("XML", T::WideMemo)});
    AddRecorder(
        *r, "QMPatient_Card_Entry",
        {In("CardNo"), In("CardZh"), In("Password"), In("FAB03"), In("VAA01", T::Integer),
         In("VAA07", T::Integer), In("BDN01"), In("BBY01", T::Integer), In("BBY25", T::Currency),
         In("BCK01A", T::Integer), In("BCK01B", T::Integer), In("ACF01", T::Integer),
         In("BCE01", T::Integer), In("BCE02"), In("BCE03"), In("AType", T::Integer)});
    AddRecorder(*r, "QMPatient_Card_Back", {In("VAA01", T::Integer), In("CardNo")});
    // This list has five outputs. The VAA04 answer has 23 characters against a declared size of
    // 20, and VBO01 answers null.
    AddRecorder(*r, "QMPatient_VAE1_Update",
                {In("Xml", T::WideMemo), Out("PriKey"), Out("VBL01"), In("DiagId", T::Integer),
                 In("EmpId", T::Integer), In("EmpDept", T::Integer), In("FAA01", T::Integer),
                 In("EmpCode"), In("EmpName", T::WideString, 20), In("WorkStation", T::Integer),
                 In("WardNoLen", T::Integer), In("WarNoPre"), Out("VAA01"),
                 Out("VAA04", T::WideString, 20), Out("VBO01")},
                {{"PriKey", Variant(7001)},
                 {"VBL01", Variant(0)},
                 {"VAA01", Variant(501)},
                 {"VAA04", Variant("ZY000123456789012345678")},
                 {"VBO01", Variant()}});
    AddRecorder(*r, "QMPatient_VAB1_Update",
                {In("VAA01", T::Integer), In("VAB02", T::Blob), In("VAB03"),
                 In("VAB04", T::DateTime), In("VAB05", T::DateTime)});
    AddRecorder(*r, "QMInterface_HpRegistration_After",
                {In("VAE01", T::Integer), In("Status", T::Integer)});
    AddRecorder(
        *r, "Insure_IAR1_After",
        {In("IAR01", T::Integer), Out("ShowInfo", T::WideString), Out("DoStyle", T::WideString)},
        {{"ShowInfo", Variant("医保登记成功")}, {"DoStyle", Variant("2")}});
    AddRecorder(*r, "QMPatient_VAE1_Status",
                {In("VAA01", T::Integer), In("VAE01", T::Integer), In("AType", T::Integer)});
    AddRecorder(*r, "QMPatient_VAE1_Sattus",
                {In("VAE01", T::Integer), In("Status", T::Integer), In("EmpId", T::Integer),
                 In("EmpName")});
    AddRecorder(*r, "QMPatient_VAE1_Cancel",
                {In("VAA01", T::Integer), In("VAE01", T::Integer), In("EmpID", T::Integer)});
    AddRecorder(*r, "QMPatient_VAE1_OverDue",
                {In("VAE01", T::Integer), In("Memo"), In("EmpId", T::Integer), In("EmpName")});
    AddRecorder(*r, "QMPatient_PrePay_Entry",
                {Out("VBL01"),
                 In("VBL02"),
                 In("VBL03"),
                 In("VBL04", T::Integer),
                 In("VBL05", T::Integer),
                 In("VAA01", T::Integer),
                 In("VAA07", T::Integer),
                 In("BCK01", T::Integer),
                 In("BAQ03"),
                 In("BBO02"),
                 In("VBL11"),
                 In("VBL12"),
                 In("VBL13", T::Currency),
                 In("VBL14"),
                 In("VBL18", T::DateTime),
                 In("VBL19", T::DateTime),
                 In("BCE01", T::Integer),
                 In("BCE02"),
                 In("BCE03"),
                 In("FAA01", T::Integer),
                 In("FAF01", T::Integer),
                 In("VBU01", T::Integer)},
                {{"VBL01", Variant(9001)}});
    AddRecorder(*r, "QMPatient_PrePay_Delete",
                {Out("VBL01"), In("EmpId", T::Integer), In("VBM03", T::Integer), In("VBL14"),
                 In("VBL15"), In("EmpNo"), In("EmpName")},
                {{"VBL01", Variant(9002)}});
    AddRecorder(
        *r, "QMpatient_BEP1_Update",
        {Out("VBW01"), In("VAA01", T::Integer), In("VAA07", T::Integer), In("ACF01", T::Integer),
         In("BEP05A", T::Float), In("BEP06A", T::Float), In("BEP05B", T::Float),
         In("BEP06B", T::Float), In("BCE03"), In("VBW10"), In("VBW14"), In("BEP07A", T::Float),
         In("BEP07B", T::Float), In("VAA54A", T::Float), In("VAA54B", T::Float)},
        {{"VBW01", Variant(3001)}});
    AddRecorder(*r, "QMPatient_MedCase_INSERT",
                {In("Xml", T::WideMemo), Out("VAA01"), Out("VAE01"), In("EmpId", T::Integer),
                 In("EmpCode"), In("EmpName"), In("UpVAE26", T::Integer)},
                {{"VAA01", Variant(502)}, {"VAE01", Variant(7002)}});

    // Test_Fail inserts into Items before throwing, so a test can see whether that row survives
    // the failure. The message carries the Name argument.
    r->Add(ProcedureDef{"Test_Fail", {In("Name", T::WideString)}, [](ProcCall& call) {
                            call.Db().Execute("INSERT INTO Items(Name) VALUES(:Name)",
                                              {{"Name", call.Arg("Name")}});
                            throw Error("测试失败: " + call.Arg("Name").AsText());
                        }});
    // Test_Nested inserts its own row, then runs Test_Fail through a Query on the same connection
    // with "-inner" appended. Name "x" therefore inserts "x", then "x-inner", and ends with the
    // inner failure thrown out of ExecSQL.
    r->Add(ProcedureDef{"Test_Nested", {In("Name", T::WideString)}, [](ProcCall& call) {
                            call.Db().Execute("INSERT INTO Items(Name) VALUES(:Name)",
                                              {{"Name", call.Arg("Name")}});
                            Query q(&call.Db());
                            q.SetSQL("exec Test_Fail :Name");
                            q.ParamByName("Name").SetValue(call.Arg("Name").AsText() + "-inner");
                            q.ExecSQL();
                        }});
    // Returns Count rows numbered from 1, so Count 2 gives (1, "row1") and (2, "row2"), and zero
    // or less gives an empty result. The return value 7 is set separately from the rows.
    r->Add(
        ProcedureDef{"Test_Rows", {In("Count", T::Integer)}, [](ProcCall& call) {
                         ResultSet rows;
                         rows.columns = {Column("N", FieldType::Integer),
                                         Column("Label", FieldType::String, 10)};
                         for (int i = 1; i <= call.Arg("Count").AsInteger(); ++i)
                             rows.rows.push_back({Variant(i), Variant("row" + std::to_string(i))});
                         call.SetResult(std::move(rows));
                         call.SetReturnValue(7);
                     }});
    // Echoes I, M, D and T unchanged as one row with declared column types. The output O is T plus
    // "!", so T "ab" gives O "ab!".
    r->Add(ProcedureDef{
        "Test_Types",
        {In("I", T::Integer), In("M", T::Currency), In("D", T::DateTime), In("T", T::String, 5),
         Out("O", T::String, 10)},
        [](ProcCall& call) {
            ResultSet rows;
            rows.columns = {Column("I", FieldType::Integer), Column("M", FieldType::Currency),
                            Column("D", FieldType::DateTime), Column("T", FieldType::String)};
            rows.rows.push_back({call.Arg("I"), call.Arg("M"), call.Arg("D"), call.Arg("T")});
            call.SetResult(std::move(rows));
            call.SetOutput("O", Variant(call.Arg("T").AsText() + "!"));
        }});
    return r;
}

}  // namespace qm::testing
