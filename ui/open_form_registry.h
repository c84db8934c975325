#pragma once
// What module windows need from the command package without knowing its class: the list of
// windows opened through commands, which every window leaves when it is destroyed, and the
// input-method rule applied to a new window's components. The package installs itself while it
// exists; without it windows do neither.

namespace qm {

class TQmForm;

class IOpenFormRegistry {
public:
    virtual ~IOpenFormRegistry() = default;
    // Removes the window from the list of open windows when it is there.
    virtual void RemoveOpenForm(TQmForm* form) = 0;
    // Gives the window's components the host's input method (called at the window's creation).
    virtual void ApplyInputMethod(TQmForm& form) = 0;
};

// Installs the package's registry (nullptr removes it).
void SetOpenFormRegistry(IOpenFormRegistry* registry);
// The installed registry, or nullptr.
IOpenFormRegistry* OpenFormRegistry();

}  // namespace qm
