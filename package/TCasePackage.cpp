/*
 * Runs the library's side of the host extension protocol. Commands map to registered window
 * classes; each command's window is created at most once per class and kept on an open list, and
 * the host is answered in XML describing the menu and the open windows. On construction the
 * package makes itself the global instance and the open-form registry, and on destruction it
 * clears each only while it is still the registered one. Initialize and Finalize bracket the
 * database connection and all windows, and Finalize closes the windows newest first. Settings
 * changes from the host arrive as numbered steps for fonts, button style, input methods or the
 * connection.
 */
#include "package/TCasePackage.h"

#include <algorithm>
#include <sstream>

#include "data/TCoreDM.h"
#include "platform/text/error.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid_column.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TDForm.h"
#include "ui/TQmForm.h"

namespace qm {
namespace {

// Set by the most recently constructed package; CasePackage() answers nullptr once that package is
// destroyed.
TCasePackage* g_package = nullptr;

// Whether the window still belongs to the application (it may have freed itself).
bool StillExists(const ui::Form* form) {
    // Lets callers delete a window only while it is still listed. Without an application, no
    // window counts as alive.
    if (!ui::Application::Exists()) return false;
    const auto& forms = ui::App().Forms();
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

std::string VersionAttribute(double version) {
    std::ostringstream out;
    // Default stream formatting, so a version of 2.8 is written as "2.8".
    out << version;
    return out.str();
}

void Check(Status status, IInterface* source) { CheckHostCall(status, source); }

ComPtr<IQMXMLNode> AppendItem(IQMXMLDocument& doc, IQMXMLNode& root) {
    ComPtr<IQMXMLNode> item;
    Check(root.AppendChild("Item", item), &doc);
    return item;
}

void SetAttribute(IQMXMLDocument& doc, IQMXMLNode& node, const std::string& name,
                  const std::string& value) {
    Check(node.SetAttribute(name, value), &doc);
}

}  // namespace

TCasePackage* CasePackage() { return g_package; }

TCasePackage::TCasePackage(TQmApplication& app) : TQMExtentionAdapter(app) {
    g_package = this;
    SetOpenFormRegistry(this);
}

TCasePackage::~TCasePackage() {
    if (g_package == this) g_package = nullptr;
    if (OpenFormRegistry() == this) SetOpenFormRegistry(nullptr);
}

// --- Overrides of the adapter ---

void TCasePackage::Initialize() {
    SetVersion(2.8);
    registrations_.clear();
    open_forms_.clear();
    // Without a host, no database connection is configured or formatted, before or after the base
    // initialization.
    if (App().HasHost()) CoreDM().ConfigureConnection();
    TQMExtentionAdapter::Initialize();
    if (App().HasHost()) CoreDM().ApplyFormatSettings();
}

void TCasePackage::Finalize() {
    App().WriteLog(2, "Dll 接口", "Terminated", "准备终止DLL接口");
    registrations_.clear();
    // Last opened first; each window is taken off the list before it goes, so its destructor
    // finds nothing left to remove.
    while (!open_forms_.empty()) {
        TQmForm* form = open_forms_.back();
        open_forms_.pop_back();
        try {
            // Each step is caught on its own, so a failing notification or destructor does not
            // stop the remaining windows from closing.
            App().NotifyFormState(kFormClosed, static_cast<Handle>(form->Handle()));
        } catch (...) {
        }
        try {
            if (StillExists(form)) delete form;
        } catch (...) {
        }
    }
    std::string alive;
    // Lists the base-form windows that are still alive after the open list has been cleared, and
    // logs them.
    if (ui::Application::Exists()) {
        for (ui::Form* f : ui::App().Forms())
            if (dynamic_cast<TQmBaseForm*>(f)) alive += f->ClassName() + "\r\n";
    }
    App().WriteLog(0, "RozaDize核心接口", "释放接口", "未释放的窗口：" + alive);
    if (CoreDMExists()) CoreDM().DetachConnection();
    TQMExtentionAdapter::Finalize();
}

void TCasePackage::ApplySettings(int32_t& result, int32_t kind) {
    if (!App().HasHost()) {
        result = kExecNothing;
        return;
    }
    // Steps 1, 2, 9 and 10 do work. Any other step does nothing, and the call still reports done.
    auto run = [&](int32_t step) {
        switch (step) {
            case 1:
                ApplyFonts();
                break;
            case 2:
                CoreDM().ApplyButtonStyle(App().GetConfigInfo().StyleIndex);
                break;
            case 9:
                ApplyInputMethodToAll();
                break;
            case 10:
                Reconnect();
                break;
            default:
                break;  // 3: nothing
        }
    };
    // A kind of 0 or below runs the default steps 1, 2 and 3. For example, kind 9 alone reapplies
    // the input method to the open windows.
    if (kind <= 0) {
        for (int32_t step : {1, 2, 3}) run(step);
    } else {
        run(kind);
    }
    result = kExecDone;
}

void TCasePackage::GetMenuXML(int32_t& result, std::string& text) {
    text.clear();
    if (registrations_.empty()) {
        result = kExecNothing;
        return;
    }
    ComPtr<IQMXMLDocument> doc = App().NewXMLDocument();
    ComPtr<IQMXMLNode> root;
    Check(doc->CreateRoot("FormList", root), doc.Get());
    SetAttribute(*doc, *root, "Ver", VersionAttribute(Version()));
    SetAttribute(*doc, *root, "Cmd", App().ModuleFileName());
    for (const TDllRegFormClass& reg : registrations_) {
        // Separators are listed even when not marked for the menu; other entries appear only with
        // InMenu set.
        if (!reg.InMenu && reg.Cmd != kSeparatorCmd) continue;
        ComPtr<IQMXMLNode> item = AppendItem(*doc, *root);
        SetAttribute(*doc, *item, "ID", std::to_string(reg.Cmd));
        SetAttribute(*doc, *item, "FormClass",
                     reg.FormClass ? reg.FormClass->ClassName : "Separator");
        SetAttribute(*doc, *item, "Caption", reg.Caption);
        Check(item->SetText(reg.MenuText), doc.Get());
    }
    ExtendMenu(*doc, *root);
    Check(doc->GetXML(text), doc.Get());
    result = kExecDone;
}

void TCasePackage::GetOpenFormsXML(int32_t& result, std::string& text) {
    text.clear();
    if (open_forms_.empty()) {
        result = kExecNothing;
        return;
    }
    ComPtr<IQMXMLDocument> doc = App().NewXMLDocument();
    ComPtr<IQMXMLNode> root;
    Check(doc->CreateRoot("FormList", root), doc.Get());
    // The ID is the window's position in the open list at this moment, so it shifts as earlier
    // windows close.
    for (size_t i = 0; i < open_forms_.size(); ++i) {
        TQmForm* form = open_forms_[i];
        if (!form) continue;
        ComPtr<IQMXMLNode> item = AppendItem(*doc, *root);
        SetAttribute(*doc, *item, "ID", std::to_string(i));
        SetAttribute(*doc, *item, "FormClass", form->ClassName());
        SetAttribute(*doc, *item, "Caption", form->Caption());
        SetAttribute(*doc, *item, "Visible", form->Visible() ? "True" : "False");
        SetAttribute(*doc, *item, "Handle", std::to_string(form->Handle()));
    }
    Check(doc->GetXML(text), doc.Get());
    result = kExecDone;
}

void TCasePackage::ExecuteCommand(int32_t& result, int32_t command, int32_t param,
                                  std::string& text) {
    result = BeforeExecute(command, param, text);
    // Any non-zero answer from BeforeExecute ends the command with that result; the base version
    // always answers 0.
    if (result != 0) return;
    const FormClass* form_class = GetFormClass(command);
    if (!form_class) {
        SetLastError("命令(" + std::to_string(command) + ")不存在或没有注册窗口");
        result = kExecFailed;
        return;
    }
    // When a window of the command's class is already open, it is reused rather than opened a
    // second time. A posted message tells it to show, and it receives the new program number and
    // parameter.
    if (TQmForm* open = FindOpenForm(form_class->ClassName)) {
        result = kExecDone;
        ui::App().PostMessage(open, ui::Message{ui::msgs::SysCommand, kSysCmdShowWindow, 0});
        open->SetProgramNo(command);
        open->SetCommandParam(text);
        return;
    }
    TQmForm* form = nullptr;
    try {
        // The library's application object owns the windows of commands.
        form = &form_class->Make(&ui::App());
        form->SetProgramNo(command);
        form->SetCommandParam(text);
        AddOpenForm(form);
        result = ShowCommandForm(*form, param, text);
    } catch (const std::exception& e) {
        // The silent abort too: the host must not read an earlier command's message.
        SetLastError(e.what());
        // A window that has already freed itself is not deleted a second time.
        if (StillExists(form)) delete form;
        result = kExecFailed;
    }
}

// --- Operations of the package ---

int32_t TCasePackage::BeforeExecute(int32_t, int32_t, std::string&) { return 0; }

TQmForm* TCasePackage::FindOpenForm(const std::string& class_name) {
    for (TQmForm* form : open_forms_)
        if (form && form->ClassName() == class_name) return form;
    return nullptr;
}

const FormClass* TCasePackage::GetFormClass(int32_t command) {
    const TDllRegFormClass* reg = FindRegistration(command);
    return reg ? reg->FormClass : nullptr;
}

void TCasePackage::ExtendMenu(IQMXMLDocument&, IQMXMLNode&) {}

void TCasePackage::RegisterForm(uint16_t command, const FormClass* form_class,
                                const std::string& caption, bool in_menu,
                                const std::string& menu_text) {
    // Registrations made before initialization are ignored, and duplicates are kept. Lookups scan
    // from the end, so the latest registration of a command wins.
    if (!Initialized()) return;
    registrations_.push_back(TDllRegFormClass{command, form_class, caption, in_menu, menu_text, 0});
}

void TCasePackage::SetCommandTag(int32_t command, int32_t tag) {
    // Tags the latest registration of the command, the same one FindRegistration returns.
    for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it) {
        if (it->Cmd == command) {
            it->Tag = tag;
            return;
        }
    }
}

void TCasePackage::RemoveOpenForm(TQmForm* form) {
    // Removes every occurrence of the window; an unlisted window is a no-op.
    open_forms_.erase(std::remove(open_forms_.begin(), open_forms_.end(), form), open_forms_.end());
}

void TCasePackage::AddOpenForm(TQmForm* form) {
    // Adding a window that is already listed does nothing, so the list holds each window once.
    if (std::find(open_forms_.begin(), open_forms_.end(), form) == open_forms_.end())
        open_forms_.push_back(form);
}

// --- Further operations ---

const TDllRegFormClass* TCasePackage::FindRegistration(int32_t command) const {
    for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it)
        if (it->Cmd == command) return &*it;
    return nullptr;
}

