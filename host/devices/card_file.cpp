/*
 * Reads and updates the card file through an IniFile: "ID <number>" sections hold identity cards,
 * "Member <card>" sections hold member cards, and [Reader] names the cards on the reader and the
 * last transaction number. Free functions decode identity numbers and compute ages, and
 * WriteDemoCardFile builds a first file from a database's patients. CardFile reads fields on
 * demand, so each call sees the file's current values. Its constructor reads every card once, only
 * so that bad dates or balances raise at construction.
 */
#include "host/devices/card_file.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/error.h"
#include "platform/text/hex.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// Section names follow the file layout; the constructor strips the same prefixes by their lengths
// (3 and 7).
std::string IdSection(const std::string& number) { return "ID " + number; }
std::string MemberSection(const std::string& card_no) { return "Member " + card_no; }

// An absent or empty key gives the default DateTime. Text that does not parse raises Error naming
// the section, key and value, rather than yielding a wrong date.
DateTime ReadDate(const ui::IniFile& ini, const std::string& section, const char* key) {
    std::string text = ini.ReadString(section, key);
    if (text.empty()) return DateTime();
    std::optional<DateTime> date = DateTime::TryParse(text);
    if (!date) throw Error("卡片文件[" + section + "] " + key + "=" + text + " 不是有效日期.");
    return *date;
}

// An empty view counts as all digits, so callers check the length first.
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::optional<IdentityNumberInfo> ParseIdentityNumber(std::string_view number) {
    // Upper-casing lets a lower-case check character "x" match the table, and the returned Number
    // is this normalized form.
    std::string n = AsciiUpper(Trim(number));
    int year = 0, month = 0, day = 0, sex_digit = 0;
    if (n.size() == 18) {
        // Only the first 17 characters must be digits; the 18th is the check character, which may
        // be X.
        if (!AllDigits(std::string_view(n).substr(0, 17))) return std::nullopt;
        static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        int sum = 0;
        for (int i = 0; i < 17; ++i) sum += (n[i] - '0') * kWeights[i];
        // Each digit times its weight is summed, and the sum modulo 11 indexes the 11-character
        // check string; a mismatch rejects the number.
        if (n[17] != "10X98765432"[sum % 11]) return std::nullopt;
        year = std::stoi(n.substr(6, 4));
        month = std::stoi(n.substr(10, 2));
        day = std::stoi(n.substr(12, 2));
        sex_digit = n[16] - '0';
    } else if (n.size() == 15) {
        if (!AllDigits(n)) return std::nullopt;
        // Old numbers carry a two-digit year, so "88" at positions 6-7 gives 1988.
        year = 1900 + std::stoi(n.substr(6, 2));
        month = std::stoi(n.substr(8, 2));
        day = std::stoi(n.substr(10, 2));
        sex_digit = n[14] - '0';
    } else {
        return std::nullopt;
    }
    // Rejects impossible dates such as month 13, even when the check character matches.
    if (!DateTime::IsValidDate(year, month, day)) return std::nullopt;
    // An odd sex digit gives 1 and an even one gives 2, for example 7 gives 1 and 4 gives 2.
    return IdentityNumberInfo{n, DateTime::FromDate(year, month, day), sex_digit % 2 ? 1 : 2};
}

// The year difference drops by one until the birthday's month and day are reached. For a birthday
// on month 5 day 10, on month 5 day 9 twenty-four years later the age is 23. A birth after today
// clamps to 0.
int32_t AgeOn(DateTime birth, DateTime today) {
    DateParts b = birth.Parts(), t = today.Parts();
    int32_t age = t.year - b.year;
    if (t.month < b.month || (t.month == b.month && t.day < b.day)) --age;
    return age < 0 ? 0 : age;
}

namespace {

// The check character of the first 17 digits of an identity number.
char IdentityCheck(std::string_view first17) {
    // Uses the same weights and check string as ParseIdentityNumber, so a 17-digit string
    // completed here passes that check.
    static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
    return "10X98765432"[sum % 11];
}

constexpr int kDemoIdentities = 3;
constexpr int kDemoMembers = 3;

}  // namespace

