// The deposit procedures as the deposit bill calls them: a collection is stored as sent and
// added to its stay's account to the cent, a refund pays it back through an entry of its own,
// and whatever is refused leaves the entries and accounts as they were.

#include "host/db/deposit_procedures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/db/database.h"
#include "platform/text/datetime.h"

namespace qm::host {
namespace {

// The batches exactly as the deposit bill sends them.
constexpr const char* kEntryBatch =
    "Declare @VBL01 int \r\n"
    "Exec QMPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,\r\n"
    ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,\r\n"
    ":BCE03,:FAA01 , :FAF01 , :VBU01\r\n"
    "Select @VBL01 as PriKey \r\n";

// Builds the refund batch for one entry. The entry number is written into the text as the starting
// value of @VBL01, which the procedure takes as an output parameter. The closing select returns
// @VBL01 under VBL01A, and as the tests read it, that is the new refund entry's number rather than
// the refunded one.
std::string RefundBatch(int entry) {
    return "Declare @VBL01 int \r\nSet @VBL01 =" + std::to_string(entry) +
           "\r\n Exec QMPatient_PrePay_Delete @VBL01 out ,:EmpId,:VBM03,:VBL14,:VBL15,:EmpNo,"
           ":EmpName \r\nSelect @VBL01 as VBL01A \r\n";
}

// Each test gets a fresh fixture and so a fresh in-memory database seeded in SetUp; nothing one
// test writes is seen by another.
class DepositProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        // The seed has two patients. Stay 10 is linked to account 10, whose VBO04 is 120; stay 20
        // has no account. There are three payment methods with AAO01 kinds '01', '02' and '05',
        // and a sequence for VBL1.VBL02 standing at 41, so the first refund number ends in 42.
        for (const char* sql : {
                 "INSERT INTO VAA1 (VAA01, VAA04, VAA05, VAA75) VALUES (1, 'ZY0001', '张三', "
                 "'2024-01-02 08:00:00'), (2, 'ZY0002', '李四', '2024-01-02 08:00:00')",
                 // Stay 10 has its account; stay 20 was registered before accounts were kept.
                 "INSERT INTO VAE1 (VAE01, VAA01, VAE44, VBO01) VALUES (10, 1, 2, 10), "
                 "(20, 2, 1, NULL)",
                 "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03, VBO04) VALUES "
                 "(10, 1, 10, '2024-01-02 08:00:00', 0, 120)",
                 "INSERT INTO BBP1 (BBP01, BBP02, ISDEF, AAO01, BBP09) VALUES (1, '现金', 1, '01', "
                 "0), (2, '银行卡', 0, '02', 1), (3, '会员卡', 0, '05', 0)",
                 "INSERT INTO Core_SequenceObjects (ID, ObjectName, ColName) VALUES (1, 'VBL1', "
                 "'VBL02')",
                 "INSERT INTO Core_Sequences (ID, Value) VALUES (1, 41)",
             })
            db.Execute(sql);
    }

