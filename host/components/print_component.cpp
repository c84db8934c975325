/*
 * Simulates report printing. Each PrintObject keeps its own state: the SetVars variables, the
 * enabled-print flag, and the last loaded data document with its data-set code. Preview, Print and
 * Design all go through Job, which looks up the format, writes a Report XML file that embeds that
 * state, logs it and records a PrintJob with the PrintService shared by all objects. Data appears
 * in a job only if LoadData succeeded before it, and Reset clears the state. Refusals go through
 * SetLastError and leave result at 0.
 */
#include "host/components/print_component.h"

#include <filesystem>
#include <pugixml.hpp>

#include "host/services/host_object.h"
#include "host/services/service_db.h"
#include "platform/db/params.h"
#include "platform/text/error.h"
#include "platform/text/name_value_lines.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

class PrintObject : public HostObject<IQMPrint2> {
public:
    explicit PrintObject(std::shared_ptr<PrintService> service)
        : HostObject("Qm.Print"), service_(std::move(service)) {}

    // Returns every field to its initial value, including the loaded data.
    Status Reset() override {
        return RunGuarded([&] {
            vars_.clear();
            enabled_print_ = true;
            data_code_.clear();
            data_.reset();
        });
    }

    // Commands are matched exactly, and each prefix includes its space. "SetVars a=1" stores
    // "a=1"; ".EnabledPrint 0" disables printing, and any other text, even empty, enables it.
    // ".CheckUser" sets an error and leaves result at 0 when the setting is off.
    Status Command(const std::string& command, int32_t& result) override {
        result = 0;
        return RunGuarded([&] {
            if (command == ".CheckUser") {
                if (!service_->Settings().PrintCheckUser)
                    return SetLastError("当前用户没有设计报表的权限.");
            } else if (StartsWith(command, "SetVars ")) {
                // Replaces the earlier variables rather than adding to them.
                vars_ = command.substr(8);
            } else if (StartsWith(command, ".EnabledPrint ")) {
                enabled_print_ = Trim(command.substr(14)) != "0";
            } else {
                return SetLastError("不支持的打印命令[" + command + "].");
            }
            result = 1;
        });
    }

    Status LoadData(const std::string& dataset_code, const std::string& vars,
                    const std::string& extra_vars, int32_t& result) override {
        result = 0;
        return RunGuarded([&] {
            auto doc = std::make_unique<pugi::xml_document>();
            pugi::xml_node root = doc->append_child("ReportData");
            root.append_attribute("DataSetCode") = dataset_code.c_str();
            pugi::xml_node vars_node = root.append_child("Vars");
            // Both lists are joined with CRLF and become Var elements in the order ReadLines
            // yields them, and the statements use the same joined text for their parameters.
            std::string all_vars = vars + "\r\n" + extra_vars;
            for (auto& [name, value] : ReadLines(all_vars)) {
                pugi::xml_node v = vars_node.append_child("Var");
                v.append_attribute("Name") = name.c_str();
                v.append_attribute("Value") = value.c_str();
            }
            Connection& db = ServiceDb(service_->Context());
            // Runs the statements of the data-set code in Seq order, binding each one's parameters
            // from the variables.
            ResultSet sets = db.Select(
                "SELECT Name, SQL FROM Core_PrintDataSets WHERE DataSetCode = :C ORDER BY Seq",
                {{"C", Variant(dataset_code)}});
            for (const auto& row : sets.rows) {
                std::string name = row[0].AsText();
                // The first failing statement stops loading with an error. data_ and data_code_
                // keep their previous values, because they are assigned only after every set has
                // loaded.
                try {
                    AddDataSet(root, name,
                               db.Select(row[1].AsText(), Arguments(row[1].AsText(), all_vars)));
                } catch (const std::exception& e) {
                    return SetLastError("加载报表数据集[" + dataset_code + "." + name +
                                        "]失败: " + e.what());
                }
            }
            data_code_ = dataset_code;
            data_ = std::move(doc);
            result = 1;
        });
    }

