// The "name=value" texts host and module read, picked by the first byte of the input
// (fuzz_selector.h); the rest is the text:
//   l  lines as read and written (name_value_lines.h): what is written must read back the same
//   q  the numbers of a device request (request_values.h)
//   y  a card payment's reply as the module reads it (ReadPaymentReply)
//   g  the grid toolkit's translation table, read and made active
//   c  a connection text; a value quoted for it must come back unchanged
//   f  a settings file of sections, read as the card reader's card file
//   t  a request to the POS terminal: payment or refund by the second byte
//   k  a request to the card reader's member consumption
//   s  a report query's parameter lines for the "QM.System" component, report by the second byte
//   o  a printer's variables: SetVars, report data of the data-set code on the first line, print
//   r  a request to the "QM.Rate" component, function by the second byte
// Each must answer or refuse with a message, never crash.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "api/components.h"
#include "api/devices.h"
#include "api/print.h"
#include "data/TCommonPOS.h"
#include "frame/TGridTranslation.h"
#include "fuzz/fuzz_host_context.h"
#include "fuzz/fuzz_selector.h"
#include "host/devices/card_file.h"
#include "host/services/request_values.h"
#include "platform/db/driver.h"
#include "platform/text/error.h"
#include "platform/text/name_value_lines.h"
#include "platform/toolkit/ini_file.h"

namespace {

using qm::ComPtr;

[[noreturn]] void Broken(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s:\n%.*s\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

void Lines(std::string_view text) {
    const qm::NameValueList lines = qm::ReadLines(text);
    for (const auto& [name, value] : lines) {
        if (qm::LineValue(text, name) != qm::FindLineValue(text, name).value_or("") ||
            !qm::HasLine(text, name))
            Broken("a line read is not found by its name", text);
    }
    std::string written;
    try {
        written = qm::LinesText(lines);
    } catch (const qm::Error&) {
        return;  // names and values that would not read back are refused
    }
    if (qm::ReadLines(written) != lines) Broken("the lines written do not read back", text);
}

void RequestNumbers(std::string_view text) {
    try {
        qm::host::RequestMoney(text, "TransAmount");
    } catch (const qm::Error&) {
    }
    try {
        qm::host::RequestInteger(text, "VAA01");
    } catch (const qm::Error&) {
    }
}

void PaymentReply(const std::string& text) {
    qm::Currency amount;
    int32_t id = 0;
    std::string list;
    qm::ReadPaymentReply(text, amount, id, list);
}

void Translation(std::string_view text) {
    qm::TGridTranslation translation;
    translation.LoadFromText(text);
    translation.Activate(qm::kLocaleChinese);
}  // the toolkit's own texts come back here

void ConnectionText(std::string_view text) {
    qm::ConnectionText(text).Get({"Database", "Data Source"});
    const std::string quoted = "Database=" + qm::ConnectionText::Quote(text) + ";Driver=Embedded";
    if (qm::ConnectionText(quoted).Get({"Database"}) != text)
        Broken("a quoted value does not come back", text);
}

void SettingsFile(std::string_view text) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("qm-fuzz-" + std::to_string(getpid()) + ".ini"))
            .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    try {
        qm::ui::IniFile ini(path);
        for (const std::string& section : ini.ReadSections())
            for (const std::string& key : ini.ReadSection(section)) ini.ReadInteger(section, key);
        qm::host::CardFile cards(path);
        cards.IdentityOnReader();
        const std::string member = cards.MemberOnReader();
        cards.Balance(member);
    } catch (const qm::Error&) {
    }
    std::remove(path.c_str());
}

void PosRequest(uint8_t kind, std::string text) {
    auto pos = qm::fuzz::TheFuzzHost().Object("IQMPOSClient").As<qm::IQMPOSClient>();
    int32_t result = 0;
    pos->SelectDevice("UnionPayPOS");
    pos->Open(result);
    pos->Transact(kind % 2 + 1, text, result);
}

void ConsumptionRequest(std::string text) {
    auto reader = qm::fuzz::TheFuzzHost().Object("IQMIDCard");
    int32_t result = 0;
    reader.As<qm::IQMIDCard>()->OpenDevice("VBU_Card", result);
    reader.As<qm::IQMCustomerCard>()->Consume(1, text, result);
}

void ReportQuery(uint8_t report, std::string_view lines) {
    // The first line decides: the parameters are never asked for in a window here.
    std::string text = "##NoDialog=1\r\n" + std::string(lines);
    auto system = qm::fuzz::TheFuzzHost().Component("QM.System").As<qm::IQMExtention>();
    int32_t result = 0;
    system->Execute(qm::kSystemRunReport, report % 6, text, result);
}

void PrintVariables(std::string_view input) {
    const size_t end = input.find('\n');
    const std::string code(input.substr(0, end));
    const std::string vars(end == std::string_view::npos ? std::string_view()
                                                         : input.substr(end + 1));
    auto printer = qm::fuzz::TheFuzzHost().services->Print->MakePrintObject();
    int32_t result = 0;
    printer->Command("SetVars " + vars, result);
    printer->LoadData(code, vars, "", result);
    printer->Print(1, 0, 0, result);
}

void RateRequest(uint8_t function, std::string text) {
    static const int32_t kFunctions[] = {qm::kRateReprint,       qm::kRateChooseBatch,
                                         qm::kRateCurrentNumber, qm::kRateCheckNumber,
                                         qm::kRateNamedValue,    qm::kRateVerifyPassword};
    auto rate = qm::fuzz::TheFuzzHost().Component("QM.Rate").As<qm::IQMExtention>();
    int32_t result = 0;
    rate->Execute(kFunctions[function % 6], 0, text, result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const uint8_t second = rest.empty() ? 0 : static_cast<uint8_t>(rest[0]);
    const std::string after_second(rest.empty() ? rest : rest.substr(1));
    switch (qm::fuzz::SelectedParser("lqygcftksor", data[0])) {
        case 0:
            Lines(rest);
            break;
        case 1:
            RequestNumbers(rest);
            break;
        case 2:
            PaymentReply(std::string(rest));
            break;
        case 3:
            Translation(rest);
            break;
        case 4:
            ConnectionText(rest);
            break;
        case 5:
            SettingsFile(rest);
            break;
        case 6:
            PosRequest(second, after_second);
            break;
        case 7:
            ConsumptionRequest(std::string(rest));
            break;
        case 8:
            ReportQuery(second, after_second);
            break;
        case 9:
            PrintVariables(rest);
            break;
        default:
            RateRequest(second, after_second);
            break;
    }
    return 0;
}
