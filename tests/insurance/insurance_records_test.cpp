// The insurance records: their documents, the stay loaded for the centre and the registration
// stored in the database.

#include <gtest/gtest.h>

#include "frame/TQmApplication.h"
#include "insurance/TQMSIDataSet.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"
#include "tests/data/services_fixture.h"

namespace qm {
namespace {

using testing::ServicesHost;

// Returns the document's text. A GetXML answer other than kOk is recorded as a failure without
// stopping the test, and whatever GetXML left in the string is still returned.
std::string XmlOf(IQMXMLDocument& doc) {
    std::string xml;
    EXPECT_EQ(doc.GetXML(xml), kOk);
    return xml;
}

// Builds a fresh document from the given text so a record can read it back. A failed load is
// recorded as a failure, but the document is still returned to the caller.
ComPtr<IQMXMLDocument> Loaded(const std::string& xml) {
    ComPtr<IQMXMLDocument> doc = QmApplication().NewXMLDocument();
    EXPECT_EQ(doc->LoadXML(xml), kOk);
    return doc;
}

// A row that is appended and posted with no field set is written as an Ie element that carries
// only RecordID="1", the row's number. The search looks for that fragment anywhere in the text, so
// any declaration before Root does not matter.
TEST(InsuranceRecords, NullFieldsWriteRowsWithOnlyTheirNumber) {
    ServicesHost host;
    TIAR1Helper registration;
    registration.Table().Append();
    registration.Post();
    ComPtr<IQMXMLDocument> doc = QmApplication().NewXMLDocument();
    registration.WriteXML(*doc);
    EXPECT_NE(XmlOf(*doc).find("<Root><IAR1><Ie RecordID=\"1\"/></IAR1></Root>"), std::string::npos)
        << XmlOf(*doc);
}

TEST(InsuranceRecords, PersonRoundTripsThroughItsDocument) {
    ServicesHost host;
    TPersonalInfo person;
    person.Edit();
    person.SetLocation(2);
    // The name mixes a non-ASCII character with the characters XML must escape, so the round trip
    // shows that they are escaped on write and restored unchanged on read.
    person.SetPtName("王<b>\"&'");
    person.FieldByName("BirthDay").SetValue(Variant(DateTime::Parse("1970-05-06 07:08:09")));
    person.Post();
    ComPtr<IQMXMLDocument> doc = QmApplication().NewXMLDocument();
    person.WriteXML(*doc);
    // The written date carries milliseconds after a colon, as 07:08:09:000, and reading it back
    // must give the same time.
    EXPECT_NE(XmlOf(*doc).find("BirthDay=\"1970-05-06 07:08:09:000\""), std::string::npos);

    TPersonalInfo back;
    back.ReadXML(*Loaded(XmlOf(*doc)));
    EXPECT_EQ(back.Location(), 2);
    EXPECT_EQ(back.PtName(), "王<b>\"&'");
    EXPECT_EQ(back.BirthDay().AsDateTime(), DateTime::Parse("1970-05-06 07:08:09"));
    // A field left null before writing is still null after reading, rather than coming back as an
    // empty value.
    EXPECT_TRUE(back.FieldByName("IDNumber").IsNull());
}

// The document holds no record of the person's own kind. Reading it therefore replaces the blank
// row that TPersonalInfo starts with, and the count drops from 1 to 0.
TEST(InsuranceRecords, ReadingADocumentWithoutTheRecordLeavesItEmpty) {
    ServicesHost host;
    TPersonalInfo person;  // one blank row from the start
    ASSERT_EQ(person.Table().RecordCount(), 1);
    person.ReadXML(*Loaded("<Root><IAR1><Ie RecordID=\"1\" IAK05=\"1\"/></IAR1></Root>"));
    EXPECT_EQ(person.Table().RecordCount(), 0);
}

TEST(InsuranceRecords, ValuesThatDoNotFitTheirFieldAreRefusedByName) {
    ServicesHost host;
    struct Case {
        const char* attribute;
        const char* field;
    } cases[] = {{"IAR32=\"registered\"", "IAR32"},
                 {"IAR33=\"1,5\"", "IAR33"},
                 {"IAR22=\"yesterday\"", "IAR22"},
                 {"IAR18=\"toolong\"", "IAR18"},
                 {"IAR26=\"99999999999\"", "IAR26"}};
    // Each attribute carries text that its field refuses. The error must name that field, and
    // afterwards the table must be in Browse state again, so a refused read leaves no row in edit.
    for (const Case& c : cases) {
        TIAR1Helper registration;
        try {
            registration.ReadXML(
                *Loaded(std::string("<Root><IAR1><Ie ") + c.attribute + "/></IAR1></Root>"));
            // Reached only if ReadXML accepted the value, which fails this case.
            ADD_FAILURE() << c.attribute;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        EXPECT_EQ(registration.Table().State(), DataSetState::Browse) << c.attribute;
    }
}

TEST(InsuranceRecords, LoadStayRunsTheStayScriptOnlyForAnotherStay) {
    ServicesHost host;
    host.AddPatientWithStays();
    int statements = 0;
    // The hook counts every statement the database is about to run. Counting shows whether a
    // LoadStay call went to the database at all.
    host.db->SetOnWillExecute([&statements](const std::string&) { ++statements; });

    TInptRegInfo stay;
    stay.LoadStay(90015);
    EXPECT_GT(statements, 0);
    EXPECT_EQ(stay.FieldByName("VAA05").AsString(), "测试甲");
    EXPECT_EQ(stay.FieldByName("VAE44").AsInteger(), 2);
    EXPECT_EQ(stay.FieldByName("InWardName").AsString(), "测试病区");
    // Columns that the stay script does not fill stay null. The diagnoses table is not opened by
    // loading the stay.
    EXPECT_TRUE(stay.FieldByName("AAZ02").IsNull());
    EXPECT_FALSE(stay.Diagnoses().Table().Active());

    statements = 0;
    // Loading the same stay again runs no statement.
    stay.LoadStay(90015);
    EXPECT_EQ(statements, 0);

    // Loading a different stay runs the script again and replaces the single row instead of adding
    // a second one.
    stay.LoadStay(90011);
    EXPECT_EQ(stay.FieldByName("VAE44").AsInteger(), 6);
    EXPECT_EQ(stay.Table().RecordCount(), 1);
    // Clears the hook, so the failing load below is not counted.
    host.db->SetOnWillExecute({});

    // An unknown stay ID raises an Error whose message ends with the ID that was asked for.
    try {
        stay.LoadStay(123456);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "无效的住院就诊ID，VAE01=123456");
    }
}

TEST(InsuranceRecords, RegistrationIsStoredAndUpdatedUnderItsId) {
    ServicesHost host;
    host.AddPatientWithStays();
    TIAR1Helper registration;
    registration.Table().Append();
    registration.SetACF01(2);
    registration.SetVAA01(9001);
    registration.SetVAA07(90015);
    registration.FieldByName("IAA01").SetAsInteger(1);
    // The value is full of quote and comment characters and comes back byte for byte from the
    // table, so it was stored as data and not run as statement text.
    registration.FieldByName("IAK05").SetAsString("33'; DROP TABLE IAR1; --");
    registration.FieldByName("Memo").SetAsString("not kept");
    registration.Post();
    registration.Save();
    // Save assigns a positive ID. Memo is null afterwards and null in the table, so that column is
    // not kept.
    const int32_t id = registration.IAR01();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(registration.FieldByName("Memo").IsNull());

    registration.Edit();
    registration.SetIAR32(1);
    registration.Post();
    registration.Save();
    // A second Save after an edit keeps the same ID, so it updates the stored row instead of
    // inserting another.
    EXPECT_EQ(registration.IAR01(), id);
    // Reads the row straight from the database, with the ID bound as :R, so the check does not
    // depend on the record object.
    ResultSet stored = host.db->Select(
        "SELECT IAK05, IAR32, VAA07, Memo FROM IAR1 WHERE IAR01 = :R", {{"R", Variant(id)}});
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows[0][0].AsText(), "33'; DROP TABLE IAR1; --");
    EXPECT_EQ(stored.rows[0][1].AsInteger(), 1);
    EXPECT_EQ(stored.rows[0][2].AsInteger(), 90015);
    EXPECT_TRUE(stored.rows[0][3].IsNull());
}

}  // namespace
}  // namespace qm
