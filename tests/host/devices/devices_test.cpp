// The host's simulated devices and components seen directly through their interfaces: the card
// reader over the card file, identity numbers, receipt batches running out, the batch choice,
// the business password, and settings that are not understood.

#include "api/devices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "api/application.h"
#include "api/components.h"
#include "api/dialogs.h"
#include "host/components/receipt_store.h"
#include "host/db/database.h"
#include "host/services/embedded_database.h"
#include "host/services/host_services.h"
#include "host/db/secret_hash.h"
#include "platform/db/fault_injector.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

// Answers dialogs in place of a user. MessageBox records the text and always answers OK. InputBox
// records each prompt and whether it was masked, then hands out the typed answers in order.
class AnsweringDialogs : public HostDialogs {
public:
    int32_t MessageBox(const IQMMsgInfo& info) override {
        messages.push_back(info.Message);
        return kIdOk;
    }
    bool InputBox(const std::string&, const std::string& prompt, bool is_masked,
                  std::string& value) override {
        prompts.push_back(prompt);
        masked.push_back(is_masked);
        // With no typed answer left it returns false, which the tests treat as the user
        // cancelling.
        if (typed.empty()) return false;
        value = typed.front();
        typed.erase(typed.begin());
        return true;
    }
    std::vector<std::string> messages, prompts, typed;
    std::vector<bool> masked;
};

// Each test gets its own folder and in-memory database, both attached to a fresh context before
// any service is registered.
class DevicesTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and a counter kept across tests make each folder distinct, both between
        // tests and between parallel processes.
        static std::atomic<int> serial{0};
        folder = std::filesystem::temp_directory_path() /
                 ("qm_devices_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(folder);
        db = std::make_shared<Connection>("Database=:memory:");
        db->Open();
        PrepareDatabase(*db);
        ctx = MakeDefaultContext(folder.string());
        ctx->Dialogs = dialogs;
        AttachDatabaseConnection(*ctx, db);
    }
    void TearDown() override {
        std::error_code ignored;
        // Errors are ignored so that a leftover file cannot fail a passing test.
        std::filesystem::remove_all(folder, ignored);
    }
    void Write(const char* name, const std::string& text) { std::ofstream(folder / name) << text; }
    // Reads the settings files in folder, so Write must come first. Calling it again registers
    // anew from whatever the files hold at that point.
    void Register() { services = RegisterHostServices(ctx, folder.string()); }
    template <class I>
    ComPtr<I> Object(const char* name) {
        // at throws when no object of that name is registered.
        ComPtr<IInterface> object = ctx->Objects.at(name)(0, name);
        return object.As<I>();
    }
    ComPtr<IQMExtention> Rate() {
        return ctx->Components.at("QM.Rate")(0, "QM.Rate").As<IQMExtention>();
    }
    // A deposit entry a receipt can be printed for.
    void AddDepositEntry(int id, const std::string& document) {
        // Leaves VBL03 and VBL17 unset, so the receipt tests see exactly the number and print
        // count that a use writes.
        db->Execute(
            "INSERT INTO VBL1 (VBL01, VBL02, VBL13, VBL14, VBL18, VBL19, VAA01, VAA07, BCE01) "
            "VALUES (:Id, :D, 100, '现金', '2024-03-08 09:00:00', '2024-03-08 09:00:00', 1, 10, 5)",
            {{"Id", Variant(id)}, {"D", Variant(document)}});
    }
    // The column name is spliced into the SQL text, so callers pass fixed names. at(0) throws when
    // no entry has that id.
    Variant EntryValue(int id, const char* column) {
        return db
            ->Select(std::string("SELECT ") + column + " FROM VBL1 WHERE VBL01 = :Id",
                     {{"Id", Variant(id)}})
            .rows.at(0)
            .at(0);
    }

    std::filesystem::path folder;
    std::shared_ptr<Connection> db;
    std::shared_ptr<HostContext> ctx;
    std::shared_ptr<AnsweringDialogs> dialogs = std::make_shared<AnsweringDialogs>();
    std::shared_ptr<HostServices> services;
};