    // What the bill sends for a collection of `amount` for 张三's stay.
    static NamedValues Collection(const Variant& amount, const std::string& document) {
        // The tests change single values by position: 0 is the document number, 3 VBL05, 4 the
        // patient, 5 the stay, 11 the amount and 12 the method. Reordering these pairs therefore
        // silently changes what each refusal case and the second-stay collection alter.
        return {{"VBL02", Variant(document)},
                {"VBL03", Variant("")},
                {"VBL04", Variant(4)},
                {"VBL05", Variant(0)},
                {"VAA01", Variant(1)},
                {"VAA07", Variant(10)},
                {"BCK01", Variant(301)},
                {"BAQ03", Variant("杭州钢铁厂")},
                {"BBO02", Variant("中国工商银行")},
                {"VBL11", Variant("6222021202001234567")},
                {"VBL12", Variant("入院押金")},
                {"VBL13", amount},
                {"VBL14", Variant("银行卡")},
                {"VBL18", Variant(DateTime::FromDateTime(2024, 3, 8, 9, 30, 0))},
                {"VBL19", Variant(DateTime::FromDateTime(2024, 3, 8, 9, 31, 0))},
                {"BCE01", Variant(51)},
                {"BCE02", Variant("R001")},
                {"BCE03", Variant("陈静")},
                {"FAA01", Variant(0)},
                {"FAF01", Variant(17)},
                {"VBU01", Variant(0)}};
    }
    // An empty method leaves the refund on the collection's own method, as the refund test checks;
    // EmpId and EmpName come back on the refund entry as BCE01 and BCE03.
    static NamedValues Refunder(const std::string& method = "") {
        return {{"EmpId", Variant(52)}, {"VBM03", Variant(2)},      {"VBL14", Variant(method)},
                {"VBL15", Variant("")}, {"EmpNo", Variant("R002")}, {"EmpName", Variant("张敏")}};
    }

    int Collect(const NamedValues& values) {
        // The batch's last select yields PriKey, the new entry's number. at() throws
        // std::out_of_range when the batch returns no row, so a collection that writes nothing
        // fails the test rather than reading past the result.
        return db.Select(kEntryBatch, values).rows.at(0).at(0).AsInteger();
    }
    int Refund(int entry, const NamedValues& values = Refunder()) {
        // Reads VBL01A from the batch's last select, which is the refund entry's number.
        return db.Select(RefundBatch(entry), values).rows.at(0).at(0).AsInteger();
    }
    // The refusal's message; empty when the call went through.
    template <class Call>
    static std::string Refusal(Call&& call) {
        // Only DbError is caught; any other exception escapes and fails the test, so a crash in
        // the procedure cannot pass as a refusal.
        try {
            call();
            // An empty message means the call went through, so a case that should have been
            // refused fails at its find() check.
            return {};
        } catch (const DbError& e) {
            return e.Message();
        }
    }
    // The column name is spliced into the SQL, so only fixed column literals from the tests belong
    // here; the id goes in as a bound parameter.
    Variant Entry(int id, const char* column) {
        return db
            .Select(std::string("SELECT ") + column + " FROM VBL1 WHERE VBL01 = :Id",
                    {{"Id", Variant(id)}})
            .rows.at(0)
            .at(0);
    }
    // Follows the stay's VBO01 link to its account and returns VBO03, the deposits total; a stay
    // with no linked account yields no row, and at() throws.
    Currency Deposits(int stay) {
        return db
            .Select(
                "SELECT o.VBO03 FROM VBO1 o JOIN VAE1 e ON e.VBO01 = o.VBO01 WHERE "
                "e.VAE01 = :S",
                {{"S", Variant(stay)}})
            .rows.at(0)
            .at(0)
            .AsCurrency();
    }
    // Entries and accounts as text, to see that a refusal changed nothing.
    std::string Ledger() {
        std::string text;
        // The sequence table is included so that a refusal which still consumed a document number
        // shows up as a change.
        for (const char* sql : {"SELECT * FROM VBL1 ORDER BY VBL01",
                                "SELECT * FROM VBO1 ORDER BY "
                                "VBO01",
                                "SELECT VAE01, VBO01 FROM VAE1 ORDER BY VAE01",
                                "SELECT * FROM Core_Sequences ORDER BY ID"})
            for (const auto& row : db.Select(sql).rows) {
                // Nulls print as '-', so a value turning null or empty shows as a difference.
                for (const Variant& v : row) text += v.IsNull() ? "-" : v.AsText() + "|";
                text += "\n";
            }
        return text;
    }

    // An in-memory database opened in SetUp that lives only as long as the fixture.
    Connection db{"Database=:memory:"};
};

