/*
 * Simulates the insurance centre. InsuranceComponent passes each Execute to
 * InsuranceCentre::Answer, which reads the Centre_Settings row, short-circuits business requests
 * according to Outcome, and otherwise builds or completes an XML reply with pugixml. Refusal is
 * thrown inside Answer for request-level failures and becomes result 3 with its text in `error`;
 * Error and other exceptions leave Answer and reach RunGuarded. The centre holds its HostContext
 * weakly, so each database access goes through Context(), which raises once the host is gone.
 */
#include "host/components/insurance_centre.h"

#include <pugixml.hpp>

#include "host/services/host_object.h"
#include "host/services/service_db.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm::host {
namespace {

// Command codes the module sends, as listed in the header.
constexpr int32_t kCount = 100001;
constexpr int32_t kSettings = 100002;
constexpr int32_t kReadPerson = 100210;
constexpr int32_t kRegister = 100601;
constexpr int32_t kCancel = 100603;

// Result codes returned to the module.
constexpr int kDone = 1;
constexpr int kCancelled = 2;
constexpr int kFailed = 3;

// Values of Centre_Registrations.State.
constexpr int kRegistered = 1;
constexpr int kCancelledThere = 2;

// A refusal of the centre: answered as 3 with the text.
struct Refusal {
    std::string text;
};

// Saves with no indentation and no XML declaration, so the reply is the root element on one line.
// The writer appends each chunk pugixml hands it.
std::string XmlText(const pugi::xml_document& doc) {
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return writer.out;
}

// The request's document; a request the centre cannot read is refused.
void LoadRequest(pugi::xml_document& doc, const std::string& text) {
    // A document that parses but has no Root element is refused as well. Refusal is thrown so that
    // Answer turns it into 3.
    if (!doc.load_string(text.c_str()) || !doc.child("Root"))
        throw Refusal{"医保中心无法识别请求数据"};
}

// The first row of a record in the request, created when the request has none.
pugi::xml_node RecordRow(pugi::xml_document& doc, const char* record) {
    // A missing record or row is created so the reply can be filled in, and a new row gets
    // RecordID 1. Only the first Ie row is used; any further rows stay as sent.
    pugi::xml_node root = doc.child("Root");
    pugi::xml_node node = root.child(record);
    if (!node) node = root.append_child(record);
    pugi::xml_node row = node.child("Ie");
    if (!row) {
        row = node.append_child("Ie");
        row.append_attribute("RecordID") = "1";
    }
    return row;
}

std::string Attr(pugi::xml_node row, const char* name) { return row.attribute(name).value(); }

void SetAttr(pugi::xml_node row, const char* name, const std::string& value) {
    pugi::xml_attribute a = row.attribute(name);
    if (!a) a = row.append_attribute(name);
    a.set_value(value.c_str());
}

void SetAttr(pugi::xml_node row, const char* name, const Variant& value) {
    // A null column leaves the attribute as the request had it, so a value the client sent
    // survives.
    if (value.IsNull()) return;
    SetAttr(row, name, value.AsText());
}

class InsuranceComponent : public HostComponent {
public:
    explicit InsuranceComponent(std::shared_ptr<InsuranceCentre> centre)
        : HostComponent("Qm.Insurance"), centre_(std::move(centre)) {}

    // result is zeroed first so a call that throws inside RunGuarded reports 0. Answer's `error`,
    // empty on success, is passed to SetLastError after each answered request.
    Status Execute(int32_t command, int32_t param, std::string& text, int32_t& result) override {
        result = 0;
        return RunGuarded([&] {
            std::string error;
            result = centre_->Answer(command, param, text, error);
            SetLastError(error);
        });
    }

private:
    std::shared_ptr<InsuranceCentre> centre_;
};

}  // namespace

ComPtr<IQMExtention> InsuranceCentre::MakeComponent() {
    // Connected is checked only here. Answer does not check it again, so a component already
    // handed out keeps answering after Connected goes back to 0.
    ResultSet r = ServiceDb(Context()).Select("SELECT Connected FROM Centre_Settings WHERE ID = 1");
    if (r.rows.empty() || r.rows[0][0].AsInteger() == 0) throw Error("医保中心未连接。");
    return MakeRef<InsuranceComponent>(shared_from_this());
}

HostContext& InsuranceCentre::Context() {
    std::shared_ptr<HostContext> ctx = context_.lock();
    if (!ctx) throw Error("宿主已关闭.");
    return *ctx;
}