    Status Preview(int32_t report_no, int32_t flag, int32_t& result) override {
        return Job("Preview", report_no, flag, 0, result);
    }
    Status Print(int32_t report_no, int32_t flag1, int32_t flag2, int32_t& result) override {
        return Job("Print", report_no, flag1, flag2, result);
    }
    Status Design(int32_t report_no, int32_t& result) override {
        return Job("Design", report_no, 0, 0, result);
    }

private:
    // The statement's ":name" parameters from the variables (a missing one is null).
    static NamedValues Arguments(const std::string& sql, const std::string& vars) {
        NamedValues values;
        for (const std::string& name : ParseParamNames(sql))
            values.emplace_back(name,
                                HasLine(vars, name) ? Variant(LineValue(vars, name)) : Variant());
        return values;
    }

    // Column names become attribute names, and null values are left out of their row.
    static void AddDataSet(pugi::xml_node root, const std::string& name, const ResultSet& rows) {
        pugi::xml_node set = root.append_child("DataSet");
        set.append_attribute("Name") = name.c_str();
        for (const auto& row : rows.rows) {
            pugi::xml_node item = set.append_child("Row");
            for (size_t i = 0; i < rows.columns.size(); ++i)
                if (!row[i].IsNull())
                    item.append_attribute(rows.columns[i].name.c_str()) = row[i].AsText().c_str();
        }
    }

    // Preview passes 0 as flag2, and Design passes 0 for both flags.
    Status Job(const char* kind, int32_t report_no, int32_t flag1, int32_t flag2, int32_t& result) {
        result = 0;
        return RunGuarded([&] {
            HostContext& ctx = service_->Context();
            ResultSet format = ServiceDb(ctx).Select(
                "SELECT DataSetCode, Name FROM Core_ReportFormats WHERE ID = :I",
                {{"I", Variant(report_no)}});
            // An unknown format sets the error, and nothing is written or recorded.
            if (format.rows.empty())
                return SetLastError("报表格式[" + std::to_string(report_no) + "]不存在.");
            // Snapshots the current state; File is filled in once the data is written.
            PrintJob job{kind, report_no, flag1, flag2, enabled_print_, data_code_, vars_, {}};
            job.File = WriteData(ctx, job, format.rows[0][1].AsText());
            HostLogWrite(
                ctx, 0, "Qm.Print", kind,
                format.rows[0][1].AsText() + " [" + std::to_string(report_no) + "] " + job.File);
            service_->Record(std::move(job));
            result = 1;
        });
    }

    // The report data of a job as a file of the work folder.
    std::string WriteData(HostContext& ctx, const PrintJob& job, const std::string& format_name) {
        std::filesystem::path folder(ctx.Paths.WorkFolder);
        std::filesystem::create_directories(folder);
        // The number comes from the jobs the service has recorded, shared by all its objects. With
        // two jobs recorded and report 5 the file is Report_3_5.xml. A job that throws after
        // writing is not recorded, so the next job reuses that name.
        std::string file = (folder / ("Report_" + std::to_string(service_->Jobs().size() + 1) +
                                      "_" + std::to_string(job.ReportNo) + ".xml"))
                               .string();
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Report");
        root.append_attribute("Kind") = job.Kind.c_str();
        root.append_attribute("ReportNo") = job.ReportNo;
        root.append_attribute("Format") = format_name.c_str();
        root.append_attribute("Flag1") = job.Flag1;
        root.append_attribute("Flag2") = job.Flag2;
        root.append_attribute("EnabledPrint") = job.EnabledPrint ? 1 : 0;
        pugi::xml_node vars = root.append_child("SetVars");
        for (auto& [name, value] : ReadLines(job.Vars)) {
            pugi::xml_node v = vars.append_child("Var");
            v.append_attribute("Name") = name.c_str();
            v.append_attribute("Value") = value.c_str();
        }
        // Copies the loaded ReportData element. Without LoadData the file holds only the job's
        // settings and variables.
        if (data_) root.append_copy(data_->document_element());
        // A write failure throws, so the job is neither logged nor recorded.
        if (!doc.save_file(file.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
            throw Error("报表数据写入失败: " + file);
        return file;
    }

    std::shared_ptr<PrintService> service_;
    std::string vars_;
    bool enabled_print_ = true;
    std::string data_code_;
    std::unique_ptr<pugi::xml_document> data_;
};

}  // namespace

HostContext& PrintService::Context() {
    std::shared_ptr<HostContext> context = context_.lock();
    if (!context) throw Error("宿主已关闭.");
    return *context;
}

// Each call makes a new object with its own state over the shared service.
ComPtr<IQMPrint2> PrintService::MakePrintObject() {
    return MakeRef<PrintObject>(shared_from_this());
}

}  // namespace qm::host
