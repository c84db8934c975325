/*
 * Implements the fake host's services for frame tests. The in-memory database answers scripts and
 * parameters from plain maps that tests fill directly. The dialogs record each message and input
 * box instead of showing anything. FakeHost puts both into a default host context and then builds
 * the application object over that context, so tests can read back what was recorded or logged.
 */
#include "tests/frame/host_fixture.h"

#include "platform/text/error.h"

namespace qm::testing {

namespace {
// Joins the four numbers with slashes; for example 100, 104004, 122, 1 gives "100/104004/122/1",
// the same form tests use when they preset parameters.
std::string Key(int32_t product, int32_t program, int32_t param, int32_t scope) {
    return std::to_string(product) + "/" + std::to_string(program) + "/" + std::to_string(param) +
           "/" + std::to_string(scope);
}
}  // namespace

std::optional<std::string> MemoryDatabase::Script(int32_t no) {
    auto it = scripts.find(no);
    if (it == scripts.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> MemoryDatabase::ReadParameter(int32_t product, int32_t program,
                                                         int32_t param, int32_t scope) {
    auto it = parameters.find(Key(product, program, param, scope));
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

void MemoryDatabase::SaveParameter(int32_t product, int32_t program, int32_t param, int32_t scope,
                                   const std::string& value, const std::string&,
                                   const std::string&) {
    // Parameter number 0 is refused before anything is stored, which gives tests a store failure
    // to pass through the wrapper.
    if (param == 0) throw Error("参数号无效");
    parameters[Key(product, program, param, scope)] = value;
}

int32_t MemoryDatabase::NewTableID(const std::string&, const std::string&, int32_t) { return 1; }

int32_t MemoryDatabase::NextSequenceValue(const std::string&, const std::string&, int32_t) {
    return 1;
}

int32_t ScriptedDialogs::MessageBox(const IQMMsgInfo& info) {
    messages.push_back(info);
    return kIdOk;
}

bool ScriptedDialogs::InputBox(const std::string&, const std::string&, bool masked,
                               std::string& value) {
    input_masked.push_back(masked);
    if (fail_input) throw Error("输入框失败");
    // Every input box that does not fail answers "typed", whatever the caption or prompt.
    value = "typed";
    return true;
}

FakeHost::FakeHost() : ctx(host::MakeDefaultContext("/opt/qm")) {
    ctx->Database = db;
    ctx->Dialogs = dialogs;
    app = host::MakeHostApplication(ctx);
}

// Matches the action exactly and flattens each matching entry, so tests can compare whole lines.
std::vector<std::string> FakeHost::LogWith(const std::string& action) const {
    std::vector<std::string> out;
    for (const host::LogEntry& e : ctx->Log->Entries())
        if (e.Action == action)
            out.push_back(std::to_string(e.Level) + "|" + e.Module + "|" + e.Source + "|" + e.Text);
    return out;
}

}  // namespace qm::testing