// Returns false without touching an existing file, so an edited card file is kept.
bool WriteDemoCardFile(const std::string& path, Connection& db) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return false;
    std::ostringstream ids, members;
    std::string first_id, first_member;

    // The loop reads the selected columns by index 0-7, so their order here matters.
    ResultSet people = db.Select(
        "SELECT VAA01, VAA05, VAA15, ABW01, ABQ02, IfNull(VAA28, VAA33), VAA32, VAA75 FROM VAA1 "
        "WHERE VAA61 = 0 AND length(VAA15) = 18 ORDER BY VAA01");
    int written = 0;
    for (const auto& row : people.rows) {
        std::optional<IdentityNumberInfo> info = ParseIdentityNumber(row[2].AsText());
        // Numbers that fail the check are skipped without counting, so fewer than kDemoIdentities
        // cards may be written.
        if (!info) continue;
        // The card was issued on the day the patient registered and holds for twenty years.
        DateTime issued = row[7].AsDateTime().DateOnly();
        // Sex and birth date come from the decoded number, not from the row. The issuer is VAA32
        // with a suffix appended.
        ids << "\n[ID " << info->Number << "]\nName=" << row[1].AsText() << "\nSex=" << info->Sex
            << "\nNation=" << row[4].AsText() << "\nBirthDate=" << info->BirthDate.DateText()
            << "\nAddress=" << row[5].AsText() << "\nIssuer=" << row[6].AsText() << "公安局"
            << "\nValidFrom=" << issued.DateText() << "\nValidTo=" << issued.AddYears(20).DateText()
            << "\nPatientId=" << row[0].AsInteger() << "\n";
        if (first_id.empty()) first_id = info->Number;
        if (++written == kDemoIdentities) break;
    }
    // Someone not registered yet: reading the card fills a new patient record.
    std::string newcomer = "33010619880315002";
    // Appending the computed check character turns the 17-digit literal into a valid 18-character
    // number.
    newcomer += IdentityCheck(newcomer);
    // Added only while no patient has this number; PatientId=0 marks it as not registered.
    if (db.Select("SELECT 1 FROM VAA1 WHERE VAA15 = :N", {{"N", Variant(newcomer)}}).rows.empty()) {
        ids << "\n[ID " << newcomer << "]\nName=林晓雯\nSex=2\nNation=汉族\nBirthDate=1988-03-15"
            << "\nAddress=浙江省杭州市西湖区文三路128号\nIssuer=杭州市公安局西湖分局"
            << "\nValidFrom=2015-06-01\nValidTo=2035-06-01\nPatientId=0\n";
        // Goes on the reader only when no patient card was written.
        if (first_id.empty()) first_id = newcomer;
    }

    ResultSet cards = db.Select(
        "SELECT VAA02, VAA01, VAA05, ABC02, VBM04 FROM VAA1 WHERE VAA61 = 0 AND trim(IfNull(VAA02, "
        "'')) <> '' "
        "ORDER BY VAA01 LIMIT " +
        std::to_string(kDemoMembers));
    for (const auto& row : cards.rows) {
        // A null, zero or negative VBM04 becomes 500.00, so each demo card can pay.
        Currency balance = row[4].IsNull() ? Currency() : Currency::Parse(row[4].AsText());
        if (balance <= Currency()) balance = Currency::FromInt(500);
        members << "\n[Member " << row[0].AsText() << "]\nPatientId=" << row[1].AsInteger()
                << "\nName=" << row[2].AsText() << "\nBalance=" << balance.FixedText(2)
                << "\nABC02=" << row[3].AsText() << "\n";
        if (first_member.empty()) first_member = row[0].AsText();
    }

    // [Reader] is written before the card sections. An empty first_id or first_member leaves that
    // device without a card.
    std::ofstream out(path, std::ios::binary);
    out << "; 演示卡片: 读卡器上的身份证(Default)和会员卡(VBU_Card), 以及已知的身份证和会员卡.\n"
        << "; 换卡: 改 [Reader] 的 Default 或 VBU_Card; 余额和交易号由读卡器写回.\n"
        << "[Reader]\nDefault=" << first_id << "\nVBU_Card=" << first_member << "\nLastTransId=0\n"
        << ids.str() << members.str();
    // Closing flushes the stream, so checking it afterwards catches both a failed open and a
    // failed write.
    out.close();
    if (!out) throw Error("无法写入卡片文件 " + path + ".");
    return true;
}