TEST_F(DepositProceduresTest, ACollectionIsStoredAsSentAndJoinsItsStaysAccountToTheCent) {
    // The account starts at 0, so after this call it holds this amount alone until the later
    // collections.
    const int first = Collect(Collection(Variant(1234.56), "202403081"));
    ASSERT_GT(first, 0);
    // Every value is compared as text, so differences in storage type do not matter. VBL01A, VBL17
    // and VAK01 are not sent but are stored as 0, and VBL15 is looked up from the method.
    const std::vector<std::pair<const char*, Variant>> stored = {
        {"VBL02", Variant("202403081")},
        {"VBL04", Variant(4)},
        {"VBL05", Variant(0)},
        {"VBL01A", Variant(0)},
        {"VBL11", Variant("6222021202001234567")},
        {"VBL12", Variant("入院押金")},
        {"VBL14", Variant("银行卡")},
        {"VBL15", Variant("02")},  // the kind of the method
        {"VBL17", Variant(0)},
        {"VBL18", Variant("2024-03-08 09:30:00")},
        {"VBL19", Variant("2024-03-08 09:31:00")},
        {"VAA01", Variant(1)},
        {"VAA07", Variant(10)},
        {"BCK01", Variant(301)},
        {"BAQ03", Variant("杭州钢铁厂")},
        {"BBO02", Variant("中国工商银行")},
        {"BCE01", Variant(51)},
        {"BCE02", Variant("R001")},
        {"BCE03", Variant("陈静")},
        {"FAF01", Variant(17)},
        {"VAK01", Variant(0)},
    };
    for (const auto& [column, value] : stored)
        EXPECT_EQ(Entry(first, column).AsText(), value.AsText()) << column;
    EXPECT_TRUE(Entry(first, "VBL03").IsNull());  // the receipt number comes with the print
    // The amount is compared as currency rather than text, so formatting cannot hide a lost or
    // added cent.
    EXPECT_EQ(Entry(first, "VBL13").AsCurrency(), Currency::Parse("1234.56"));

    // Amounts of cents add up exactly, as floating point would not: 0.1 + 0.2 + 0.07.
    Collect(Collection(Variant(0.1), "202403082"));
    // Sent as doubles, 0.1 and 0.2 do not sum exactly in floating point, yet the account must
    // still move by whole cents.
    Collect(Collection(Variant(0.2), "202403083"));
    Collect(Collection(Variant(Currency::Parse("0.07")), "202403084"));
    // 1234.56 + 0.10 + 0.20 + 0.07 = 1234.93 deposited on account 10.
    EXPECT_EQ(Deposits(10), Currency::Parse("1234.93"));
    // VBO06 tracks the deposits less VBO04: 1234.93 − 120 = 1114.93.
    EXPECT_EQ(db.Select("SELECT VBO06 FROM VBO1 WHERE VBO01 = 10").rows[0][0].AsCurrency(),
              Currency::Parse("1114.93"));

    // A stay without an account gets one, under its own number.
    NamedValues other = Collection(Variant(500.0), "202403085");
    // Positions 4, 5 and 12 of Collection() become patient 2, stay 20 and cash, so the stay
    // belongs to the patient and the method exists.
    other[4].second = Variant(2);
    other[5].second = Variant(20);
    other[12].second = Variant("现金");
    // Stay 20 has VBO01 NULL, so this collection must create an account and link it before adding
    // 500.
    Collect(other);
    EXPECT_EQ(Deposits(20), Currency::FromInt(500));
    // The new account's number equals the stay's number, 20, and it carries the stay's patient.
    EXPECT_EQ(db.Select("SELECT VAA01 FROM VBO1 WHERE VBO01 = 20").rows[0][0].AsInteger(), 2);
}

