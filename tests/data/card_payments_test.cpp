// Bank-card payments on the POS terminal and member-card payments on the card reader: the
// request texts, the replies read back, and what declined or failing devices leave behind.

#include <gtest/gtest.h>

#include <cstdio>

#include "data/CardPay.h"
#include "data/TCommonPOS.h"
#include "platform/text/error.h"
#include "tests/data/services_fixture.h"

namespace qm {
namespace {

using testing::ServicesHost;

// Tests write amounts as text, and Currency::Parse turns them into money values.
Currency Money(const char* text) { return Currency::Parse(text); }

// A terminal that records each request and answers a fixed reply.
class RecordingTerminal : public RefObject<IQMPOSClient> {
public:
    // The terminal reports itself present only after SelectDevice chose "UnionPayPOS". Each
    // Transact records "kind|text", then overwrites the text with the fixed reply and sets the
    // fixed result.
    RecordingTerminal(std::string reply, int32_t result)
        : reply_(std::move(reply)), result_(result) {}
    Status SelectDevice(const std::string& type) override { return type_ = type, kOk; }
    Status GetPresent(bool& present) override { return present = type_ == "UnionPayPOS", kOk; }
    Status Open(int32_t& result) override { return result = 1, kOk; }
    Status Transact(int32_t kind, std::string& text, int32_t& result) override {
        requests.push_back(std::to_string(kind) + "|" + text);
        text = reply_;
        result = result_;
        return kOk;
    }
    std::vector<std::string> requests;

private:
    std::string type_, reply_;
    int32_t result_;
};

ComPtr<RecordingTerminal> InstallTerminal(ServicesHost& host, std::string reply, int32_t result) {
    auto terminal = MakeRef<RecordingTerminal>(std::move(reply), result);
    // Every creation of "IQMPOSClient" through the host's object table returns this one terminal,
    // so the test can read the requests it recorded.
    host.ctx->Objects["IQMPOSClient"] = [terminal](int32_t, const std::string&) {
        return ComPtr<IInterface>(terminal);
    };
    return terminal;
}

TEST(CommonPOS, RequestsAreWrittenAsTheTerminalReadsThemAndTheReplyIsReadBack) {
    ServicesHost host;
    auto terminal =
        InstallTerminal(host, "TransAmountOk=100.00005\r\nTransId=77\r\nTransHISNo=616263", 1);
    // Ready succeeds only if CommonPOS selected "UnionPayPOS", the one type this terminal reports
    // present.
    ASSERT_TRUE(CommonPOS().Ready());
    Currency amount = Money("123.4567");
    int32_t trans_id = 0;
    std::string trans_list;
    ASSERT_TRUE(CommonPOS().Pay(12, 34, 2, amount, "住院病人预交款", "ZY0001", trans_id, trans_list,
                                Money("500"), Currency()));
    // A payment is sent as kind 1. The amount goes with two decimals, so 123.4567 becomes 123.46,
    // the memo is sent as hex digits rather than text, and TransList is empty.
    EXPECT_EQ(terminal->requests.at(0),
              "1|VAA01=12\r\nVAA07=34\r\nACF01=2\r\nTransAmount=123.46\r\n"
              "Memo=D7A1D4BAB2A1C8CBD4A4BDBBBFEE\r\nBillNo=ZY0001\r\nTransId=0\r\n"
              "MaxMoney=500.00\r\nYJK=0.00\r\nTransList=");
    EXPECT_EQ(amount, Money("100.0001"));  // rounded to four decimals
    // The reply's TransId fills trans_id, and TransHISNo 616263 is read back as the text "abc".
    EXPECT_EQ(trans_id, 77);
    EXPECT_EQ(trans_list, "abc");

    amount = Money("20");
    ASSERT_TRUE(CommonPOS().Refund(12, 34, 2, 9, amount, "退预交款", trans_id, trans_list));
    // A refund is sent as kind 2 and carries FAF01, here 9, along with the trans id and list from
    // the earlier payment.
    EXPECT_EQ(terminal->requests.at(1),
              "2|VAA01=12\r\nVAA07=34\r\nACF01=2\r\nFAF01=9\r\nTransAmount=20.00\r\n"
              "Memo=CDCBD4A4BDBBBFEE\r\nTransId=77\r\nTransList=abc");
}

TEST(CommonPOS, AnApprovedPaymentWhoseListIsNoTextKeepsTheListAsSent) {
    ServicesHost host;
    InstallTerminal(host, "TransAmountOk=5.00\r\nTransId=78\r\nTransHISNo=41D6", 1);
    Currency amount = Money("5");
    int32_t trans_id = 0;
    std::string trans_list;
    ASSERT_TRUE(CommonPOS().Pay(12, 34, 2, amount, "住院病人预交款", "ZY0001", trans_id, trans_list,
                                Money("5"), Currency()));
    EXPECT_EQ(amount, Money("5"));
    EXPECT_EQ(trans_id, 78);
    EXPECT_EQ(trans_list, "41D6");  // a GBK character cut in half
}

TEST(CommonPOS, ADeclinedPaymentLeavesTheTransactionValues) {
    ServicesHost host;
    // A result of 0 declines the payment, so the amount is zeroed while the trans id and list keep
    // their values even though the reply carries others.
    InstallTerminal(host, "TransAmountOk=5.00\r\nTransId=99\r\nTransHISNo=7A7A", 0);
    Currency amount = Money("50");
    int32_t trans_id = 5;
    std::string trans_list = "kept";
    EXPECT_FALSE(
        CommonPOS().Pay(1, 2, 2, amount, "", "", trans_id, trans_list, amount, Currency()));
    EXPECT_EQ(amount, Currency());
    EXPECT_EQ(trans_id, 5);
    EXPECT_EQ(trans_list, "kept");
}

TEST(CommonPOS, TheHostTerminalApprovesRefusesOrFailsAsConfigured) {
    struct Case {
        const char* settings;
        bool ok;
    } cases[] = {
        {"[POS]\nOutcome=Approve\n", true},
        {"[POS]\nOutcome=Refuse\nRefuseText=余额不足\n", false},
        {"[POS]\nOutcome=Fail\n", false},
    };
    for (const Case& c : cases) {
        // No recording terminal is installed here, so the host's terminal answers as the [POS]
        // settings say.
        ServicesHost host(c.settings);
        ASSERT_TRUE(CommonPOS().Ready()) << c.settings;
        // The demo terminal's journal holds the demo deposits' card payments.
        const int32_t next =
            host.db->Select("SELECT IfNull(max(TransId), 0) + 1 FROM Core_PosTransactions")
                .rows[0][0]
                .AsInteger();
        char reference[32];
        // An approved payment's list is "银联参考号:" followed by its trans id padded to twelve digits,
        // so id 7 gives 000000000007.
        std::snprintf(reference, sizeof reference, "银联参考号:%012d", next);
        Currency amount = Money("50");
        int32_t trans_id = 5;
        std::string trans_list = "kept";
        EXPECT_EQ(CommonPOS().Pay(1, 2, 2, amount, "住院病人预交款", "ZY1", trans_id, trans_list,
                                  amount, Currency()),
                  c.ok)
            << c.settings;
        EXPECT_EQ(amount, c.ok ? Money("50") : Currency());
        EXPECT_EQ(trans_id, c.ok ? next : 5);
        EXPECT_EQ(trans_list, c.ok ? std::string(reference) : "kept");
        // Releasing the shared instance lets the next case's CommonPOS() start from that case's
        // own host and settings.
        FreeCommonPOS();
    }
}

TEST(CommonPOS, RefundsNameAnApprovedPaymentOnce) {
    ServicesHost host;
    Currency amount = Money("80");
    int32_t paid = 0;
    std::string list;
    // The host terminal approves this payment, and `paid` receives its trans id.
    ASSERT_TRUE(CommonPOS().Pay(1, 2, 2, amount, "", "", paid, list, Currency(), Currency()));

    struct Case {
        const char* amount;
        int32_t trans_id;
        bool ok;
    } cases[] = {
        {"90", paid, false},      // more than was paid
        {"80", paid + 7, false},  // no such payment
        {"80", paid, true},
        {"80", paid, false},  // refunded already
    };
    // The cases run in order against the one payment. The approved refund uses it up, so repeating
    // that refund is refused.
    for (const Case& c : cases) {
        Currency refund = Money(c.amount);
        int32_t trans_id = c.trans_id;
        EXPECT_EQ(CommonPOS().Refund(1, 2, 2, paid, refund, "退预交款", trans_id, list), c.ok)
            << c.amount << " " << c.trans_id;
    }
}

TEST(CommonPOS, WithoutATerminalTheBankCardIsNotOffered) {
    // With Present=0 the terminal reports no device, and Pay raises an Error instead of returning
    // false.
    ServicesHost host("[POS]\nPresent=0\n");
    EXPECT_FALSE(CommonPOS().Ready());
    Currency amount = Money("1");
    int32_t trans_id = 0;
    std::string list;
    try {
        CommonPOS().Pay(1, 2, 2, amount, "", "", trans_id, list, amount, Currency());
        FAIL() << "paying without a terminal must raise";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "设备不可以，打开或初始化失败。");
    }
}

// The reader holds card 88000001, which belongs to patient 1 with a balance of 100.00.
const char* const kCards =
    "[Reader]\nVBU_Card=88000001\n"
    "[Member 88000001]\nPatientId=1\nACF01=2\nBalance=100.00\n";

TEST(CardPay, AMemberCardPaysFromItsBalance) {
    ServicesHost host({}, kCards);
    Currency amount = Money("30");
    int32_t trans_id = 0;
    std::string list;
    ASSERT_TRUE(
        CardPay(nullptr, 9, 1, 2, 2, amount, "住院预交款收取", "ZY1", trans_id, list, amount));
    EXPECT_EQ(amount, Money("30"));
    EXPECT_EQ(trans_id, 1);
    EXPECT_EQ(list, "会员卡:88000001");
    EXPECT_EQ(host.services->Cards->Balance("88000001"), Money("70"));
    EXPECT_NE(host.ReadFile((host.folder / "Cards.ini").string()).find("Balance=70.00"),
              std::string::npos);
}

TEST(CardPay, RefusedOrImpossiblePaymentsAnswerFalse) {
    struct Case {
        const char* settings;
        int32_t patient;
        const char* amount;
        const char* logged;  // the reason kept in the log, when the module saw one
    } cases[] = {
        {"", 1, "120", nullptr},  // more than the balance
        {"", 5, "10", nullptr},   // another patient's card
        {"[CardReader]\nConsumption=0\n", 1, "10", "CardPay|请升级会员消费接口."},
    };
    // Each refusal zeroes the amount, keeps the trans id and leaves the balance at 100. Only the
    // case with consumption turned off is checked for a logged reason.
    for (const Case& c : cases) {
        ServicesHost host(c.settings, kCards);
        Currency amount = Money(c.amount);
        int32_t trans_id = 4;
        std::string list = "kept";
        EXPECT_FALSE(CardPay(nullptr, 9, c.patient, 2, 2, amount, "", "", trans_id, list, amount))
            << c.settings << c.patient;
        EXPECT_EQ(amount, Currency());
        EXPECT_EQ(trans_id, 4);
        EXPECT_EQ(host.services->Cards->Balance("88000001"), Money("100"));
        if (c.logged) {
            EXPECT_EQ(host.LogWith("会员消费"), std::vector<std::string>{c.logged});
        }
    }
}

}  // namespace
}  // namespace qm
