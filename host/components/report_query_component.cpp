/*
 * Serves the "QM.System" component's report-query function. RunReport loads a report's SQL and its
 * parameter definitions, then builds one ReportQueryField per parameter the statement names. It
 * may show ReportQueryWindow so the user can edit the values. Finally it rewrites the caller's
 * text as reply lines. The window builds one label and editor per field in LoadDesign, and Values
 * reads the editors back by the same index.
 */
#include "host/components/report_query_component.h"

#include "api/components.h"
#include "host/services/host_object.h"
#include "host/services/service_db.h"
#include "host/windows/host_windows.h"
#include "platform/db/params.h"
#include "platform/text/error.h"
#include "platform/text/hex.h"
#include "platform/text/name_value_lines.h"
#include "platform/text/strings.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"

namespace qm::host {
namespace {

// A caption-only control, so each field gets a label with the toolkit's "TLabel" class and "label"
// kind.
class Label : public ui::Control {
public:
    using Control::Control;
    std::string ClassName() const override { return "TLabel"; }
    std::string Kind() const override { return "label"; }
};

constexpr int kQueryMargin = 12;
constexpr int kRowHeight = 28;
constexpr int kCaptionWidth = 90;

class ReportQueryWindow : public ui::Form {
public:
    ReportQueryWindow(Component* owner, std::string caption, std::vector<ReportQueryField> fields)
        : Form(owner), caption_(std::move(caption)), fields_(std::move(fields)) {}

    std::string ClassName() const override { return "THostReportQuery"; }

    // Relies on LoadDesign having added one editor per field in field order. Before the design is
    // loaded, edits_ is empty and indexing it fails.
    std::vector<ReportQueryField> Values() const {
        std::vector<ReportQueryField> values = fields_;
        for (size_t i = 0; i < values.size(); ++i) values[i].Value = edits_[i]->Text();
        return values;
    }

protected:
    void LoadDesign() override {
        SetName("HostReportQuery");
        SetCaption(caption_);
        SetBorderStyle(ui::BorderStyle::Dialog);
        SetPosition(ui::FormPosition::ScreenCenter);
        // The extra 37 leaves room below the last row for a 12-pixel gap and the 25-pixel button
        // row. With 3 fields: 24 + 84 + 37 = 145, and the buttons' top edge, 145 - 12 - 25 = 108,
        // lies 12 below the rows' end at 96.
        const int height = kQueryMargin * 2 + static_cast<int>(fields_.size()) * kRowHeight + 37;
        SetClientSize(360, height);
        int top = kQueryMargin;
        for (const ReportQueryField& field : fields_) {
            Label& label = Create<Label>("lbl_" + field.Name);
            label.SetParent(this);
            label.SetCaption(field.Caption);
            // Set 3 pixels lower so the 18-high label sits beside the middle of the 21-high
            // editor. The editor fills the rest of the width: 360 - 24 - 90 = 246.
            label.SetBounds(kQueryMargin, top + 3, kCaptionWidth, 18);
            ui::EditorDef def;
            def.name = "edt_" + field.Name;
            def.bounds = ui::Rect::FromSize(kQueryMargin + kCaptionWidth, top,
                                            ClientWidth() - 2 * kQueryMargin - kCaptionWidth, 21);
            ui::TextEdit& edit = ui::AddEditor<ui::TextEdit>(*this, def);
            edit.SetTabStop(true);
            edit.SetEditValue(Variant(field.Value));
            edits_.push_back(&edit);
            top += kRowHeight;
        }
        ui::Button& ok = ui::Button::Add(*this, {.name = "btn_OK",
                                                 .caption = ButtonCaption(ui::mr::Ok),
                                                 .modal_result = ui::mr::Ok,
                                                 .is_default = true});
        ui::Button& cancel = ui::Button::Add(*this, {.name = "btn_Cancel",
                                                     .caption = ButtonCaption(ui::mr::Cancel),
                                                     .modal_result = ui::mr::Cancel,
                                                     .cancel = true});
        // Both buttons are 75 wide and right-aligned, 8 pixels apart: OK starts at 360 - 12 - 158
        // = 190 and Cancel at 273.
        ok.SetBounds(ClientWidth() - kQueryMargin - 158, ClientHeight() - kQueryMargin - 25, 75,
                     25);
        cancel.SetBounds(ClientWidth() - kQueryMargin - 75, ClientHeight() - kQueryMargin - 25, 75,
                         25);
    }

private:
    std::string caption_;
    std::vector<ReportQueryField> fields_;
    std::vector<ui::TextEdit*> edits_;
};

class ReportQueryComponent : public HostComponent {
public:
    explicit ReportQueryComponent(std::shared_ptr<HostContext> context)
        : HostComponent("QM.System"), ctx_(std::move(context)) {}