int32_t InsuranceCentre::Answer(int32_t command, int32_t param, std::string& text,
                                std::string& error) {
    // Recorded before the settings are read, so a request that then fails or throws still appears
    // in Requests().
    requests_.push_back(command);
    error.clear();
    Connection& db = ServiceDb(Context());
    ResultSet settings =
        db.Select("SELECT Count, Card, Outcome, RefuseText FROM Centre_Settings WHERE ID = 1");
    if (settings.rows.empty()) throw Error("医保中心未配置。");
    const int64_t interfaces = settings.rows[0][0].AsInt64();
    const std::string card(Trim(settings.rows[0][1].AsText()));
    const std::string outcome(Trim(settings.rows[0][2].AsText()));
    // Only the three business commands obey Outcome; 100001 and 100002 are answered from the books
    // whatever Outcome says.
    const bool business = command == kReadPerson || command == kRegister || command == kCancel;
    // Refuse answers 3 with RefuseText and Timeout answers 3 with a fixed text. Cancel answers 2
    // and leaves `text` as sent. Malformed and Partial answer 1 with a bad or empty document. Any
    // other Outcome throws Error, which escapes Answer instead of answering 3.
    if (business && !SameText(outcome, "Answer")) {
        if (SameText(outcome, "Refuse")) {
            error = settings.rows[0][3].AsText();
            return kFailed;
        }
        if (SameText(outcome, "Cancel")) return kCancelled;
        if (SameText(outcome, "Malformed")) {
            // The reply stops inside the IAR25 attribute, so it is not well-formed XML.
            text = "<Root><IAR1><Ie IAR25=\"";
            return kDone;
        }
        if (SameText(outcome, "Partial")) {
            text = "<Root/>";
            return kDone;
        }
        if (SameText(outcome, "Timeout")) {
            error = "连接医保中心超时，请稍后重试";
            return kFailed;
        }
        throw Error("医保中心的应答方式[" + outcome + "]无效。");
    }
    try {
        pugi::xml_document doc;
        switch (command) {
            case kCount: {
                // This reply uses upper-case ROOT and COUNT, unlike the other replies.
                pugi::xml_node root = doc.append_child("ROOT");
                root.append_child("COUNT").text().set(std::to_string(interfaces).c_str());
                break;
            }
            case kSettings: {
                ResultSet r = db.Select(
                    "SELECT IAJ03, IAJ04, IAJ05 FROM IAJ1 WHERE IAA01 = :I ORDER BY IAJ01",
                    {{"I", Variant(param)}});
                // The settings rows are read first, but an institution missing from IAA1 is
                // refused whatever they hold.
                if (db.Select("SELECT 1 FROM IAA1 WHERE IAA01 = :I", {{"I", Variant(param)}})
                        .rows.empty())
                    throw Refusal{"保险机构[" + std::to_string(param) + "]未开通医保接口"};
                pugi::xml_node node = doc.append_child("Root").append_child("IAJ1");
                // RecordIDs run from 1 in IAJ01 order, and null columns leave their attribute out.
                int n = 0;
                for (const auto& row : r.rows) {
                    pugi::xml_node ie = node.append_child("Ie");
                    SetAttr(ie, "RecordID", std::to_string(++n));
                    SetAttr(ie, "IAJ03", row[0]);
                    SetAttr(ie, "IAJ04", row[1]);
                    SetAttr(ie, "IAJ05", row[2]);
                }
                break;
            }
            case kReadPerson: {
                LoadRequest(doc, text);
                pugi::xml_node person = RecordRow(doc, "PersonInfo");
                pugi::xml_node reg = RecordRow(doc, "IAR1");
                // The lookup key is the Card of the settings (the card in the reader), then IAK05
                // of IAR1, then IDNumber of PersonInfo, and that last case switches the WHERE
                // column. For example, with Card empty and IAK05 " 123 ", the key is "123" and it
                // is matched on IAK05.
                std::string where = "IAK05 = :K";
                std::string key = card;
                if (key.empty()) key = Trim(Attr(reg, "IAK05"));
                if (key.empty()) {
                    where = "IDNumber = :K";
                    key = Trim(Attr(person, "IDNumber"));
                }
                if (key.empty()) throw Refusal{"未读到医保卡，请插卡后重试"};
                // `where` is one of the two literal clauses above, and the key itself is bound as
                // :K.
                ResultSet r = db.Select(
                    "SELECT PtName, Sex, BirthDay, IDNumber, Folk, Address, PtType, IAK05, IAK04, "
                    "IAB02, IAR13, IAR15, IAR43, IAR45, IAK22, IAR26, IAR33 FROM "
                    "Centre_InsuredPersons WHERE IAA01 = :I AND " +
                        where,
                    {{"I", Variant(param)}, {"K", Variant(key)}});
                if (r.rows.empty()) throw Refusal{"未找到参保人员信息[" + key + "]"};
                // Only the first matching person is used.
                const auto& p = r.rows[0];
                static const char* const kPerson[] = {"PtName", "Sex",     "BirthDay", "IDNumber",
                                                      "Folk",   "Address", "PtType"};
                // Columns 0 to 6 of the select go to PersonInfo and columns 7 to 16 go to IAR1.
                // The counts 7 and 10 must stay in step with both arrays and the select list.
                for (size_t i = 0; i < 7; ++i) SetAttr(person, kPerson[i], p[i]);
                static const char* const kReg[] = {"IAK05", "IAK04", "IAB02", "IAR13", "IAR15",
                                                   "IAR43", "IAR45", "IAK22", "IAR26", "IAR33"};
                for (size_t i = 0; i < 10; ++i) SetAttr(reg, kReg[i], p[7 + i]);
                SetAttr(reg, "IAA01", std::to_string(param));
                break;
            }
            case kRegister: {
                LoadRequest(doc, text);
                pugi::xml_node stay = RecordRow(doc, "RegInfo");
                pugi::xml_node reg = RecordRow(doc, "IAR1");
                const std::string number(Trim(Attr(reg, "IAK05")));
                int64_t vae01 = 0;
                // VAE01 must parse as a positive integer. "0", "-3" and "abc" are all refused.
                if (!TryParseInteger(Trim(Attr(stay, "VAE01")), vae01) || vae01 <= 0)
                    throw Refusal{"住院登记信息缺少住院就诊ID"};
                ResultSet person = db.Select(
                    "SELECT PtName, IAR33 FROM Centre_InsuredPersons WHERE IAA01 = :I AND IAK05 = "
                    ":K",
                    {{"I", Variant(param)}, {"K", Variant(number)}});
                if (person.rows.empty()) throw Refusal{"参保人员[" + number + "]不存在"};
                // Lists the person's open registrations at this institution. One for a different
                // stay refuses the request, and one for the same stay hands back its serial, so a
                // resend answers the same registration.
                ResultSet same = db.Select(
                    "SELECT IAR25, VAE01 FROM Centre_Registrations WHERE IAA01 = :I AND IAK05 = :K "
                    "AND State = :S",
                    {{"I", Variant(param)}, {"K", Variant(number)}, {"S", Variant(kRegistered)}});
                std::string serial;
                for (const auto& row : same.rows) {
                    if (row[1].AsInt64() != vae01)
                        throw Refusal{"参保人员[" + number + "]已在中心办理住院登记，未出院"};
                    serial = row[0].AsText();
                }
                if (serial.empty()) {
                    // Serial is "ZX", then the institution, then the next rowid padded to 8
                    // digits. With param 12 and Max(rowid) 41 it is "ZX1200000042"; numbers of
                    // more than 8 digits are kept whole.
                    const int64_t next =
                        db.Select("SELECT IfNull(Max(rowid), 0) + 1 FROM Centre_Registrations")
                            .rows[0][0]
                            .AsInt64();
                    std::string digits = std::to_string(next);
                    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
                    serial = "ZX" + std::to_string(param) + digits;
                    db.Execute(
                        "INSERT INTO Centre_Registrations (IAR25, IAA01, IAK05, VAE01, PtName, "
                        "IAI03, State, Registered) VALUES (:R, :I, :K, :V, :N, :C, :S, getdate())",
                        {{"R", Variant(serial)},
                         {"I", Variant(param)},
                         {"K", Variant(number)},
                         {"V", Variant(vae01)},
                         {"N", person.rows[0][0]},
                         {"C", Variant(Attr(reg, "IAI03"))},
                         {"S", Variant(kRegistered)}});
                }
                // The reply carries the registration serial and the balance IAR33 from the
                // person's row.
                SetAttr(reg, "IAR25", serial);
                SetAttr(reg, "IAR33", person.rows[0][1]);
                break;
            }
            case kCancel: {
                LoadRequest(doc, text);
                pugi::xml_node stay = RecordRow(doc, "RegInfo");
                int64_t vae01 = 0;
                if (!TryParseInteger(Trim(Attr(stay, "VAE01")), vae01) || vae01 <= 0)
                    throw Refusal{"住院登记信息缺少住院就诊ID"};
                // Cancels each open registration of the stay at the institution. With no row
                // changed, as on a second cancel, the request is refused.
                const int64_t changed = db.Execute(
                    "UPDATE Centre_Registrations SET State = :C, Cancelled = getdate() WHERE "
                    "IAA01 = :I AND VAE01 = :V AND State = :S",
                    {{"C", Variant(kCancelledThere)},
                     {"I", Variant(param)},
                     {"V", Variant(vae01)},
                     {"S", Variant(kRegistered)}});
                if (changed == 0) throw Refusal{"中心没有该病人的住院登记"};
                break;
            }
            // Reached by any command other than the five above, since the Outcome check applies
            // only to business commands.
            default:
                throw Refusal{"医保接口不支持交易[" + std::to_string(command) + "]"};
        }
        // The reply replaces `text` only on success, so refusals leave the request text as it was.
        // Only successful requests are logged.
        text = XmlText(doc);
        HostLogWrite(Context(), 0, "Qm.Insurance", "医保交易", std::to_string(command));
        return kDone;
    } catch (const Refusal& refusal) {
        error = refusal.text;
        return kFailed;
    }
}

}  // namespace qm::host
