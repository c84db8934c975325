/*
 * Implements the simulated card reader over a shared CardFile. OpenDevice picks a device name,
 * then ReadCard or ParseIDNumber fills one CardState. The Get methods hand out fields of that
 * state, so they are only meaningful after a successful read. Member consumption works through the
 * same file, updating the balance and the transaction number. MakeCardReader decides when the
 * object is made whether it exposes consumption.
 */
#include "host/devices/card_reader.h"

#include <stdexcept>

#include "host/devices/device_refusal.h"
#include "host/services/host_log.h"
#include "host/services/host_object.h"
#include "host/services/request_values.h"
#include "host/services/service_db.h"
#include "platform/text/error.h"
#include "platform/text/hex.h"
#include "platform/text/name_value_lines.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// What the reader reports after a read or a decoded number.
struct CardState {
    IdentityCard Identity;
    // Computed at read time against the current date.
    int32_t Age = 0;
    // Empty unless a member card was read; GetCardField and GetBalance use it to find the card.
    std::string MemberNo;
};

// The photo of the identity card last read, as the reader hands it out.
class CardPhoto : public RefObject<IQMPhoto> {
public:
    // Keeps its own copy of the bytes, so the photo stays valid after a later read resets the
    // state.
    explicit CardPhoto(std::string bytes) : bytes_(std::move(bytes)) {}
    Status GetData(std::string& bytes) override { return bytes = bytes_, kOk; }

private:
    std::string bytes_;
};

// Base decides which interfaces the object exposes; the reader logic is shared by PlainReader and
// ConsumingReader.
template <class Base>
class CardReaderObject : public Base {
public:
    CardReaderObject(std::shared_ptr<HostContext> context,
                     std::shared_ptr<const ServiceSettings> settings,
                     std::shared_ptr<CardFile> cards)
        : Base("IQMIDCard"),
          ctx_(std::move(context)),
          settings_(std::move(settings)),
          cards_(std::move(cards)) {}

    Status OpenDevice(const std::string& name, int32_t& result) override {
        result = 0;
        return this->RunGuarded([&] {
            // Clearing the device first means a failed open leaves GetReady false and ReadCard
            // refusing.
            device_.clear();
            if (!settings_->CardReaderPresent) return this->SetLastError("读卡器未连接.");
            if (name != "Default" && name != "VBU_Card" && name != "CustomerCard")
                return this->SetLastError("不支持的读卡设备[" + name + "].");
            device_ = name;
            result = 1;
        });
    }
    // Ready only after a successful OpenDevice; no card needs to be present.
    Status GetReady(bool& ready) override { return ready = !device_.empty(), kOk; }

    Status ReadCard(int32_t, int32_t& result) override {
        result = 0;
        return this->RunGuarded([&] {
            // Resetting first means a failed read leaves every getter empty rather than showing
            // the previous card.
            state_ = CardState();
            if (device_.empty()) return this->SetLastError("读卡设备未打开.");
            if (device_ == "Default") {
                std::optional<IdentityCard> card = cards_->IdentityOnReader();
                if (!card) return this->SetLastError("没有检测到身份证.");
                state_.Identity = *card;
                state_.Age = AgeOn(card->BirthDate, NowDateTime());
            } else {
                // VBU_Card and CustomerCard both read the member card named by VBU_Card in
                // [Reader]. Only PatientId and Name are copied into the identity fields.
                std::string card_no = cards_->MemberOnReader();
                if (card_no.empty()) return this->SetLastError("没有检测到会员卡.");
                state_.MemberNo = card_no;
                state_.Identity.PatientId = IntegerField(card_no, "PatientId");
                state_.Identity.Name = cards_->MemberField(card_no, "Name");
            }
            result = 1;
        });
    }

