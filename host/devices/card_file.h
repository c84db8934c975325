#pragma once
// The cards the simulated card reader knows, listed in a settings file of the data folder
// ("Cards.ini"), and which of them lies on the reader:
//
//   [Reader]
//   Default=110101199003078515     the identity card on the reader (empty: none)
//   VBU_Card=88000001              the member card in the reader (empty: none)
//   LastTransId=0                  the last member transaction number given
//   [ID 110101199003078515]        an identity card: Name, Sex (1 male, 2 female), Nation,
//   Name=张三                       BirthDate, Address, Issuer, ValidFrom, ValidTo (dates
//   ...                            YYYY-MM-DD), PatientId (0: none registered), Photo (the
//                                  picture's bytes in hexadecimal)
//   [Member 88000001]              a member card: PatientId, Name, Balance and any further
//   PatientId=1                    fields the module reads by name (ACF01 card type, SAA09,
//   Balance=500.00                 ABC02)
//
// Lines beginning with ";" are comments. Balances and the last member transaction number are
// written back to the file at once. A new demo database gets a file of its own patients
// (WriteDemoCardFile).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/text/currency.h"
#include "platform/text/datetime.h"
#include "platform/toolkit/ini_file.h"

namespace qm::host {

struct IdentityCard {
    std::string Number;
    std::string Name;
    int32_t Sex = 0;
    std::string Nation;
    DateTime BirthDate;
    std::string Address;
    std::string Issuer;
    DateTime ValidFrom;
    DateTime ValidTo;
    int32_t PatientId = 0;
    std::vector<uint8_t> Photo;  // the picture's bytes; empty: the card has none
};

// What an identity number itself says: birth date and sex (the 17th digit, odd for men).
struct IdentityNumberInfo {
    std::string Number;  // upper case
    DateTime BirthDate;
    int32_t Sex = 0;  // 1 male, 2 female
};

// Decodes an 18-digit number (with its check character) or an old 15-digit one (born 19YY);
// none for anything else.
std::optional<IdentityNumberInfo> ParseIdentityNumber(std::string_view number);

// Whole years from birth to `today`.
int32_t AgeOn(DateTime birth, DateTime today);

// Writes the card file of a newly made demo database at `path`, unless a file is there: the
// identity cards of the first active demo patients with a valid identity number (the first on
// the reader), the card of a person not registered yet, and the member cards of the first
// patients with a member card number (the first in the reader, its balance the patient's
// pre-stored amount, else 500.00). Answers whether it wrote the file; raises Error when it
// cannot be written.
bool WriteDemoCardFile(const std::string& path, Connection& db);

class CardFile {
public:
    // Reads the file (a missing file lists no cards). Raises Error for a card whose dates or
    // balance cannot be read, naming it.
    explicit CardFile(std::string path);

    std::optional<IdentityCard> Identity(const std::string& number) const;
    // The identity card and the member card number on the reader.
    std::optional<IdentityCard> IdentityOnReader() const;
    std::string MemberOnReader() const;
    bool MemberExists(const std::string& card_no) const;
    // A field of a member card ("" when absent).
    std::string MemberField(const std::string& card_no, const std::string& field) const;
    Currency Balance(const std::string& card_no) const;
    void SetBalance(const std::string& card_no, Currency balance);
    // The next member transaction number (kept in the file).
    int32_t NextTransId();

    // Puts a card on the reader (device "Default" or "VBU_Card"); empty removes it.
    void Insert(const std::string& device, const std::string& number);

private:
    ui::IniFile ini_;
};

}  // namespace qm::host
