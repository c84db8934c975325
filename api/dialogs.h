#pragma once
// Host objects that show dialogs over the module's data or answer questions about the user:
// the lookup window, the find dialog, the grid-layout service, the business-password check and
// the privilege service. The module asks for them by object name (the interface's name).

#include <cstdint>
#include <string>

#include "api/dataset.h"
#include "api/params.h"
#include "api/xml.h"

namespace qm {

// "IQMDataPicker": lists the rows of a host script and answers the row the user chose.
class IQMDataPicker : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{5CA7547A-F538-4AF4-9D29-8291DA4905CD}");

    // Numbered properties: 2, 4 title, 6 current value, 7, 8 key field.
    virtual Status SetProperty(int32_t number, const std::string& text) = 0;
    // Arguments of the script's format directives.
    virtual Status GetScriptArgs(ComPtr<IQMParams>& args) = 0;
    virtual Status GetExtraArgs(ComPtr<IQMParams>& args) = 0;
    // Shows the lookup window placed by `window`; `chosen` true when the user picked a row.
    virtual Status Execute(Handle window, int32_t script_no, int32_t mode,
                           const std::string& search_text, bool& chosen) = 0;
    // The chosen row.
    virtual Status GetResult(ComPtr<IQMDataSet>& row) = 0;
};

// "IQMFindDialog": searches a dataset itself, or asks an IQMFindEvent to search a grid.
class IQMFindDialog : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{DFC2802A-9FCB-4579-A743-7BA19DD70F67}");

    // Null clears the handler.
    virtual Status SetFindEvent(IQMFindEvent* handler) = 0;
    // Opens the dialog over `dataset`, or over the installed handler when `dataset` is null.
    virtual Status Execute(IQMDataSet* dataset, const std::string& title) = 0;
};

// "IQMGridConfig": keeps one layout document per module, window class and grid.
class IQMGridConfig : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{7AD88CCC-07FA-4381-BD8B-8D091BA3D99E}");

    virtual Status SetModule(const std::string& module_name) = 0;
    virtual Status SetFormClass(const std::string& class_name) = 0;
    virtual Status SetGrid(const std::string& grid_name) = 0;
    // The stored layout's root element, none when nothing is stored.
    virtual Status GetLayout(ComPtr<IQMXMLNode>& root) = 0;
    // Shows the layout dialog over `xml`; `accepted` true when the user stored a layout.
    virtual Status ShowDialog(Handle parent, const std::string& xml, bool& accepted) = 0;
    virtual Status DeleteLayout() = 0;
};

// "IQMCheckUser": verifies a business password.
class IQMCheckUser : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{A9DA9265-21DA-49A1-A8BD-F9A892C1BE0D}");

    virtual Status CheckPassword(const std::string& text, bool flag, bool& ok) = 0;
};

// "IQMPrivileges": the user's rights to programs and named actions.
class IQMPrivileges : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{FBC248C5-CFCA-4497-9E1C-BD2EE4A2E824}");

    virtual Status HasProgram(int32_t program_no, const std::string& module_name, int32_t extra,
                              bool& allowed) = 0;
    // Whether the host knows a right of that name.
    virtual Status RightExists(const std::string& name, bool& exists) = 0;
    virtual Status HasRight(const std::string& name, bool& allowed) = 0;
};

}  // namespace qm
