// The insurance adapter: when it asks the component at all, what it makes of the replies, and
// what it keeps of a failure.

#include <gtest/gtest.h>

#include <fstream>

#include "host/services/host_object.h"
#include "insurance/TQMSIAdapter.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"
#include "tests/data/services_fixture.h"

namespace qm {
namespace {

using testing::ServicesHost;

// A component that answers every request with the same result, text and message.
class ScriptedComponent : public host::HostComponent {
public:
    // The message is set once here, so every request sees the same last error whatever the result.
    ScriptedComponent(int32_t result, std::string reply, std::string error)
        : HostComponent("Qm.Insurance"), result_(result), reply_(std::move(reply)) {
        SetLastError(std::move(error));
    }
    // Both request numbers are ignored and the call itself always succeeds, so only the result
    // code tells success from failure.
    Status Execute(int32_t, int32_t, std::string& text, int32_t& result) override {
        text = reply_;
        result = result_;
        return kOk;
    }

private:
    int32_t result_;
    std::string reply_;
};

// The component's library in the program folder and the simulated centre connected.
void InstallLibrary(ServicesHost& host) {
    // Only the file's presence under kSILibraryFile counts, not what it holds; together with
    // Connected = 1 it lets the adapter ask at all.
    std::ofstream(host.folder / kSILibraryFile) << "x";
    host.db->Execute("UPDATE Centre_Settings SET Connected = 1");
}

void Script(ServicesHost& host, int32_t result, std::string reply, std::string error = {}) {
    // The lambda captures by value so it outlives the call; every creation of "Qm.Insurance"
    // builds a new scripted component, ignoring both factory arguments.
    host.ctx->Components["Qm.Insurance"] = [=](int32_t, const std::string&) {
        return ComPtr<IInterface>(MakeRef<ScriptedComponent>(result, reply, error));
    };
}

TEST(InsuranceAdapter, WithoutTheLibraryNothingIsAsked) {
    ServicesHost host;
    host.db->Execute("UPDATE Centre_Settings SET Connected = 1");
    TQMSIAdapter adapter;
    EXPECT_EQ(adapter.InsuranceCount(), 0);
    EXPECT_EQ(adapter.ReadSettings(1), nullptr);
    // With the library missing, the simulated service records no request at all.
    EXPECT_TRUE(host.services->Insurance->Requests().empty());
}

TEST(InsuranceAdapter, CountIsReadFromTheReplyOrIsZero) {
    ServicesHost host;
    InstallLibrary(host);
    TQMSIAdapter adapter;
    // Before any Script call, the host's own component answers through the simulated centre.
    EXPECT_EQ(adapter.InsuranceCount(), 1);  // the simulated centre

    struct Case {
        int32_t result;
        const char* reply;
        int32_t count;
    } cases[] = {{1, "<ROOT><COUNT>2</COUNT></ROOT>", 2},
                 {1, "<ROOT><NUMBER>2</NUMBER></ROOT>", 0},
                 {1, "<ROOT><COUNT>two</COUNT></ROOT>", 0},
                 {1, "<ROOT><COUNT>2", 0},
                 {1, "", 0},
                 {3, "<ROOT><COUNT>2</COUNT></ROOT>", 2}};
    // The count is read only from a well-formed COUNT holding an integer; a result of 3 still
    // yields its COUNT and is the only result whose message ErrorText keeps.
    for (const Case& c : cases) {
        Script(host, c.result, c.reply, "接口未配置");
        EXPECT_EQ(adapter.InsuranceCount(), c.count) << c.reply;
        EXPECT_EQ(adapter.ErrorText(), c.result == 3 ? "接口未配置" : "") << c.reply;
    }
    host.ctx->Components.erase("Qm.Insurance");
    // With no factory left the count is simply 0, whereas Call throws in the same situation.
    EXPECT_EQ(adapter.InsuranceCount(), 0);
}

TEST(InsuranceAdapter, ADisconnectedCentreOffersNoInsurance) {
    ServicesHost host;
    InstallLibrary(host);
    host.db->Execute("UPDATE Centre_Settings SET Connected = 0");
    TQMSIAdapter adapter;
    EXPECT_EQ(adapter.InsuranceCount(), 0);
    std::string text;
    // InsuranceCount answers 0 quietly, but Call on a disconnected centre throws Error.
    EXPECT_THROW(adapter.Call(kSIReadPerson, 1, text), Error);
}

TEST(InsuranceAdapter, CallKeepsTheMessageOfAFailureUntilASuccess) {
    ServicesHost host;
    InstallLibrary(host);
    TQMSIAdapter adapter;
    std::string text;
    Script(host, 3, "", "参保人员状态异常");
    EXPECT_EQ(adapter.Call(kSIReadPerson, 1, text), 3);
    EXPECT_EQ(adapter.ErrorText(), "参保人员状态异常");
    Script(host, 2, "", "ignored");
    EXPECT_EQ(adapter.Call(kSIReadPerson, 1, text), 2);
    EXPECT_EQ(adapter.ErrorText(), "");  // cleared by the connection

    Script(host, 1, std::string(kSIMaxReplyBytes + 1, 'x'));
    // A reply one byte over kSIMaxReplyBytes throws, and text stays empty.
    EXPECT_THROW(adapter.Call(kSIReadPerson, 1, text), Error);
    EXPECT_TRUE(text.empty());

    host.ctx->Components.erase("Qm.Insurance");
    try {
        adapter.Call(kSIReadPerson, 1, text);
        ADD_FAILURE();
    } catch (const Error& e) {
        // The message names the component that could not be started.
        EXPECT_STREQ(e.what(), "启动组件Qm.Insurance失败！");
    }
}

TEST(InsuranceAdapter, SettingsStructureIsFetchedOnceAndLookedUpWithDefaults) {
    ServicesHost host;
    InstallLibrary(host);
    int structure_runs = 0;
    // Counts the statements that load the settings structure, those containing "From IAJ1".
    host.db->SetOnWillExecute([&](const std::string& sql) {
        if (sql.find("From IAJ1") != std::string::npos) ++structure_runs;
    });
    TQMSIAdapter adapter;
    TIAJ1Reader* first = adapter.ReadSettings(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LookupDef("住院登记", "医保入院登记失败是否转自费", "否"), "是");
    TIAJ1Reader* again = adapter.ReadSettings(1);
    // The second call hands back the same reader, now answering institution 1's values, so a
    // pointer kept from an earlier call sees the later data.
    ASSERT_EQ(again, first);
    EXPECT_EQ(structure_runs, 1);
    EXPECT_EQ(again->LookupDef("住院登记", "医保入院登记失败是否转自费", "是"), "否");
    EXPECT_EQ(again->LookupDef("住院登记", "没有的项目", "否"), "否");
    // A missing item falls back to the given default; Lookup answers the stored value.
    EXPECT_EQ(again->Lookup("住院登记", "住院起付线"), "800");
    host.db->SetOnWillExecute({});

    // An institution the centre does not know answers 3: no dictionary, the reason kept.
    EXPECT_EQ(adapter.ReadSettings(99), nullptr);
    EXPECT_NE(adapter.ErrorText().find("99"), std::string::npos);
    Script(host, 1, "<Root><IAJ1><Ie IAJ03=\"住院登记\"");
    // A reply cut off inside an element yields no reader.
    EXPECT_EQ(adapter.ReadSettings(1), nullptr);
}

TEST(InsuranceAdapter, DefaultInstitutionIsTheSmallestPositiveRowNumber) {
    struct Case {
        std::vector<std::pair<int, int>> rows;  // IAA01, ROWNR
        int32_t expected;
    } cases[] = {{{{1, 2}, {2, 1}, {3, 3}}, 2}, {{{1, 0}, {2, 1}}, 0}, {{{1, -1}}, 0}, {{}, 0}};
    for (const Case& c : cases) {
        MemTable list;
        list.AddField("IAA01", FieldType::Integer);
        list.AddField("ROWNR", FieldType::Integer);
        list.CreateTable();
        for (auto [id, order] : c.rows) {
            list.Append();
            list.FieldByName("IAA01").SetAsInteger(id);
            list.FieldByName("ROWNR").SetAsInteger(order);
            list.Post();
        }
        EXPECT_EQ(TQMSIAdapter::DefaultInstitution(&list), c.expected);
    }
    // A null list is accepted and also answers 0.
    EXPECT_EQ(TQMSIAdapter::DefaultInstitution(nullptr), 0);
}

}  // namespace
}  // namespace qm
