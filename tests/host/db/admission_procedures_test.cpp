// The statements the registration window runs after storing: the identity card's details, the
// notice that follows a registration or cancellation, and the switch to self-pay after the
// insurance centre refused a registration.

#include <gtest/gtest.h>

#include <string>

#include "host/db/database.h"
#include "platform/db/query.h"

namespace qm::host {
namespace {

// Stay 1 holds `IAA01` 1, `ABC02` '医保' and reservation 1, whose `SCF06` is 0. It has two `IAR1`
// rows, with `IAR32` 0 and 1. Stay 2 has neither a reservation nor an `IAA01`.
class AdmissionProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        for (const char* sql : {
                 "INSERT INTO ABC1 (ABC01, ABC02, ISDEF) VALUES ('01', '自费', 1), ('02', '医保', "
                 "0)",
                 "INSERT INTO VAA1 (VAA01, VAA04, VAA05, VAA75) VALUES (1, 'ZY0001', '张三', "
                 "'2024-01-02 08:00:00')",
                 "INSERT INTO VAE1 (VAE01, VAA01, VAE44, IAA01, ABC02, SCF01) VALUES (1, 1, 1, 1, "
                 "'医保', 1), (2, 1, 6, NULL, '自费', NULL)",
                 "INSERT INTO SCA1 (SCA01, VAA01, SCA06) VALUES (1, 1, '张三')",
                 "INSERT INTO SCF1 (SCF01, SCA01, SCF04, SCF06, SCF07, VAE01) VALUES (1, 1, "
                 "'YY0001', 0, '2024-01-20 10:00:00', 1)",
                 "INSERT INTO IAR1 (IAR01, ACF01, VAA01, VAA07, IAA01, IAK05, IAR32) VALUES "
                 "(1, 2, 1, 1, 1, 'YB1', 0), (2, 2, 1, 1, 1, 'YB1', 1)",
             })
            db.Execute(sql);
    }
    // Throws when the statement returns no rows, so a vanished row fails the test.
    Variant Value(const std::string& sql) { return db.Select(sql).rows.at(0).at(0); }

    // Each test gets a fresh fixture and therefore a fresh in-memory database.
    Connection db{"Database=:memory:"};
};

TEST_F(AdmissionProceduresTest, TheIdentityCardsDetailsReplaceTheLastCardsOfThePatient) {
    Query q(&db);
    q.SetSQL("Exec QMPatient_VAB1_Update :VAA01 , :VAB02 , :VAB03 , :VAB04, :VAB05");
    // One prepared `Query` is reused. Every parameter is set again before each execution.
    auto store = [&](int patient, ByteString photo, const char* authority) {
        q.ParamByName("VAA01").SetValue(patient);
        q.ParamByName("VAB02").SetValue(Variant(std::move(photo)));
        q.ParamByName("VAB03").SetValue(authority);
        q.ParamByName("VAB04").SetValue(DateTime::FromDate(2020, 5, 1));
        q.ParamByName("VAB05").SetValue(DateTime::FromDate(2040, 5, 1));
        q.ExecSQL();
    };
    store(1, ByteString{0xFF, 0xD8, 0x00, 0x01}, "杭州市公安局西湖分局");
    store(1, ByteString{0xFF, 0xD8, 0x00, 0x02, 0x03}, "杭州市公安局上城分局");
    // After two stores for patient 1 there is one `VAB1` row, holding the second photo, authority
    // and expiry.
    EXPECT_EQ(Value("SELECT count(*) FROM VAB1"), Variant(1));
    EXPECT_EQ(Value("SELECT VAB02 FROM VAB1 WHERE VAA01 = 1").AsBytes(),
              (ByteString{0xFF, 0xD8, 0x00, 0x02, 0x03}));
    EXPECT_EQ(Value("SELECT VAB03 FROM VAB1 WHERE VAA01 = 1"), Variant("杭州市公安局上城分局"));
    EXPECT_EQ(Value("SELECT VAB05 FROM VAB1 WHERE VAA01 = 1").AsText().substr(0, 10), "2040-05-01");
    // Patient 9 does not exist, so the call throws. The count still being 1 shows that the failed
    // call left the stored card alone.
    EXPECT_THROW(store(9, ByteString{1}, "x"), DbError);  // no such patient
    EXPECT_EQ(Value("SELECT count(*) FROM VAB1"), Variant(1));
}

