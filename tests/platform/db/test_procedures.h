#pragma once
// Stand-ins for the module's stored procedures, with the parameter lists its batches use. Each
// records its call in table ProcLog (procedure name and "name=value" of every parameter as it
// arrived, outputs included) and
// answers fixed values in its output parameters, so a test sees what arrived and what came back.

#include <memory>

#include "platform/db/connection.h"
#include "platform/db/procedure.h"

namespace qm::testing {

// ProcLog(Seq INTEGER PRIMARY KEY, Proc TEXT, Args TEXT) and Items(ID INTEGER PRIMARY KEY,
// Name VARCHAR(20)) on the connection.
void CreateTestTables(Connection& db);

// The stand-ins plus:
//   Test_Fail(@Name)      inserts Name into Items, then fails with "测试失败: <Name>"
//   Test_Rows(@Count)     returns Count rows (N, Label) and 7 as its return value
//   Test_Types(@I int, @M money, @D datetime, @T varchar(5), @O varchar(10) out)
//                         echoes its arguments as one row; O := T + "!"
//   Test_Nested(@Name)    inserts Name, then calls Test_Fail through the connection
std::shared_ptr<ProcedureRegistry> TestProcedures();

}  // namespace qm::testing
