#pragma once
// Devices of the workstation as host objects: the card reader ("IQMIDCard", identity and
// member cards), its member-consumption interface, and the bank-card terminal ("IQMPOSClient").
// Request and reply texts are lines "name=value" separated by "\r\n".

#include <cstdint>
#include <string>

#include "api/interface.h"
#include "platform/text/currency.h"
#include "platform/text/datetime.h"
#include "platform/text/variant.h"

namespace qm {

class IQMIDCard : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{FCB8F53E-07E7-4DC9-831E-765C2A9BF034}");

    // Opens a device by name ("Default" identity cards, "VBU_Card" and "CustomerCard" member
    // cards); result 1 when opened.
    virtual Status OpenDevice(const std::string& name, int32_t& result) = 0;
    // After a successful read or parse these describe that card or number.
    virtual Status GetName(std::string& name) = 0;
    virtual Status GetSexCode(int32_t& code) = 0;
    virtual Status GetIDNumber(std::string& number) = 0;
    virtual Status GetNation(std::string& nation) = 0;
    virtual Status GetBirthDate(DateTime& date) = 0;
    virtual Status GetAge(int32_t& age) = 0;
    // Reads the card on the device (argument -1); result 1 on success.
    virtual Status ReadCard(int32_t arg, int32_t& result) = 0;
    // Decodes an identity number typed by the user; result 1 on success.
    virtual Status ParseIDNumber(const std::string& number, int32_t flag, int32_t& result) = 0;
    virtual Status GetReady(bool& ready) = 0;
    // Patient registered for the card, 0 when none.
    virtual Status GetPatientId(int32_t& patient_id) = 0;
    virtual Status GetAddress(std::string& address) = 0;
    virtual Status GetIssuer(std::string& issuer) = 0;
    virtual Status GetValidFrom(DateTime& date) = 0;
    virtual Status GetValidTo(DateTime& date) = 0;
    // The photo of the last identity card read, none when there is none.
    virtual Status GetPhoto(ComPtr<IInterface>& photo) = 0;
    // A named field of the member-card record ("ACF01", "SAA09", "ABC02").
    virtual Status GetCardField(const std::string& name, Variant& value) = 0;
    virtual Status GetCardNo(std::string& card_no) = 0;
    virtual Status GetBalance(Currency& balance) = 0;
    // A device setting such as ".AppMode=9"; result 1 when taken.
    virtual Status SendCommand(const std::string& command, int32_t& result) = 0;
};

// The photo of an identity card, as the reader hands it out: the picture's bytes (JPEG or
// BMP as the card stores it).
class IQMPhoto : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{5B0B64C3-1E5A-4F0D-9C66-3F1B7E2A9D41}");
    virtual Status GetData(std::string& bytes) = 0;
};

// Member-card consumption, offered by the card reader when it supports it.
class IQMCustomerCard : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{D051FD89-5A14-46A2-8F9A-81520A3F4CDA}");

    // Kind 1 pays; `text` carries the request in and the reply out; result 1 on success.
    virtual Status Consume(int32_t kind, std::string& text, int32_t& result) = 0;
};

class IQMPOSClient : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{69201BA1-0C33-487F-AEFB-22FC6B26247E}");

    // Chooses the terminal type ("UnionPayPOS").
    virtual Status SelectDevice(const std::string& type) = 0;
    virtual Status GetPresent(bool& present) = 0;
    // Result 1 when the terminal is open.
    virtual Status Open(int32_t& result) = 0;
    // Kind 1 pays, 2 refunds; `text` carries the request in and the reply out; result 1 on
    // success.
    virtual Status Transact(int32_t kind, std::string& text, int32_t& result) = 0;
};

}  // namespace qm