TEST_F(AdmissionProceduresTest, ARegistrationNoticeJournalsItAndSettlesTheReservation) {
    Query q(&db);
    q.SetSQL("Exec QMInterface_HpRegistration_After :VAE01 , :Status ");
    auto notice = [&](int stay, int status) {
        q.ParamByName("VAE01").SetValue(stay);
        q.ParamByName("Status").SetValue(status);
        q.ExecSQL();
    };
    // Status 0 on stay 1 sets `SCF06` of its reservation to 1.
    notice(1, 0);
    EXPECT_EQ(Value("SELECT SCF06 FROM SCF1 WHERE SCF01 = 1"), Variant(1));
    notice(1, 1);  // cancelled from the admission list: the reservation is open again
    EXPECT_EQ(Value("SELECT SCF06 FROM SCF1 WHERE SCF01 = 1"), Variant(0));
    EXPECT_TRUE(Value("SELECT VAE01 FROM SCF1 WHERE SCF01 = 1").IsNull());
    notice(2, 0);  // a stay without reservation is journalled only
    ResultSet journal = db.Select(
        "SELECT VAE01, VAA01, SCF01, Status FROM QMInterface_HpRegistrations ORDER BY ID");
    // Three journal rows in `ID` order: the first names reservation 1, the second carries status
    // 1, and the third, for stay 2, has a null `SCF01`.
    ASSERT_EQ(journal.rows.size(), 3u);
    EXPECT_EQ(journal.rows[1][3], Variant(1));
    EXPECT_EQ(journal.rows[0][2], Variant(1));
    EXPECT_TRUE(journal.rows[2][2].IsNull());

    // An unknown stay and status 2 both throw, and neither is journalled: the count stays at 3.
    EXPECT_THROW(notice(99, 0), DbError);
    EXPECT_THROW(notice(1, 2), DbError);
    EXPECT_EQ(Value("SELECT count(*) FROM QMInterface_HpRegistrations"), Variant(3));
}

// Registration 2 has `IAR32` 1 and changes nothing. Registration 1 has `IAR32` 0: it is set to 3,
// the stay loses `IAA01`, and `ABC02` becomes '自费', which is the `ABC1` row with `ISDEF` 1.
TEST_F(AdmissionProceduresTest, AFailedCentreRegistrationTurnsTheStayToSelfPay) {
    Query q(&db);
    q.SetSQL("Exec Insure_IAR1_After :IAR01  , :ShowInfo out , :DoStyle out ");
    auto after = [&](int registration) {
        q.ParamByName("IAR01").SetValue(registration);
        // Both outputs are set to `InputOutput` before each execution, so their values can be read
        // back after `ExecSQL`.
        q.ParamByName("ShowInfo").SetDirection(ParamDirection::InputOutput);
        q.ParamByName("DoStyle").SetDirection(ParamDirection::InputOutput);
        q.ExecSQL();
        return std::make_pair(q.ParamByName("ShowInfo").Value().AsText(),
                              q.ParamByName("DoStyle").Value().AsInteger());
    };
    // Registered at the centre after all: nothing changes.
    auto [kept, kept_style] = after(2);
    EXPECT_NE(kept.find("已在中心办理医保入院"), std::string::npos) << kept;
    EXPECT_EQ(kept_style, 1);
    EXPECT_EQ(Value("SELECT IAA01 FROM VAE1 WHERE VAE01 = 1"), Variant(1));

    auto [info, style] = after(1);
    EXPECT_NE(info.find("张三"), std::string::npos) << info;
    EXPECT_NE(info.find("已转为自费病人"), std::string::npos) << info;
    EXPECT_EQ(style, 1);
    EXPECT_EQ(Value("SELECT IAR32 FROM IAR1 WHERE IAR01 = 1"), Variant(3));
    EXPECT_TRUE(Value("SELECT IAA01 FROM VAE1 WHERE VAE01 = 1").IsNull());
    EXPECT_EQ(Value("SELECT ABC02 FROM VAE1 WHERE VAE01 = 1"), Variant("自费"));

    // Registration 9 does not exist and throws.
    EXPECT_THROW(after(9), DbError);
}

}  // namespace
}  // namespace qm::host
