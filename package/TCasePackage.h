#pragma once
// The module's command package: the extension object the host drives. It keeps the commands
// registered with their window classes, opens the window of a command (re-activating one of
// the same class that is still open), answers the host's menu and open-window descriptions,
// refreshes settings, and at release frees the windows still open and detaches the database.
// There is one instance (CasePackage()); the host's reference is the only one it counts.

#include <cstdint>
#include <string>
#include <vector>

#include "api/xml.h"
#include "frame/TQMExtentionAdapter.h"
#include "ui/form_class.h"
#include "ui/open_form_registry.h"

namespace qm {

// The command number that marks a menu separator.
inline constexpr uint16_t kSeparatorCmd = 65535;

// One registered command, in registration order.
struct TDllRegFormClass {
    uint16_t Cmd = 0;
    const qm::FormClass* FormClass = nullptr;  // none for a separator
    std::string Caption;                       // the host menu's caption
    bool InMenu = false;                       // listed in the menu description
    std::string MenuText;                      // text content of the menu item
    int32_t Tag = 0;                           // free value (SetCommandTag)
};

class TCasePackage : public TQMExtentionAdapter, public IOpenFormRegistry {
public:
    // Becomes CasePackage() and the windows' open-form registry.
    explicit TCasePackage(TQmApplication& app);
    ~TCasePackage() override;

    // --- Overrides of the adapter ---

    // Version 2.8; the database connection from the host; the generic part; the data module's
    // format settings.
    void Initialize() override;
    // Logs the end, frees the registrations and every open window (telling the host), logs the
    // windows still alive, detaches the database connection, then the generic part.
    void Finalize() override;
    // Kind 0 or below: steps 1 to 3; a positive kind: that step only (1 fonts, 2 editor
    // buttons, 9 input method, 10 reconnect). Result 0 without a host, else 1.
    void ApplySettings(int32_t& result, int32_t kind) override;
    // The `FormList` of the registrations (Result 1); Result 0 and empty text with none.
    void GetMenuXML(int32_t& result, std::string& text) override;
    // The `FormList` of the open windows (Result 1); Result 0 and empty text with none.
    void GetOpenFormsXML(int32_t& result, std::string& text) override;
    // Opens the command's window, or re-activates the open window of its class with the new
    // program number and parameter (Result 1). An unknown command: Result 3 and
    // "命令(<Cmd>)不存在或没有注册窗口". A window that fails to open is destroyed: Result 3 and
    // its message.
    void ExecuteCommand(int32_t& result, int32_t command, int32_t param,
                        std::string& text) override;

    // --- Operations of the package, in slot order ---

    // 0 goes on with the command; anything else ends it with that result. This module: 0.
    virtual int32_t BeforeExecute(int32_t command, int32_t param, std::string& text);
    // The first open window whose class name equals `class_name` exactly; nullptr when none.
    virtual TQmForm* FindOpenForm(const std::string& class_name);
    // The class registered for the command; nullptr when none.
    virtual const FormClass* GetFormClass(int32_t command);
    // Adds to the menu document before it is written out; empty.
    virtual void ExtendMenu(IQMXMLDocument& document, IQMXMLNode& root);
    // Appends a registration (Tag 0); ignored while the package is not initialised.
    virtual void RegisterForm(uint16_t command, const FormClass* form_class,
                              const std::string& caption, bool in_menu,
                              const std::string& menu_text);
    // Sets the Tag of the command's registration, when there is one.
    virtual void SetCommandTag(int32_t command, int32_t tag);
    // Removes the window from the open windows when it is there.
    void RemoveOpenForm(TQmForm* form) override;
    // Adds the window to the open windows unless it is there already.
    virtual void AddOpenForm(TQmForm* form);

    // --- Further operations ---

    // The last registration of the command; nullptr when none.
    const TDllRegFormClass* FindRegistration(int32_t command) const;
    // Shows a window opened by a command: dialogs, windows with alpha-blend value 99 and
    // show mode 1 modally (Result 2; 1 and the window's result text after OK; destroyed
    // afterwards), the others modeless and maximised (Result 1).
    int32_t ShowCommandForm(TQmForm& form, int32_t show_mode, std::string& text);
    // The host's input method for every component of the window that takes one.
    void ApplyInputMethod(TQmForm& form) override;

    const std::vector<TDllRegFormClass>& Registrations() const { return registrations_; }
    const std::vector<TQmForm*>& OpenForms() const { return open_forms_; }

protected:
    // A modal window of the application is showing.
    bool ModalWindowShowing() override;

private:
    void ApplyFonts();
    void ApplyInputMethodToAll();
    void Reconnect();

    std::vector<TDllRegFormClass> registrations_;
    std::vector<TQmForm*> open_forms_;
};

// The package while it exists, else nullptr. Holds no reference.
TCasePackage* CasePackage();

}  // namespace qm
