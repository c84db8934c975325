#pragma once
// The host application object as the module sees it, and the factories it hands out.

#include <cstdint>
#include <string>

#include "api/extension.h"
#include "api/records.h"

namespace qm {

// Creates host objects ("IQMDataPicker", "IQMPrivileges" ...) or the objects of a named
// component ("Qm.Print", "QM.Rate" ...).
class IQMFactory : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{D550CB4C-D8BB-4619-A7CA-F200C5610A73}");

    // Puts a new object into `object`; `result` is the factory's own answer (1 created).
    virtual Status CreateInstance(ComPtr<IInterface>& object, int32_t flags,
                                  const std::string& object_name, int32_t& result) = 0;
};

// Host option that masks the text typed into the input box.
inline constexpr int32_t kOptionMaskedInput = 16;

// Status-hint modes of IQmApplication::SetStatusHint.
inline constexpr int32_t kHintShow = 1;
inline constexpr int32_t kHintHide = 2;
inline constexpr int32_t kHintConnectionLost = 4;

class IQmApplication : public IQMInterface {
public:
    using Base = IQMInterface;
    static constexpr Guid kIid = Guid::FromText("{D22F1CD6-D74E-4E16-BE8E-F952FA13A856}");

    virtual Status GetSystemInfo(IQmSystemInfo& info) = 0;
    virtual Status GetConfigInfo(IQmConfigInfo& info) = 0;
    virtual Status GetUserInfo(IQmUserInfo& info) = 0;
    virtual Status GetPathInfo(IQmPathInfo& info) = 0;
    virtual Status GetFontInfo(IQMFontInfo& info) = 0;
    virtual Status SetOption(int32_t option, int32_t value) = 0;
    // The factory of a named component; none (and the reason in `error`) when it is unknown.
    virtual Status GetComponentFactory(const std::string& name, std::string& error,
                                       ComPtr<IQMFactory>& factory) = 0;
    // The factory of a host object by name; none (and the reason in `error`) when unknown.
    virtual Status GetObjectFactory(const std::string& name, std::string& error,
                                    ComPtr<IQMFactory>& factory) = 0;
    // The host library (to be seen as IQMLibrary2); flags 0.
    virtual Status GetLibrary(int32_t flags, ComPtr<IInterface>& library, std::string& error) = 0;
    virtual Status NotifyForm(const IQMFormInfo& info) = 0;
    // Status hint: kHintShow with a text, kHintHide, kHintConnectionLost. Window 0.
    virtual Status SetStatusHint(Handle window, const std::string& text, int32_t mode) = 0;
    // Shows a message box and answers the button pressed (kIdOk, kIdYes ...).
    virtual Status ShowMessage(const IQMMsgInfo& info, int32_t& button) = 0;
    // Asks the user for a text; `accepted` false when the user cancelled (value unchanged).
    virtual Status InputBox(const std::string& caption, const std::string& prompt,
                            std::string& value, bool& accepted) = 0;
};

}  // namespace qm