    Status ParseIDNumber(const std::string& number, int32_t, int32_t& result) override {
        result = 0;
        return this->RunGuarded([&] {
            state_ = CardState();
            std::optional<IdentityNumberInfo> info = ParseIdentityNumber(number);
            if (!info) return this->SetLastError("身份证号[" + number + "]无效.");
            // A card listed in the file supplies the name, address and other fields, and the
            // decoded number then overrides its number, birth date and sex. For an unlisted number
            // only those three fields and the age are set.
            if (std::optional<IdentityCard> known = cards_->Identity(info->Number))
                state_.Identity = *known;
            state_.Identity.Number = info->Number;
            state_.Identity.BirthDate = info->BirthDate;
            state_.Identity.Sex = info->Sex;
            state_.Age = AgeOn(info->BirthDate, NowDateTime());
            result = 1;
        });
    }

    Status GetName(std::string& v) override { return v = state_.Identity.Name, kOk; }
    Status GetSexCode(int32_t& v) override { return v = state_.Identity.Sex, kOk; }
    Status GetIDNumber(std::string& v) override { return v = state_.Identity.Number, kOk; }
    Status GetNation(std::string& v) override { return v = state_.Identity.Nation, kOk; }
    Status GetBirthDate(DateTime& v) override { return v = state_.Identity.BirthDate, kOk; }
    Status GetAge(int32_t& v) override { return v = state_.Age, kOk; }
    Status GetPatientId(int32_t& v) override { return v = state_.Identity.PatientId, kOk; }
    Status GetAddress(std::string& v) override { return v = state_.Identity.Address, kOk; }
    Status GetIssuer(std::string& v) override { return v = state_.Identity.Issuer, kOk; }
    Status GetValidFrom(DateTime& v) override { return v = state_.Identity.ValidFrom, kOk; }
    Status GetValidTo(DateTime& v) override { return v = state_.Identity.ValidTo, kOk; }
    Status GetPhoto(ComPtr<IInterface>& photo) override {
        // Reset first, so a card without a photo yields a null pointer rather than the previous
        // photo.
        photo.Reset();
        if (!state_.Identity.Photo.empty())
            photo = MakeRef<CardPhoto>(
                std::string(state_.Identity.Photo.begin(), state_.Identity.Photo.end()));
        return kOk;
    }
    Status GetCardField(const std::string& name, Variant& value) override {
        return this->RunGuarded([&] {
            value = Variant();
            // Without a member read the value stays null, and an empty field also gives null
            // rather than "".
            if (state_.MemberNo.empty()) return;
            std::string text = cards_->MemberField(state_.MemberNo, name);
            if (!text.empty()) value = Variant(std::move(text));
        });
    }
    Status GetCardNo(std::string& v) override { return v = state_.MemberNo, kOk; }
    Status GetBalance(Currency& v) override {
        // Reads the balance from the file on each call, so it shows deductions made since the card
        // was read.
        return this->RunGuarded(
            [&] { v = state_.MemberNo.empty() ? Currency() : cards_->Balance(state_.MemberNo); });
    }
    Status SendCommand(const std::string& command, int32_t& result) override {
        result = 0;
        return this->RunGuarded([&] {
            // Only ".AppMode=" is accepted, and substr(9) skips exactly that prefix, so
            // ".AppMode=X" stores "X".
            if (!StartsText(command, ".AppMode="))
                return this->SetLastError("不支持的命令[" + command + "].");
            app_mode_ = command.substr(9);
            result = 1;
        });
    }

protected:
    // Member consumption (for the reader that offers it).
    Status ConsumeCard(int32_t kind, std::string& text, int32_t& result) {
        result = 0;
        // text carries the request in and the reply out. A DeviceRefusal becomes an ErrorMsg reply
        // with result 0 and a log entry; other exceptions are left to RunGuarded.
        return this->RunGuarded([&] {
            try {
                text = ConsumeFromCard(kind, text);
                result = 1;
            } catch (const DeviceRefusal& r) {
                text = LinesText({{"ErrorMsg", r.what()}});
                this->SetLastError(r.what());
                HostLogWrite(*ctx_, 0, "CustomerCard", "会员消费",
                             std::string("拒绝: ") + r.what());
            }
        });
    }

private:
    int32_t IntegerField(const std::string& card_no, const char* field) {
        std::string text = cards_->MemberField(card_no, field);
        // An absent field gives 0. Otherwise the text is parsed by RequestInteger as a one-line
        // "field=value" request.
        return text.empty() ? 0 : RequestInteger(std::string(field) + "=" + text, field);
    }