TEST(IdentityNumbers, BirthDateAndSexComeFromTheNumber) {
    struct Case {
        const char* number;
        const char* birth;  // nullptr: not a valid number
        int32_t sex;
    } cases[] = {
        {"11010519491231002X", "1949-12-31", 2},
        {"11010519491231002x", "1949-12-31", 2},  // a lower-case check character
        {"110105194912310021", nullptr, 0},       // wrong check character
        {"110105491231001", "1949-12-31", 1},     // the old fifteen digits
        {"110105194902300020", nullptr, 0},       // 30 February
        {"11010519491231", nullptr, 0},
    };
    for (const Case& c : cases) {
        std::optional<IdentityNumberInfo> info = ParseIdentityNumber(c.number);
        // ASSERT stops at the first case whose validity differs from the table. The continue keeps
        // the field checks to numbers that parsed.
        ASSERT_EQ(info.has_value(), c.birth != nullptr) << c.number;
        if (!info) continue;
        EXPECT_EQ(info->BirthDate.DateText(), c.birth) << c.number;
        EXPECT_EQ(info->Sex, c.sex) << c.number;
    }
    // Age counts completed years: the day before the 75th birthday still gives 74.
    EXPECT_EQ(AgeOn(DateTime::FromDate(1949, 12, 31), DateTime::FromDate(2024, 12, 30)), 74);
    EXPECT_EQ(AgeOn(DateTime::FromDate(1949, 12, 31), DateTime::FromDate(2024, 12, 31)), 75);
}

TEST_F(DevicesTest, TheReaderReadsTheCardsOfTheCardFile) {
    // Default and VBU_Card name the number each reader key holds. The number is then looked up in
    // the ID or Member section carrying it.
    Write("Cards.ini",
          "[Reader]\nDefault=11010519491231002X\nVBU_Card=88000001\n"
          "[ID 11010519491231002X]\nName=张三\nSex=2\nNation=汉\nBirthDate=1949-12-31\n"
          "Address=北京市西城区\nPatientId=7\n"
          "[Member 88000001]\nPatientId=9\nACF01=2\nBalance=12.50\n");
    Register();
    ComPtr<IQMIDCard> reader = Object<IQMIDCard>("IQMIDCard");
    int32_t result = 0;
    ASSERT_EQ(reader->OpenDevice("Default", result), kOk);
    ASSERT_EQ(reader->ReadCard(-1, result), kOk);
    ASSERT_EQ(result, 1);
    std::string name, address;
    int32_t patient = 0;
    reader->GetName(name);
    reader->GetAddress(address);
    reader->GetPatientId(patient);
    EXPECT_EQ(name + "|" + address + "|" + std::to_string(patient), "张三|北京市西城区|7");

    // A typed number is decoded; a number the file does not know has no name.
    ASSERT_EQ(reader->ParseIDNumber("110105491231001", -1, result), kOk);
    EXPECT_EQ(result, 1);
    reader->GetName(name);
    int32_t sex = 0;
    reader->GetSexCode(sex);
    EXPECT_EQ(name, "");
    EXPECT_EQ(sex, 1);

    ASSERT_EQ(reader->OpenDevice("VBU_Card", result), kOk);
    ASSERT_EQ(reader->ReadCard(-1, result), kOk);
    ASSERT_EQ(result, 1);
    Variant type;
    Currency balance;
    reader->GetPatientId(patient);
    reader->GetCardField("ACF01", type);
    reader->GetBalance(balance);
    EXPECT_EQ(patient, 9);
    EXPECT_EQ(type.AsInteger(), 2);
    // The file's 12.50 compares equal to 12.5 as Currency.
    EXPECT_EQ(balance, Currency::Parse("12.5"));

    // An empty number empties the reader. ReadCard still returns kOk and reports the missing card
    // only through result 0.
    services->Cards->Insert("VBU_Card", "");  // the card is taken out
    ASSERT_EQ(reader->ReadCard(-1, result), kOk);
    EXPECT_EQ(result, 0);
}