int32_t TCasePackage::ShowCommandForm(TQmForm& form, int32_t show_mode, std::string& text) {
    // A window is modal when it is a TDForm, its alpha blend value is 99, or the host asked for
    // mode 1. Otherwise it opens maximised and stays open after the call.
    bool modal = dynamic_cast<TDForm*>(&form) || form.AlphaBlendValue() == 99 || show_mode == 1;
    if (!modal) {
        form.SetFormStyle(ui::FormStyle::Normal);
        if (WindowMode() == 1 && !App().GetConfigInfo().ShowBorder)
            form.SetBorderStyle(ui::BorderStyle::None);
        form.SetWindowState(ui::WindowState::Maximized);
        form.Show();
        return kExecDone;
    }
    // Only an OK close copies the window's result text back to the caller. Any other close answers
    // kExecNotHandled and leaves the text as it came.
    int32_t result = kExecNotHandled;
    if (form.ShowModal() == ui::mr::Ok) {
        std::string result_text;
        form.GetResultText(result_text);
        text = result_text;
        result = kExecDone;
    }
    // A modal window is deleted after it closes, unless it has already freed itself.
    if (StillExists(&form)) delete &form;
    return result;
}

void TCasePackage::ApplyInputMethod(TQmForm& form) {
    if (!App().HasHost()) return;
    const std::string ime = App().GetConfigInfo().ImeName;
    // The editors, grid columns and editor rows that take typed text have an input method.
    for (ui::Component* c : form.Components()) {
        ui::EditProperties* properties = nullptr;
        if (auto* editor = dynamic_cast<ui::Editor*>(c))
            properties = &editor->Properties();
        else if (auto* column = dynamic_cast<ui::GridColumn*>(c))
            properties = column->Properties();
        else if (auto* row = dynamic_cast<ui::VerticalGridRow*>(c); row && row->CellCount() > 0)
            properties = &row->Properties();
        // Only properties that accept an input method get the configured name.
        if (properties && properties->HasIme()) properties->SetImeName(ime);
    }
}

bool TCasePackage::ModalWindowShowing() {
    return ui::Application::Exists() && ui::App().TopModal() != nullptr;
}

// --- Settings steps ---

void TCasePackage::ApplyFonts() {
    IQMFontInfo font = App().GetFontInfo();
    // An empty font stands for the system message font.
    CoreDM().ApplyEditFonts(font.UseFont, font.Name, ui::Font{}, font.Style, font.Size);
    for (TQmForm* form : open_forms_) form->ApplyHostFont();
}

void TCasePackage::ApplyInputMethodToAll() {
    for (TQmForm* form : open_forms_) ApplyInputMethod(*form);
}

void TCasePackage::Reconnect() {
    Connection& connection = CoreDM().ADOConnection1();
    connection.Close();
    try {
        connection.Open();
    } catch (...) {
        // The next statement reports the database as lost; the settings refresh goes on.
    }
}

}  // namespace qm