    // The reply of an approved consumption; raises DeviceRefusal for a declined one.
    std::string ConsumeFromCard(int32_t kind, const std::string& request) {
        // Every check comes before any write, so a refusal leaves the balance and the transaction
        // number unchanged.
        if (device_ != "CustomerCard" && device_ != "VBU_Card")
            throw DeviceRefusal("会员卡设备未打开.");
        if (kind != 1) throw DeviceRefusal("不支持的消费类型[" + std::to_string(kind) + "].");
        // The card must still be on the reader when it is charged, not only when it was read.
        std::string card_no = cards_->MemberOnReader();
        if (card_no.empty()) throw DeviceRefusal("没有检测到会员卡.");
        Currency amount = RequestMoney(request, "TransAmount");
        if (amount <= Currency()) throw DeviceRefusal("消费金额无效.");
        // A missing MaxMoney, or one of 0 or less, means no limit.
        Currency max =
            HasLine(request, "MaxMoney") ? RequestMoney(request, "MaxMoney") : Currency();
        if (max > Currency() && amount > max) throw DeviceRefusal("消费金额超过限额.");
        int32_t patient = RequestInteger(request, "VAA01");
        int32_t owner = IntegerField(card_no, "PatientId");
        // The owner check applies only when both the request's VAA01 and the card's PatientId are
        // above 0.
        if (patient > 0 && owner > 0 && patient != owner)
            throw DeviceRefusal("会员卡不属于当前病人.");
        Currency balance = cards_->Balance(card_no);
        if (balance < amount) throw DeviceRefusal("会员卡余额不足.");
        // For example, a balance of 500.00 and a TransAmount of 120.50 leave 379.50, and TransId
        // is LastTransId plus one.
        cards_->SetBalance(card_no, balance - amount);
        int32_t id = cards_->NextTransId();
        HostLogWrite(*ctx_, 0, "CustomerCard", "会员消费",
                     "卡号" + card_no + " 消费 " + amount.FixedText(2) + " 余额 " +
                         (balance - amount).FixedText(2));
        return LinesText({{"TransAmountOk", amount.FixedText(2)},
                          {"TransId", std::to_string(id)},
                          {"TransHISNo", TextToHex("会员卡:" + card_no)}});
    }

    std::shared_ptr<HostContext> ctx_;
    std::shared_ptr<const ServiceSettings> settings_;
    std::shared_ptr<CardFile> cards_;
    std::string device_;
    std::string app_mode_;
    // Overwritten by each ReadCard and ParseIDNumber call.
    CardState state_;
};

using PlainReader = CardReaderObject<HostObject<IQMIDCard, IQMInterface>>;

// Adds IQMCustomerCard to the same reader and forwards Consume to the shared logic.
class ConsumingReader
    : public CardReaderObject<HostObject<IQMIDCard, IQMCustomerCard, IQMInterface>> {
public:
    using CardReaderObject::CardReaderObject;
    Status Consume(int32_t kind, std::string& text, int32_t& result) override {
        return ConsumeCard(kind, text, result);
    }
};

}  // namespace

ComPtr<IQMIDCard> MakeCardReader(std::shared_ptr<HostContext> context,
                                 std::shared_ptr<const ServiceSettings> settings,
                                 std::shared_ptr<CardFile> cards) {
    // Whether the object offers Consume is fixed when it is made.
    if (settings->CardConsumption)
        return MakeRef<ConsumingReader>(std::move(context), std::move(settings), std::move(cards));
    return MakeRef<PlainReader>(std::move(context), std::move(settings), std::move(cards));
}

}  // namespace qm::host