TEST_F(DevicesTest, AnExhaustedBatchClosesAndTheNextOneTakesOver) {
    Register();
    AddDepositEntry(1, "202403081");
    AddDepositEntry(2, "202403082");
    ReceiptStore store(*ctx);
    // Batch A runs from 1 to 2, printed four digits wide after its prefix, which gives A0001 and
    // A0002. Batch B holds only number 10.
    int32_t first = store.AddBatch(5, 3, "A", 1, 2, 4);
    store.AddBatch(5, 3, "B", 10, 10, 4);
    EXPECT_EQ(store.CurrentNumber(5, 3), "A0001");
    EXPECT_EQ(store.Use(5, 3, "A0001", "收款", 1, ""), "");
    EXPECT_EQ(store.Use(5, 3, "A0002", "作废", 0, ""), "");
    // Using both numbers exhausts A, so B becomes current and A can no longer be made current.
    EXPECT_EQ(store.CurrentNumber(5, 3), "B0010");
    EXPECT_FALSE(store.MakeCurrent(5, 3, first));  // closed
    EXPECT_EQ(store.Use(5, 3, "B0010", "收款", 2, ""), "");
    EXPECT_EQ(store.CurrentNumber(5, 3), "");
    // With both batches used up there is no current number, and Check answers with a message
    // instead of throwing.
    EXPECT_EQ(store.Check(5, 3, "B0011"), "没有可用的票据，请先领用票据。");
}

TEST_F(DevicesTest, ADepositReceiptNumbersItsEntryInTheTransactionOfItsUse) {
    Register();
    ctx->User.UserId = 5;
    AddDepositEntry(1, "202403081");
    ReceiptStore store(*ctx);
    store.AddBatch(5, 3, "YJ", 1, 100, 4);

    // The entry cannot take the number: the number stays unused.
    auto faults = std::make_shared<FaultInjector>();
    db->SetFaultInjector(faults);
    // Fails the first statement beginning UPDATE VBL1. Plan(0, None) below stops the injection.
    faults->Plan(1, StatementFault::Error, "UPDATE VBL1");
    EXPECT_THROW(store.Use(5, 3, "YJ0001", "收款", 1, ""), DbError);
    faults->Plan(0, StatementFault::None);
    // No use row, an unchanged current number and an empty VBL03 show that the use and the entry's
    // update are undone together.
    EXPECT_EQ(db->Select("SELECT count(*) FROM FAB1").rows[0][0].AsInteger(), 0);
    EXPECT_EQ(store.CurrentNumber(5, 3), "YJ0001");
    EXPECT_TRUE(EntryValue(1, "VBL03").IsNull());

    // Printed: the entry holds the number and counts the print; the use is listed under the
    // entry's document. A receipt for an entry that does not exist is refused.
    EXPECT_EQ(store.Use(5, 3, "YJ0001", "收款", 1, ""), "");
    EXPECT_EQ(EntryValue(1, "VBL03"), Variant("YJ0001"));
    EXPECT_EQ(EntryValue(1, "VBL17"), Variant(1));
    // A missing entry is refused with a message rather than an exception. YJ0002 stays unused, as
    // the next line checks.
    EXPECT_EQ(store.Use(5, 3, "YJ0002", "收款", 99, "202403089"), "预交款记录[99]不存在。");
    EXPECT_EQ(store.CurrentNumber(5, 3), "YJ0002");

    // The reprint takes the next number for the entry and counts it.
    std::string text = "VBL01=1\r\nAType=3\r\nVAA07=10\r\nAPlace=0";
    int32_t result = 0;
    ASSERT_EQ(Rate()->Execute(kRateReprint, 0, text, result), kOk);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(EntryValue(1, "VBL03"), Variant("YJ0002"));
    EXPECT_EQ(EntryValue(1, "VBL17"), Variant(2));
    ResultSet uses = db->Select("SELECT FAB03, FAB04, VBL01, VBL02 FROM FAB1 ORDER BY FAB01");
    ASSERT_EQ(uses.rows.size(), 2u);
    EXPECT_EQ(uses.rows[0][3], Variant("202403081"));
    // The second use row is the reprint: number YJ0002, its kind, and the entry's document
    // 202403081.
    EXPECT_EQ(uses.rows[1][0].AsText() + uses.rows[1][1].AsText() + uses.rows[1][3].AsText(),
              "YJ0002重打202403081");

    // A user without receipts cannot reprint: the call fails with the reason.
    ctx->User.UserId = 6;
    ComPtr<IQMExtention> rate = Rate();
    EXPECT_NE(rate->Execute(kRateReprint, 0, text, result), kOk);
    std::string reason;
    rate->GetLastError(reason);
    EXPECT_EQ(reason, "没有可用的票据，请先领用票据再补打。");
    EXPECT_EQ(EntryValue(1, "VBL17"), Variant(2));
}

