/*
 * Pays from a member card. It uses or opens a reader and sends the application mode, then sends
 * the request lines through the reader's member-consumption interface. On success the reply is
 * read the same way as a bank-card payment reply.
 */
#include "data/CardPay.h"

#include "data/TCommonPOS.h"
#include "frame/TQmApplication.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/hex.h"

namespace qm {

bool CardPay(IQMIDCard* device, int32_t AppMode, int32_t VAA01, int32_t VAA07, int32_t ACF01,
             Currency& TransAmount, const std::string& Memo, const std::string& BillNo,
             int32_t& TransId, std::string& TransList, Currency MaxMoney) {
    bool ok = false;
    std::string text;
    try {
        ComPtr<IQMIDCard> reader(device);
        // With no device given, the host's reader is fetched and opened as "CustomerCard"; a
        // device passed in is used as it is and is not opened here.
        if (!reader) {
            reader = QmApplication().GetIDCardReader();
            if (!reader) throw Error("读卡设备不可用.");
            int32_t opened = 0;
            CheckHostCall(reader->OpenDevice("CustomerCard", opened), reader.Get());
        }
        // The memo goes as hexadecimal text; amounts go through %f and the other values as they
        // stand.
        text = Format(
            "VAA01=%d\r\nVAA07=%d\r\nACF01=%d\r\nTransAmount=%f\r\nMemo=%s\r\nBillNo=%s\r\n"
            "TransId=%d\r\nMaxMoney=%f",
            {Variant(VAA01), Variant(VAA07), Variant(ACF01), Variant(TransAmount),
             Variant(TextToHex(Memo)), Variant(BillNo), Variant(TransId), Variant(MaxMoney)});
        int32_t taken = 0;
        CheckHostCall(reader->SendCommand(".AppMode=" + std::to_string(AppMode), taken),
                      reader.Get());
        ComPtr<IQMCustomerCard> consumption = reader.As<IQMCustomerCard>();
        if (!consumption) throw Error("请升级会员消费接口.");
        int32_t result = 0;
        CheckHostCall(consumption->Consume(1, text, result), consumption.Get());
        // Only a result of 1 counts as paid; any raised error lands in the catch below.
        ok = result == 1;
    } catch (const std::exception& e) {
        // The windows treat a refused card like a declined one; the reason stays in the log.
        QmApplication().WriteLog(5, "CardPay", "会员消费", e.what());
        ok = false;
    }
    // Reset on every outcome, so a failed payment leaves 0 rather than the requested amount; text
    // is then read as it stands after Consume.
    TransAmount = Currency();
    if (ok) ReadPaymentReply(text, TransAmount, TransId, TransList);
    return ok;
}

}  // namespace qm