// Each card is read once and the result discarded, so an unreadable date or balance raises Error
// here instead of at a later read.
CardFile::CardFile(std::string path) : ini_(std::move(path)) {
    for (const std::string& section : ini_.ReadSections()) {
        if (StartsText(section, "ID ")) Identity(section.substr(3));
        if (StartsText(section, "Member ")) Balance(section.substr(7));
    }
}

std::optional<IdentityCard> CardFile::Identity(const std::string& number) const {
    std::string section = IdSection(number);
    // An empty number (nothing on the reader) or an unknown section gives no card.
    if (number.empty() || !ini_.SectionExists(section)) return std::nullopt;
    IdentityCard card;
    card.Number = number;
    card.Name = ini_.ReadString(section, "Name");
    card.Sex = ini_.ReadInteger(section, "Sex", 0);
    card.Nation = ini_.ReadString(section, "Nation");
    card.BirthDate = ReadDate(ini_, section, "BirthDate");
    card.Address = ini_.ReadString(section, "Address");
    card.Issuer = ini_.ReadString(section, "Issuer");
    card.ValidFrom = ReadDate(ini_, section, "ValidFrom");
    card.ValidTo = ReadDate(ini_, section, "ValidTo");
    card.PatientId = ini_.ReadInteger(section, "PatientId", 0);
    // Photo is hexadecimal text, and an absent key gives an empty vector.
    card.Photo = HexToBytes(ini_.ReadString(section, "Photo"));
    return card;
}

std::optional<IdentityCard> CardFile::IdentityOnReader() const {
    return Identity(ini_.ReadString("Reader", "Default"));
}

std::string CardFile::MemberOnReader() const {
    std::string card_no = ini_.ReadString("Reader", "VBU_Card");
    // A VBU_Card value naming a card without its own section counts as no card.
    return MemberExists(card_no) ? card_no : std::string();
}

bool CardFile::MemberExists(const std::string& card_no) const {
    return !card_no.empty() && ini_.SectionExists(MemberSection(card_no));
}

// Does not check that the card exists; an unknown card or field reads as "".
std::string CardFile::MemberField(const std::string& card_no, const std::string& field) const {
    return ini_.ReadString(MemberSection(card_no), field);
}

// A missing Balance reads as zero, and unreadable text raises Error naming the card.
Currency CardFile::Balance(const std::string& card_no) const {
    std::string text = MemberField(card_no, "Balance");
    if (text.empty()) return Currency();
    std::optional<Currency> balance = Currency::TryParse(text);
    if (!balance)
        throw Error("卡片文件[" + MemberSection(card_no) + "] Balance=" + text + " 不是有效金额.");
    return *balance;
}

void CardFile::SetBalance(const std::string& card_no, Currency balance) {
    // Written with two decimals so that Balance parses it back unchanged.
    ini_.WriteString(MemberSection(card_no), "Balance", balance.FixedText(2));
}

// Reads, adds one and writes back: with no LastTransId the first number is 1, then 2, and so on.
int32_t CardFile::NextTransId() {
    int32_t id = ini_.ReadInteger("Reader", "LastTransId", 0) + 1;
    ini_.WriteInteger("Reader", "LastTransId", id);
    return id;
}

// Identity and MemberExists treat an empty value as no card, which is how an empty number removes
// it.
void CardFile::Insert(const std::string& device, const std::string& number) {
    ini_.WriteString("Reader", device, number);
}

}  // namespace qm::host