TEST_F(DevicesTest, UsersWithoutABatchOfTheirOwnTakeTheSharedNumbersInTurn) {
    Register();
    ReceiptStore store(*ctx);
    // Owner 0 makes GX a batch shared by every user without one of their own. User 5 keeps A.
    store.AddBatch(0, 3, "GX", 1, 2, 4);
    store.AddBatch(5, 3, "A", 1, 10, 4);
    EXPECT_EQ(store.CurrentNumber(5, 3), "A0001");
    EXPECT_EQ(store.CurrentNumber(6, 3), "GX0001");
    EXPECT_EQ(store.CurrentNumber(7, 3), "GX0001");
    EXPECT_EQ(store.Use(6, 3, "GX0001", "作废", 0, ""), "");
    // Users 6 and 7 draw from the same numbers, so a number one of them has used is refused to the
    // other.
    EXPECT_EQ(store.Check(7, 3, "GX0001"), "票据号[GX0001]已使用。");
    EXPECT_EQ(store.Use(7, 3, "GX0002", "作废", 0, ""), "");
    EXPECT_EQ(store.CurrentNumber(6, 3), "");  // used up
    EXPECT_EQ(store.CurrentNumber(5, 3), "A0001");
    EXPECT_EQ(db->Select("SELECT FAA08 FROM FAA1 WHERE BCE01 = 0").rows[0][0].AsInteger(), 0);
}

TEST_F(DevicesTest, TheBatchChoiceAsksWhenThereIsMoreThanOne) {
    Register();
    ctx->User.UserId = 5;
    ReceiptStore store(*ctx);
    // Without the width argument, numbers are printed eight digits wide, as B00000001 shows.
    store.AddBatch(5, 3, "A", 1, 100);
    int32_t second = store.AddBatch(5, 3, "B", 1, 100);
    std::string text = "AAK01=3\r\n";
    int32_t result = 0;
    // The typed answer is the id that AddBatch returned for the second batch.
    dialogs->typed = {std::to_string(second)};
    ASSERT_EQ(Rate()->Execute(kRateChooseBatch, 0, text, result), kOk);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(store.CurrentNumber(5, 3), "B00000001");
    // typed is empty now, so InputBox returns false. Result 2 reports the cancel, and the current
    // batch stays B.
    ASSERT_EQ(Rate()->Execute(kRateChooseBatch, 0, text, result), kOk);  // no answer: cancelled
    EXPECT_EQ(result, 2);
    EXPECT_EQ(store.CurrentNumber(5, 3), "B00000001");
}