TEST_F(DepositProceduresTest, ARefusedCollectionSaysWhyAndWritesNothing) {
    // Uses up document number 202403081 for the duplicate case and gives the ledger an entry and
    // an account total to keep.
    Collect(Collection(Variant(100.0), "202403081"));
    const std::string before = Ledger();
    struct Case {
        const char* what;
        size_t field;  // in Collection()
        Variant value;
        const char* refusal;
    } cases[] = {
        {"no amount", 11, Variant(), "预交金额不能为空"},
        {"zero", 11, Variant(0.0), "预交金额必须大于0"},
        {"negative", 11, Variant(-50.0), "预交金额必须大于0"},
        {"a cent rounding to nothing", 11, Variant(0.00001), "预交金额必须大于0"},
        {"above the limit", 11, Variant(100000000.0), "超过上限99999999.99"},
        {"far above the limit", 11, Variant(1e300), "超过上限99999999.99"},
        {"an integer above the limit", 11, Variant(int64_t{9'000'000'000'000'000'000}),
         "超过上限99999999.99"},
        {"not a number", 11, Variant(std::numeric_limits<double>::quiet_NaN()), "不是有效的金额"},
        {"text", 11, Variant("一百"), "预交金额[一百]不是有效的金额"},
        {"below a cent", 11, Variant(12.345), "预交金额[12.345]最多只能有两位小数"},
        {"an unknown stay", 5, Variant(99), "入院记录[99]不存在"},
        {"another patient's stay", 4, Variant(2), "入院记录[10]不是病人[2]的记录"},
        {"an unknown method", 12, Variant("信用卡"), "支付方式[信用卡]不存在"},
        {"no method", 12, Variant(""), "支付方式不能为空"},
        {"a used document number", 0, Variant("202403081"), "单据号[202403081]已被使用"},
        {"no document number", 0, Variant(" "), "单据号不能为空"},
        {"a quote in the document number", 0, Variant("2024'03"), "只能由字母和数字组成"},
        {"a refund written as a collection", 3, Variant(1), "VBL05=1"},
    };
    // Each case starts from a valid collection under an unused number and changes one field, so
    // the refusal can only come from that field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NamedValues values = Collection(Variant(20.0), "202403099");
        values.at(c.field).second = c.value;
        // The message must name the specific reason and also carry the general not-saved text.
        const std::string refusal = Refusal([&] { Collect(values); });
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("未能保存"), std::string::npos) << refusal;
        // The ledger is checked after every case, sequence included, so a refused call that leaves
        // a partial write is caught at its own case.
        EXPECT_EQ(Ledger(), before);
    }
    // The largest amount is taken.
    EXPECT_GT(Collect(Collection(Variant(kLargestDeposit.ToDouble()), "202403100")), 0);
}