    Status Execute(int32_t command, int32_t param, std::string& text, int32_t& result) override {
        // Any command other than kSystemRunReport leaves result at 0 and only records the error
        // text.
        result = 0;
        return RunGuarded([&] {
            if (command != kSystemRunReport) {
                SetLastError("组件QM.System不支持功能[" + std::to_string(command) + "].");
                return;
            }
            result = RunReport(param, text);
        });
    }

private:
    int32_t RunReport(int32_t report_id, std::string& text) {
        Connection& db = ServiceDb(*ctx_);
        ResultSet report =
            db.Select("SELECT Caption, SQL, NoDialog FROM Core_ReportQueries WHERE ID = :I",
                      {{"I", Variant(report_id)}});
        if (report.rows.empty()) throw Error("报表查询[" + std::to_string(report_id) + "]不存在.");
        const std::string caption = report.rows[0][0].AsText();
        const std::string sql = report.rows[0][1].AsText();
        const bool no_dialog = report.rows[0][2].AsInteger() != 0;
        ResultSet defined = db.Select(
            "SELECT Name, Caption, DefaultValue FROM Core_ReportQueryParams WHERE ReportID = :I "
            "ORDER BY Seq",
            {{"I", Variant(report_id)}});

        std::vector<ReportQueryField> fields;
        // Fields follow the parameter order found in the SQL. Names match definitions without
        // regard to case, and when two definition rows match, the later one in Seq order wins.
        for (const std::string& name : ParseParamNames(sql)) {
            ReportQueryField field{name, name, {}};
            for (const auto& row : defined.rows) {
                if (!SameText(row[0].AsText(), name)) continue;
                field.Caption = row[1].AsText();
                field.Value = row[2].AsText();
            }
            // A caller's line overrides the default whenever it is present, even with an empty
            // value.
            if (HasLine(text, name)) field.Value = LineValue(text, name);
            fields.push_back(std::move(field));
        }
        // The window is skipped when the statement has no parameters, the report is flagged
        // NoDialog, or the caller's "##NoDialog" line is "1". On cancel, 2 is returned and `text`
        // is left as the caller sent it.
        if (!fields.empty() && !no_dialog && LineValue(text, "##NoDialog") != "1" &&
            !ShowReportQueryWindow(caption, fields))
            return 2;

        // "$SQL" always comes first, followed by one line per field, replacing the caller's text.
        std::vector<std::pair<std::string, std::string>> reply = {{"$SQL", TextToHex(sql)}};
        for (const ReportQueryField& field : fields) reply.emplace_back(field.Name, field.Value);
        text = LinesText(reply);
        return 1;
    }

    std::shared_ptr<HostContext> ctx_;
};

}  // namespace

bool ShowReportQueryWindow(const std::string& caption, std::vector<ReportQueryField>& fields) {
    // The unique_ptr takes ownership of the form, which has no owner component. The caller's
    // fields are replaced only when the user presses OK.
    std::unique_ptr<ReportQueryWindow> window(
        &ui::Form::Make<ReportQueryWindow>(nullptr, caption, fields));
    if (window->ShowModal() != ui::mr::Ok) return false;
    fields = window->Values();
    return true;
}

ComPtr<IQMExtention> MakeReportQueryComponent(std::shared_ptr<HostContext> context) {
    return MakeRef<ReportQueryComponent>(std::move(context));
}

}  // namespace qm::host