TEST_F(DevicesTest, TheBusinessPasswordIsAskedMaskedAndNeverLogged) {
    // Written by hand with blanks around the values, as people do: they are no part of them.
    Write("Services.ini", "[Rate]\nBillApply=1\nBusinessPassword = s3cret \nLoginPassword= mine\n");
    // The first Register replaces the plain passwords in the file with verifiers and keeps other
    // settings such as BillApply.
    Register();
    // The file keeps verifiers only, and they still open the door after the next start.
    std::ifstream in(folder / "Services.ini");
    const std::string stored((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(stored.find("s3cret"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("mine"), std::string::npos) << stored;
    EXPECT_NE(stored.find("BusinessPasswordHash=pbkdf2-sha256$100000$"), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("BillApply=1"), std::string::npos) << stored;
    Register();
    struct Case {
        std::vector<std::string> typed;
        int32_t result;
    } cases[] = {{{"s3cret"}, 1}, {{"wrong"}, 0}, {{}, 2}};
    for (const Case& c : cases) {
        dialogs->typed = c.typed;
        std::string text;
        int32_t result = -1;
        // Execute returns kOk for right, wrong and cancelled answers alike. Only result tells them
        // apart: 1, 0, and 2 when there is no answer.
        ASSERT_EQ(Rate()->Execute(kRateVerifyPassword, 0, text, result), kOk);
        EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(dialogs->masked, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{"业务密码错误。"}));

    ComPtr<IQMCheckUser> check = Object<IQMCheckUser>("IQMCheckUser");
    bool ok = false;
    // The login check accepts the business password behind the WorkPass@ prefix and the login
    // password itself, but not the bare business password.
    ASSERT_EQ(check->CheckPassword("WorkPass@s3cret", true, ok), kOk);
    EXPECT_TRUE(ok);
    ASSERT_EQ(check->CheckPassword("s3cret", true, ok), kOk);  // not the login password
    EXPECT_FALSE(ok);
    ASSERT_EQ(check->CheckPassword("mine", true, ok), kOk);
    EXPECT_TRUE(ok);
    // No log entry may contain the typed business password or the wrong attempt.
    for (const LogEntry& e : ctx->Log->Entries()) {
        EXPECT_EQ(e.Text.find("s3cret"), std::string::npos) << e.Action;
        EXPECT_EQ(e.Text.find("wrong"), std::string::npos) << e.Action;
    }
}

TEST(SecretHashes, KeysAndVerifiers) {
    // Writes each byte as two lower-case hex digits, high nibble first.
    auto hex = [](const auto& bytes) {
        std::string out;
        for (uint8_t b : bytes)
            out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
        return out;
    };
    // Fixed vectors: one iteration with a 32-byte key, and 4096 iterations with a 40-byte key,
    // longer than one digest.
    EXPECT_EQ(hex(Pbkdf2Sha256("password", "salt", 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    // A key longer than one digest, from a password and salt longer than one block.
    EXPECT_EQ(hex(Pbkdf2Sha256("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt",
                               4096, 40)),
              "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");

    const std::string verifier = HashSecret("业务密码", 1000);
    EXPECT_EQ(verifier.rfind("pbkdf2-sha256$1000$", 0), 0u) << verifier;
    // Two hashes of the same secret differ, so each carries its own salt.
    EXPECT_NE(verifier, HashSecret("业务密码", 1000));  // salted
    EXPECT_TRUE(SecretMatches(verifier, "业务密码"));
    // Matching is exact: the empty string, a trailing blank and a prefix all fail.
    for (const char* typed : {"", "业务密码 ", "业务"})
        EXPECT_FALSE(SecretMatches(verifier, typed)) << typed;
    // Each malformed verifier must be refused: empty, plain text, another scheme, zero iterations,
    // a field that is no hex, and a real verifier cut at its last separator.
    const std::string malformed[] = {"",
                                     "业务密码",
                                     "sha1$1$00$00",
                                     "pbkdf2-sha256$0$00$00",
                                     "pbkdf2-sha256$1$zz$00",
                                     verifier.substr(0, verifier.rfind('$'))};
    for (const std::string& bad : malformed) EXPECT_FALSE(SecretMatches(bad, "业务密码")) << bad;
}

TEST_F(DevicesTest, SettingsThatAreNotUnderstoodStopTheStart) {
    Write("Services.ini", "[POS]\nOutcome=Maybe\n");
    try {
        Register();
        FAIL() << "an unknown outcome must be refused";
    } catch (const Error& e) {
        // The message names the file, section, key and value, and lists the accepted outcomes.
        EXPECT_EQ(e.Message(), "Services.ini: [POS] Outcome=Maybe 无效 (Approve, Refuse, Fail).");
    }
    Write("Services.ini", "");
    Write("Cards.ini", "[Member 1]\nBalance=abc\n");
    // A balance that is no number is refused the same way, even with an empty Services.ini.
    EXPECT_THROW(Register(), Error);
}

}  // namespace
}  // namespace qm::host
