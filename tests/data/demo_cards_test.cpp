// The card file a new demo database starts with: cards of its own patients on the simulated
// reader, written once and then left to the user.

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/devices/card_file.h"
#include "host/services/host_session.h"
#include "host/services/service_db.h"
#include "platform/toolkit/ini_file.h"
#include "tests/common/temp_folder.h"
#include "tests/data/services_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

host::HostOptions InFolder(const fs::path& folder, bool demo_data = true) {
    host::HostOptions options;
    options.DataDir = folder.string();
    options.DemoData = demo_data;
    return options;
}

std::string One(host::HostSession& session, const std::string& sql) {
    ResultSet r = session.ReadOnlyQuery(sql);
    return r.rows.empty() ? std::string("(none)") : r.rows[0][0].AsText();
}

TEST(DemoCards, ANewDemoDatabaseComesWithCardsOfItsPatientsOnce) {
    testing::TempFolder folder{"qm-demo-cards"};
    auto dialogs = std::make_shared<testing::QueuedDialogs>();
    const std::string file = (folder.Path() / "Cards.ini").string();
    {
        host::HostSession session(InFolder(folder.Path()), dialogs);
        host::CardFile cards(file);

        // The identity card on the reader is a demo patient's.
        std::optional<host::IdentityCard> id = cards.IdentityOnReader();
        ASSERT_TRUE(id);
        ASSERT_GT(id->PatientId, 0);
        const std::string patient = std::to_string(id->PatientId);
        EXPECT_EQ(One(session, "SELECT VAA15 FROM VAA1 WHERE VAA01 = " + patient), id->Number);
        EXPECT_EQ(One(session, "SELECT VAA05 FROM VAA1 WHERE VAA01 = " + patient), id->Name);
        EXPECT_EQ(One(session, "SELECT ABW01 FROM VAA1 WHERE VAA01 = " + patient),
                  std::to_string(id->Sex));
        EXPECT_LT(id->ValidFrom, id->ValidTo);

        // So is the member card in it, with a balance to pay from.
        const std::string member = cards.MemberOnReader();
        ASSERT_FALSE(member.empty());
        EXPECT_EQ(One(session, "SELECT VAA02 FROM VAA1 WHERE VAA01 = " +
                                   cards.MemberField(member, "PatientId")),
                  member);
        EXPECT_GT(cards.Balance(member), Currency());

        // One card belongs to nobody registered yet, with a valid number.
        int newcomers = 0;
        for (const std::string& section : ui::IniFile(file).ReadSections()) {
            if (section.rfind("ID ", 0) != 0) continue;
            std::optional<host::IdentityCard> card = cards.Identity(section.substr(3));
            ASSERT_TRUE(card);
            EXPECT_TRUE(host::ParseIdentityNumber(card->Number)) << card->Number;
            if (card->PatientId != 0) continue;
            ++newcomers;
            EXPECT_EQ(
                One(session, "SELECT count(*) FROM VAA1 WHERE VAA15 = '" + card->Number + "'"),
                "0");
        }
        EXPECT_EQ(newcomers, 1);
        cards.Insert("Default", "");
    }
    // A second start keeps the user's file as it is.
    host::HostSession again(InFolder(folder.Path()), dialogs);
    EXPECT_FALSE(host::CardFile(file).IdentityOnReader());
    EXPECT_FALSE(host::WriteDemoCardFile(file, host::ServiceDb(again.Context())));

    // A database made without the demo records gets no cards.
    testing::TempFolder plain{"qm-demo-cards"};
    host::HostSession empty(InFolder(plain.Path(), false), dialogs);
    EXPECT_FALSE(fs::exists(plain.Path() / "Cards.ini"));
}

}  // namespace
}  // namespace qm
