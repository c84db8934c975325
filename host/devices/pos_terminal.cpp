/*
 * Simulates a card terminal behind the IQMPOSClient interface, and each entry point runs inside
 * RunGuarded. A caller first calls SelectDevice, which stores the device type and closes the
 * terminal, then Open, which opens it only if Present() holds, then Transact. Transact hands the
 * request text to Approve, which checks it, writes a journal row through the service database and
 * builds the reply text. A DeviceRefusal thrown on the way becomes an ErrorMsg reply, a last error
 * and a log line. The Fail setting instead raises an Error outside that handling.
 */
#include "host/devices/pos_terminal.h"

#include <cstdio>
#include <stdexcept>

#include "host/devices/device_refusal.h"
#include "host/services/host_log.h"
#include "host/services/host_object.h"
#include "host/services/request_values.h"
#include "host/services/service_db.h"
#include "platform/text/error.h"
#include "platform/text/hex.h"
#include "platform/text/name_value_lines.h"

namespace qm::host {
namespace {

// Transaction kinds that Transact accepts; Approve refuses every other kind, and the journal
// stores this value in its Kind column.
constexpr int32_t kPay = 1;
constexpr int32_t kRefund = 2;

// Keeps its state across calls: type_ and opened_ are only changed by SelectDevice and Open, and
// every Transact reads them.
class PosTerminal : public HostObject<IQMPOSClient, IQMInterface> {
public:
    PosTerminal(std::shared_ptr<HostContext> context,
                std::shared_ptr<const ServiceSettings> settings)
        : HostObject("IQMPOSClient"), ctx_(std::move(context)), settings_(std::move(settings)) {}

    // Choosing a device, even the same one again, closes the terminal, so Open must be called
    // again before the next Transact.
    Status SelectDevice(const std::string& type) override {
        return RunGuarded([&] {
            type_ = type;
            opened_ = false;
        });
    }
    Status GetPresent(bool& present) override {
        return RunGuarded([&] { present = Present(); });
    }
    // Reports 1 only when the selected type is "UnionPayPOS" and the settings mark the terminal
    // present; otherwise opened_ is false and later transactions are refused.
    Status Open(int32_t& result) override {
        return RunGuarded([&] {
            opened_ = Present();
            result = opened_ ? 1 : 0;
        });
    }
    Status Transact(int32_t kind, std::string& text, int32_t& result) override {
        // Set before the guarded body so that a Fail error or a refusal leaves the result at 0;
        // only a completed Approve sets it to 1.
        result = 0;
        return RunGuarded([&] {
            // Thrown as Error outside the inner try, so it is not turned into an ErrorMsg reply
            // and passes to RunGuarded like any other failure.
            if (settings_->Pos == PosOutcome::Fail) throw Error("POS终端通讯失败.");
            try {
                if (!opened_) throw DeviceRefusal("POS终端未打开.");
                text = Approve(kind, text);
                result = 1;
            } catch (const DeviceRefusal& r) {
                // On refusal the request text is replaced by a reply holding only ErrorMsg, and no
                // journal row has been written, because every refusal is thrown before the insert.
                text = LinesText({{"ErrorMsg", r.what()}});
                SetLastError(r.what());
                HostLogWrite(*ctx_, 0, "UnionPayPOS", "交易", std::string("拒绝: ") + r.what());
            }
        });
    }

private:
    bool Present() const { return settings_->PosPresent && type_ == "UnionPayPOS"; }

    // The reply of an approved transaction; raises DeviceRefusal for a declined one.
    std::string Approve(int32_t kind, const std::string& request) {
        // Refuse mode declines every transaction with the configured text, before kind or amount
        // are looked at.
        if (settings_->Pos == PosOutcome::Refuse) throw DeviceRefusal(settings_->PosRefuseText);
        if (kind != kPay && kind != kRefund)
            throw DeviceRefusal("不支持的交易类型[" + std::to_string(kind) + "].");
        Currency amount = RequestMoney(request, "TransAmount");
        if (amount <= Currency()) throw DeviceRefusal("交易金额无效.");
        Connection& db = ServiceDb(*ctx_);
        int32_t refund_of = 0;
        if (kind == kPay) {
            Currency max =
                HasLine(request, "MaxMoney") ? RequestMoney(request, "MaxMoney") : Currency();
            if (max > Currency() && amount > max) throw DeviceRefusal("交易金额超过限额.");
        } else {
            // A refund must name the TransId of a Kind 1 row. A row whose RefundOf already names
            // it blocks a second refund, so one refund per payment is allowed, for at most the
            // paid amount.
            refund_of = RequestInteger(request, "TransId");
            ResultSet paid =
                db.Select("SELECT Amount FROM Core_PosTransactions WHERE TransId = :T AND Kind = 1",
                          {{"T", Variant(refund_of)}});
            if (paid.rows.empty())
                throw DeviceRefusal("原交易[" + std::to_string(refund_of) + "]不存在.");
            if (!db.Select("SELECT 1 FROM Core_PosTransactions WHERE RefundOf = :T",
                           {{"T", Variant(refund_of)}})
                     .rows.empty())
                throw DeviceRefusal("原交易[" + std::to_string(refund_of) + "]已退款.");
            if (amount > paid.rows[0][0].AsCurrency())
                throw DeviceRefusal("退款金额超过原交易金额.");
        }
        std::string memo = LineValue(request, "Memo");
        try {
            // If the memo is not valid hexadecimal, the conversion raises Error and the memo is
            // stored exactly as it arrived.
            memo = HexToText(memo);
        } catch (const Error&) {
            // Kept as sent: the journal shows what arrived.
        }
        db.Execute(
            "INSERT INTO Core_PosTransactions (Kind, Amount, VAA01, VAA07, BillNo, Memo, RefundOf, "
            "TransTime) VALUES (:K, :A, :P, :S, :B, :M, :R, :T)",
            {{"K", Variant(kind)},
             {"A", Variant(amount)},
             {"P", Variant(RequestInteger(request, "VAA01"))},
             {"S", Variant(RequestInteger(request, "VAA07"))},
             {"B", Variant(LineValue(request, "BillNo"))},
             {"M", Variant(memo)},
             {"R", refund_of ? Variant(refund_of) : Variant()},
             {"T", Variant(NowDateTime().DateTimeText())}});
        // The new journal id serves as TransId in the reply and as the base of the reference
        // number.
        int64_t id = db.LastInsertId();
        char reference[16];
        // Pads the id with zeros to twelve digits, so id 42 becomes "000000000042".
        std::snprintf(reference, sizeof reference, "%012lld", static_cast<long long>(id));
        HostLogWrite(*ctx_, 0, "UnionPayPOS", "交易",
                     std::string(kind == kPay ? "消费" : "退货") + " " + amount.FixedText(2) +
                         " 流水号" + std::to_string(id));
        return LinesText({{"TransAmountOk", amount.FixedText(2)},
                          {"TransId", std::to_string(id)},
                          {"TransHISNo", TextToHex(std::string("银联参考号:") + reference)}});
    }

    std::shared_ptr<HostContext> ctx_;
    std::shared_ptr<const ServiceSettings> settings_;
    std::string type_;
    bool opened_ = false;
};

}  // namespace

ComPtr<IQMPOSClient> MakePosTerminal(std::shared_ptr<HostContext> context,
                                     std::shared_ptr<const ServiceSettings> settings) {
    return MakeRef<PosTerminal>(std::move(context), std::move(settings));
}

}  // namespace qm::host
