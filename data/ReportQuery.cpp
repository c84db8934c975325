/*
 * Runs a report through the host's system component, then loads the statement it answers into the
 * caller's query or into a fresh query copied into a memory table.
 */
#include "data/ReportQuery.h"

#include <memory>

#include "api/components.h"
#include "data/TCoreDM.h"
#include "data/host_component.h"
#include "frame/TQmApplication.h"
#include "platform/db/table_loader.h"
#include "platform/text/error.h"
#include "platform/text/hex.h"
#include "platform/text/name_value_lines.h"

namespace qm {
namespace {

void Prepare(Query& query, const std::string& reply) {
    query.Close();
    // Every parameter, whatever its type, is sized to 8000 and set from the line of its name.
    query.SetSQL(HexToText(LineValue(reply, "$SQL")));
    for (Param& param : query.Parameters()) {
        param.SetSize(8000);
        param.SetValue(Variant(LineValue(reply, param.Name())));
    }
}

}  // namespace

bool ReportQuery::Open(ReportTarget target, const std::string& report_code, bool no_dialog,
                       const std::string& params) {
    const int32_t report_id = QmApplication().GetReportID(report_code);
    if (!target.query && !target.table) throw Error("请指定返回数据集对象。");
    ComPtr<IQMExtention> component = GetHostComponent("QM.System");
    std::string text = params;
    if (no_dialog) text += "\r\n##NoDialog=1";
    int32_t result = 0;
    // text carries the parameter lines in and is read as the component's reply afterwards.
    CheckHostCall(component->Execute(kSystemRunReport, report_id, text, result), component.Get());
    if (result != 1) return false;

    // The caller's lines follow the reply, so a parameter can be filled from either.
    const std::string reply = text + "\r\n" + params;
    TCoreDM& dm = CoreDM();
    if (target.query) {
        Prepare(*target.query, reply);
        dm.ExecuteQuery(*target.query, true, 0, "", true, true);
        return true;
    }
    // The temporary query is freed on return; the table keeps its own copy of the rows.
    std::unique_ptr<Query> query = dm.NewQuery(true);
    Prepare(*query, reply);
    dm.ExecuteQuery(*query, true, 0, "", true, true);
    CopyResultToTable(query->Result(), *target.table, LoadMode::Recreate);
    target.table->MakeAllFieldsWritable();
    return true;
}

}  // namespace qm
