#pragma once
// A reference host with a small in-memory database and scripted dialogs, for frame tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/TQmApplication.h"
#include "host/services/host_application.h"

namespace qm::testing {

class MemoryDatabase : public host::HostDatabase {
public:
    std::optional<std::string> Script(int32_t no) override;
    std::optional<std::string> ReadParameter(int32_t product, int32_t program, int32_t param,
                                             int32_t scope) override;
    // Refuses parameter number 0 with "参数号无效".
    void SaveParameter(int32_t product, int32_t program, int32_t param, int32_t scope,
                       const std::string& value, const std::string& name,
                       const std::string& description) override;
    int32_t NewTableID(const std::string&, const std::string&, int32_t) override;
    int32_t NextSequenceValue(const std::string&, const std::string&, int32_t) override;
    ComPtr<IQMDataSet> NewQuery() override { return {}; }
    ComPtr<IInterface> Connection(bool) override { return {}; }

    std::map<int32_t, std::string> scripts;
    std::map<std::string, std::string> parameters;  // "product/program/param/scope"
};

class ScriptedDialogs : public host::HostDialogs {
public:
    int32_t MessageBox(const IQMMsgInfo& info) override;
    bool InputBox(const std::string& caption, const std::string& prompt, bool masked,
                  std::string& value) override;

    std::vector<IQMMsgInfo> messages;
    std::vector<bool> input_masked;  // masking seen by each input box
    bool fail_input = false;         // the input box raises
};

// A host context with the database and dialogs above, and the application object over it.
struct FakeHost {
    FakeHost();
    // Entries of the host log with that action, as "level|module|source|text".
    std::vector<std::string> LogWith(const std::string& action) const;

    std::shared_ptr<host::HostContext> ctx;
    std::shared_ptr<MemoryDatabase> db = std::make_shared<MemoryDatabase>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    ComPtr<IQmApplication> app;
};

}  // namespace qm::testing