TEST_F(DepositProceduresTest, ARefundPaysTheCollectionBackThroughAnEntryOfItsOwn) {
    // Two collections on stay 10 bring the account to 1000; only the first is refunded.
    const int paid = Collect(Collection(Variant(800.0), "202403081"));
    Collect(Collection(Variant(200.0), "202403082"));
    const int refund = Refund(paid);
    // The refund is a new row numbered after the existing entries, not an update of the
    // collection.
    ASSERT_GT(refund, paid);

    // The collection is marked refunded by the refund entry; the refund entry is the money
    // paid back, by today's document number from the sequence.
    EXPECT_EQ(Entry(paid, "VBL05"), Variant(1));
    // The collection's VBL01A holds the refund's number while the refund's own VBL01A stays 0;
    // both rows carry VBL05 = 1.
    EXPECT_EQ(Entry(paid, "VBL01A"), Variant(refund));
    EXPECT_EQ(Entry(refund, "VBL05"), Variant(1));
    EXPECT_EQ(Entry(refund, "VBL01A"), Variant(0));
    // The refund amount is the collection negated, so summing VBL13 over the stay nets the
    // refunded money out.
    EXPECT_EQ(Entry(refund, "VBL13").AsCurrency(), Currency::FromInt(-800));
    // The date comes from the database's getdate() as yyyymmdd, and the suffix is the sequence
    // value 41 from SetUp advanced to 42.
    const std::string today = db.Select("SELECT strftime('%Y%m%d', getdate())").rows[0][0].AsText();
    EXPECT_EQ(Entry(refund, "VBL02"), Variant(today + "42"));
    EXPECT_EQ(Entry(refund, "VBL14"), Variant("银行卡"));  // no method given: the collection's
    // VBL15 is the method's AAO01 kind, '02' for 银行卡.
    EXPECT_EQ(Entry(refund, "VBL15"), Variant("02"));
    // The operator fields come from the refunder's EmpId and EmpName, not from the collection's
    // BCE01 51.
    EXPECT_EQ(Entry(refund, "BCE01"), Variant(52));
    EXPECT_EQ(Entry(refund, "BCE03"), Variant("张敏"));
    EXPECT_EQ(Entry(refund, "VAA07"), Variant(10));
    EXPECT_EQ(Entry(refund, "VBL12"), Variant("退单据号:202403081"));
    // 1000 deposited less the 800 refunded leaves 200 on account 10.
    EXPECT_EQ(Deposits(10), Currency::FromInt(200));
    // The entries 800 + 200 − 800 sum to the same 200, so the account and the entries agree.
    EXPECT_EQ(db.Select("SELECT sum(VBL13) FROM VBL1 WHERE VAA07 = 10").rows[0][0].AsCurrency(),
              Deposits(10));

    // Paid back in cash instead: the refund takes that method and its kind.
    const int cash = Refund(Collect(Collection(Variant(50.0), "202403083")), Refunder("现金"));
    // An explicit method overrides the collection's card method, and VBL15 follows it to kind
    // '01'.
    EXPECT_EQ(Entry(cash, "VBL14"), Variant("现金"));
    EXPECT_EQ(Entry(cash, "VBL15"), Variant("01"));
}

TEST_F(DepositProceduresTest, ARefusedRefundSaysWhyAndWritesNothing) {
    // Four entries are set up in the states a refund must handle: refunded, the refund itself,
    // settled and live.
    const int refunded = Collect(Collection(Variant(800.0), "202403081"));
    const int refund = Refund(refunded);
    const int settled = Collect(Collection(Variant(300.0), "202403082"));
    // Settlement is marked by writing VAK01 = 7 directly.
    db.Execute("UPDATE VBL1 SET VAK01 = 7 WHERE VBL01 = " + std::to_string(settled));
    const int live = Collect(Collection(Variant(100.0), "202403083"));
    // The snapshot is taken after all setup writes, so every refusal below must leave exactly this
    // state.
    const std::string before = Ledger();
    struct Case {
        int entry;
        std::string method;
        std::string refusal;
    } cases[] = {
        {refunded, "", "单据[202403081]已经退款，不能退款。"},
        {refund, "", "是退款记录，不能退款。"},
        {settled, "", "单据[202403082]已经结账，不能退款。"},
        {9999, "", "预交款记录[9999]不存在，不能退款。"},
        {live, "信用卡", "支付方式[信用卡]不存在，不能退款。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Only the live entry is given a method, an unknown one; the other entries are refused
        // with the method left empty.
        const std::string refusal = Refusal([&] { Refund(c.entry, Refunder(c.method)); });
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        EXPECT_EQ(Ledger(), before);
    }
}

TEST_F(DepositProceduresTest, RefundNumbersGoOnAfterTheDocumentsWhenTheSequenceIsNew) {
    db.Execute("DELETE FROM Core_Sequences");
    db.Execute("DELETE FROM Core_SequenceObjects");
    const int paid = Collect(Collection(Variant(10.0), "2024030857"));
    const std::string number = Entry(Refund(paid), "VBL02").AsText();
    // With the sequence tables emptied, the part of the refund number after the eight-digit date
    // continues from the existing document's 57 instead of starting over.
    EXPECT_EQ(number.substr(8), "58");
}

}  // namespace
}  // namespace qm::host
