/*
 * Checks that interface identities round-trip through their text form, that a reference-counted
 * object answers queries for every interface it implements and lives until its last reference
 * goes, that exceptions thrown inside a guarded call become status codes while their message is
 * kept, and that failure codes raise errors carrying their generic text. The probe class is the
 * extension object shared by the reference-count and guard tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "api/application.h"
#include "api/dataset.h"
#include "api/devices.h"
#include "api/dialogs.h"
#include "api/guard.h"
#include "api/library.h"
#include "api/params.h"
#include "api/print.h"
#include "api/xml.h"

namespace qm {
namespace {

TEST(GuidTest, IdentitiesReadBackAsTheirText) {
    struct Case {
        Guid iid;
        const char* text;
    } cases[] = {
        {IQMInterface::kIid, "{50A2A15F-9AB2-4DCC-BD6E-2D9C1FF5CD1A}"},
        {IQMExtention::kIid, "{B9C815F5-CED8-4530-94DD-5DC48B5384FA}"},
        {IQmApplication::kIid, "{D22F1CD6-D74E-4E16-BE8E-F952FA13A856}"},
        {IQMLibrary2::kIid, "{16A9CB12-DACE-48FC-A7F9-CD091F68D24A}"},
        {IQMLibrary3::kIid, "{05908F70-BED6-4586-BF72-CE88EC0605C9}"},
        {IQMParams::kIid, "{A28E2F34-C749-400E-ADC4-0F7E19279E76}"},
        {IQMField::kIid, "{34C7742C-81E3-46CA-953C-B2D55B547CFC}"},
        {IQMDataSet::kIid, "{A64253A4-4411-42B4-AF83-383008D7895D}"},
        {IQMFindEvent::kIid, "{D083DD4C-FC1A-47CD-ACF9-D639DD25576C}"},
        {IQMDataPicker::kIid, "{5CA7547A-F538-4AF4-9D29-8291DA4905CD}"},
        {IQMCustomerCard::kIid, "{D051FD89-5A14-46A2-8F9A-81520A3F4CDA}"},
    };
    // Each identity is checked in both directions: it formats to the listed text and that text
    // parses back to the same identity.
    for (const Case& c : cases) {
        EXPECT_EQ(c.iid.Text(), c.text);
        EXPECT_EQ(Guid::FromText(c.text), c.iid);
    }
    // Parsing accepts lower-case digits and the form without braces.
    EXPECT_EQ(Guid::FromText("b9c815f5-ced8-4530-94dd-5dc48b5384fa"), IQMExtention::kIid);
    // The rejected inputs are an empty string, one digit short, a character that is not a hex
    // digit, and a wrong separator.
    for (const char* bad :
         {"", "{B9C815F5-CED8-4530-94DD-5DC48B5384F}", "{B9C815F5-CED8-4530-94DD-5DC48B5384FG}",
          "{B9C815F5+CED8-4530-94DD-5DC48B5384FA}"})
        EXPECT_THROW(Guid::FromText(bad), std::invalid_argument) << bad;
}

// A small extension that also offers a second, unrelated interface.
class Probe : public RefObject<IQMExtention, IQMFindEvent> {
public:
    // The probe writes through this pointer on destruction, so the flag it points to must outlive
    // the object.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

    // Each getter uses the comma operator to assign the out parameter and then return kOk.
    Status GetVersion(double& v) override { return v = 2.8, kOk; }
    Status GetName(std::string& n) override { return n = "Probe", kOk; }
    Status GetLastError(std::string& t) override { return t = last_error_, kOk; }
    Status GetModuleHandle(Handle& h) override { return h = 0, kOk; }
    Status GetInitialized(bool& b) override { return b = true, kOk; }
    // The result is set to kExecFailed first, so any throw leaves it at failure. Only a normal
    // return reaches kExecDone. Guarded turns each throw into a status and records its message in
    // last_error_.
    Status Execute(int32_t command, int32_t, std::string&, int32_t& result) override {
        return Guarded(&last_error_, [&] {
            result = kExecFailed;
            if (command == 1) throw Error("命令失败");
            if (command == 2) throw Abort();
            if (command == 3) throw std::out_of_range("index");
            result = kExecDone;
        });
    }
    Status Notify(int32_t, int32_t, const std::string&, int32_t& r) override { return r = 0, kOk; }
    Status Find(const std::string&, bool, bool, bool) override { return kOk; }

private:
    bool* destroyed_;
    std::string last_error_;
};

TEST(RefObjectTest, QueriesAnswerEveryBaseAndReferencesKeepTheObjectAlive) {
    bool destroyed = false;
    {
        // The only reference starts here; the blocks below add and drop references to show which
        // one keeps the object alive.
        ComPtr<IQMExtention> ext = MakeRef<Probe>(&destroyed);
        EXPECT_TRUE(ext.As<IQMInterface>());
        EXPECT_TRUE(ext.As<IQMFindEvent>());
        // The probe does not implement IQMLibrary2, so this query yields an empty pointer.
        EXPECT_FALSE(ext.As<IQMLibrary2>());
        ComPtr<IInterface> base = ext.As<IInterface>();
        ASSERT_TRUE(base);
        // Every route to the object's base identity gives the same pointer.
        EXPECT_EQ(base.Get(), ext.As<IQMFindEvent>().As<IInterface>().Get());

        // The out pointer starts non-null so the next check proves a failed query clears it.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(ext->QueryInterface(IQMDataSet::kIid, &out), kNoInterface);
        EXPECT_EQ(out, nullptr);

        // This becomes the last reference: after the other two are reset the object must survive
        // until this one goes.
        ComPtr<IQMFindEvent> find = ext.As<IQMFindEvent>();
        ext.Reset();
        base.Reset();
        EXPECT_FALSE(destroyed);
        find.Reset();
        EXPECT_TRUE(destroyed);
    }
}

// The cases share one probe and run in order, so the abort case sees the message left by the
// failing case before it.
TEST(GuardTest, ExceptionsBecomeFailureCodesAndKeepTheirMessage) {
    bool destroyed = false;
    ComPtr<IQMExtention> ext = MakeRef<Probe>(&destroyed);
    struct Case {
        int32_t command;
        Status status;
        const char* last_error;
    } cases[] = {
        {0, kOk, ""},
        {1, kFail, "命令失败"},
        {2, kAborted, "命令失败"},  // the silent abort keeps the earlier message
        {3, kFail, "index"},
    };
    for (const Case& c : cases) {
        std::string text, error;
        // Starts at -1 so the call has to write a result.
        int32_t result = -1;
        EXPECT_EQ(ext->Execute(c.command, 0, text, result), c.status) << c.command;
        ext->GetLastError(error);
        EXPECT_EQ(error, c.last_error) << c.command;
    }
}

TEST(StatusTest, FailuresRaiseTheGenericTextOfTheirCode) {
    EXPECT_NO_THROW(CheckStatus(kOk));
    // kFalse counts as success, not failure.
    EXPECT_NO_THROW(CheckStatus(kFalse));
    try {
        CheckStatus(kUnexpected);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "灾难性故障");
        EXPECT_EQ(e.ClassName(), "EOleSysError");
    }
    // A code with no generic text is reported as the unknown-error text with the code in hex.
    EXPECT_EQ(StatusText(static_cast<Status>(0x80001234u)), "未知错误 (0x80001234)");
}

}  // namespace
}  // namespace qm
