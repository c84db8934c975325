#pragma once
// Window tests of the module's foundation: a test driver (scripted platform, virtual clock),
// the reference host's objects attached to the module's wrapper, the resource object, and a
// stand-in for the package's list of open windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/TQmApplication.h"
#include "frame/module_scope.h"
#include "platform/toolkit/test_driver.h"
#include "tests/frame/host_fixture.h"
#include "ui/TQmForm.h"
#include "ui/open_form_registry.h"

namespace qm::testing {

// Records what windows ask of the package.
class RecordingRegistry : public IOpenFormRegistry {
public:
    void RemoveOpenForm(TQmForm* form) override { removed.push_back(form); }
    void ApplyInputMethod(TQmForm& form) override { ime_applied.push_back(form.ClassName()); }

    std::vector<TQmForm*> removed;
    std::vector<std::string> ime_applied;
};

class UiTest : public ::testing::Test {
protected:
    UiTest();
    ~UiTest() override;

    // A valid icon file of one image.
    static std::string IconBytes();
    void AddIcon(const std::string& name, std::string bytes = IconBytes());
    // Entries of the host log with that action, as "level|module|source|text".
    std::vector<std::string> Log(const std::string& action) const { return host.LogWith(action); }

    ui::TestDriver ui;
    FakeHost host;
    RecordingRegistry registry;
    // The module's state over the host, with the resources made; reset when the test ends.
    ModuleScope scope;
};

}  // namespace qm::testing
