/*
 * Tests ordering and searching on MemTable. Sort and SortOn reorder the records; OrderRecords
 * orders a list of positions by the same keys and leaves the table alone. Locate moves the cursor
 * to a match, Lookup reads a match without moving, and bookmarks keep a record across sorting and
 * filtering. FillInstitutions supplies six rows with repeated and null ROWNR values, names
 * differing only in case, and tied rates, so stability and null placement can be seen.
 */
#include <gtest/gtest.h>

#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "tests/platform/memtable/patients_fixture.h"

namespace qm {
namespace {

using testing::Id;

// Insurance institutions as the admission window lists them: ROWNR decides the default.
void FillInstitutions(MemTable& t) {
    // Rows are added through Append and Post, one record at a time.
    t.AddField("IAA01", FieldType::Integer);
    t.AddField("ROWNR", FieldType::Integer);
    t.AddField("NAME", FieldType::String);
    t.AddField("RATE", FieldType::Float);
    t.CreateTable();
    struct Row {
        int id;
        Variant rownr;
        const char* name;
        double rate;
    } rows[] = {{1, 3, "b", 0.5},  {2, Variant(), "A", 0.5}, {3, 1, "c", 0.25},
                {4, 3, "a", 0.75}, {5, 1, "B", 0.25},        {6, Variant(), "C", 0.5}};
    for (const Row& r : rows) {
        t.Append();
        t.FieldByName("IAA01").SetAsInteger(r.id);
        t.FieldByName("ROWNR").SetValue(r.rownr);
        t.FieldByName("NAME").SetAsString(r.name);
        t.FieldByName("RATE").SetAsFloat(r.rate);
        t.Post();
    }
}

// IAA01 of each record in view order, read by position without moving the cursor.
std::vector<int> Order(const MemTable& t) {
    std::vector<int> ids;
    for (int i = 0; i < t.RecordCount(); ++i)
        ids.push_back(t.FieldByName("IAA01").ValueAt(i).AsInteger());
    return ids;
}

// SortField takes a name, then descending, then case-insensitive. Ascending ROWNR puts the nulls
// (2, 6) first, then the 1s (3, 5), then the 3s (1, 4), with ties in load order. Descending
// reverses the values, but ties still keep load order (1 before 4).
TEST(SortTest, StableOnOneOrMoreFieldsWithNullsAtTheLowEnd) {
    struct Case {
        std::vector<SortField> keys;
        std::vector<int> expected;
    } cases[] = {
        {{{"ROWNR"}}, {2, 6, 3, 5, 1, 4}},
        {{{"ROWNR", true}}, {1, 4, 3, 5, 2, 6}},
        {{{"NAME"}}, {2, 5, 6, 4, 1, 3}},               // by bytes: capitals first
        {{{"NAME", false, true}}, {2, 4, 1, 5, 3, 6}},  // case folded, ties keep their order
        {{{"RATE"}, {"ROWNR", true}}, {3, 5, 1, 2, 6, 4}},
        {{{"ROWNR"}, {"NAME", true, true}}, {6, 2, 3, 5, 1, 4}},
    };
    for (const Case& c : cases) {
        MemTable t;
        FillInstitutions(t);
        t.Sort(c.keys);
        EXPECT_EQ(Order(t), c.expected) << c.keys[0].name << (c.keys[0].descending ? " desc" : "");
        // Ordering positions, as a grouped grid does, gives the same order and moves nothing.
        MemTable u;
        FillInstitutions(u);
        std::vector<int> positions = {0, 1, 2, 3, 4, 5};
        // OrderRecords sorts the positions vector in place, returns true, and leaves the table's
        // order untouched.
        ASSERT_TRUE(u.OrderRecords(positions, c.keys));
        std::vector<int> ids;
        for (int p : positions) ids.push_back(u.FieldByName("IAA01").ValueAt(p).AsInteger());
        EXPECT_EQ(ids, c.expected) << c.keys[0].name;
        EXPECT_EQ(Order(u), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
    MemTable t;
    FillInstitutions(t);
    // The options apply to both keys. Folded names descend c, b, a, and descending ROWNR breaks
    // each tie: a (Id 4, ROWNR 3) comes before A (Id 2, null).
    t.SortOn("NAME; ROWNR", {.descending = true, .case_insensitive = true});
    EXPECT_EQ(Order(t), (std::vector<int>{3, 6, 1, 5, 4, 2}));
    // An unknown key throws and leaves the last order in place.
    EXPECT_THROW(t.SortOn("ROWNR;NOPE"), Error);
    EXPECT_EQ(Order(t), (std::vector<int>{3, 6, 1, 5, 4, 2}));
}

TEST(SortTest, StoredValueComparisonsWaitForAPendingEdit) {
    MemTable t;
    FillInstitutions(t);
    const Field& rownr = t.FieldByName("ROWNR");
    // Positions 1 and 5 (Ids 2 and 6) both hold null, which counts as equal.
    EXPECT_TRUE(t.SameStoredValue(rownr, 1, 5));   // both null
    EXPECT_TRUE(t.SameStoredValue(rownr, 0, 3));   // 3 and 3
    EXPECT_FALSE(t.SameStoredValue(rownr, 0, 1));  // 3 and null
    t.First();
    t.Edit();
    t.FieldByName("ROWNR").SetAsInteger(9);
    std::vector<int> positions = {0, 1, 2};
    // While an edit is pending, OrderRecords returns false without moving positions, and
    // SameStoredValue reports false even for positions 0 and 3, whose stored values are both 3.
    EXPECT_FALSE(t.OrderRecords(positions, {{"ROWNR"}}));
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(t.SameStoredValue(rownr, 0, 3));
    MemTable other;
    FillInstitutions(other);
    t.Cancel();
    // A field belonging to another table is refused with Error.
    EXPECT_THROW(t.SameStoredValue(other.FieldByName("ROWNR"), 0, 3), Error);
}

TEST(SortTest, KeepsTheCurrentRecordAndTheFilter) {
    MemTable t;
    FillInstitutions(t);
    // RATE < 0.6 hides Id 4 (0.75).
    t.SetFilter("RATE < 0.6");
    t.SetFiltered(true);
    t.Locate("IAA01", 1);
    // The view now ranks the nulls first and Id 1 (ROWNR 3) last, and the cursor stays on Id 1,
    // now at position 5.
    t.SortOn("ROWNR");
    EXPECT_EQ(Order(t), (std::vector<int>{2, 6, 3, 5, 1}));
    EXPECT_EQ(t.FieldByName("IAA01").AsInteger(), 1);
    EXPECT_EQ(t.RecNo(), 5);
    // New records go after the sorted ones; the default institution is the first by ROWNR.
    t.SetFiltered(false);
    EXPECT_EQ(Order(t), (std::vector<int>{2, 6, 3, 5, 1, 4}));
    t.First();
    EXPECT_EQ(t.FieldByName("IAA01").AsInteger(), 2);
}

// Search values are converted to the field's type ("4" finds 4, a date text finds a Date).
// Matching is case-sensitive unless case_insensitive is set, and partial_key matches a prefix.
// Several fields are separated by ';' in any case and with spaces, and Variant() matches a null.
TEST(LocateTest, FindsByOneOrMoreFields) {
    MemTable t;
    testing::FillPatients(t);
    struct Case {
        const char* fields;
        std::vector<Variant> values;
        LocateOptions options;
        int found;  // VAA01, 0 when nothing matches
    } cases[] = {
        {"VAA01", {4}, {}, 4},
        {"VAA01", {"4"}, {}, 4},
        {"VAA04", {"c12"}, {}, 3},
        {"VAA04", {"C12"}, {}, 0},
        {"VAA04", {"C12"}, {.case_insensitive = true}, 3},
        {"VAA04", {"B000"}, {.partial_key = true}, 2},
        {"VAA04", {"b000"}, {.case_insensitive = true, .partial_key = true}, 2},
        {"VAA04", {"B000"}, {}, 0},
        {"BCK01C;VAE44", {5, 4}, {}, 3},
        {"bck01c; vae44", {5, Variant()}, {}, 6},
        {"VBL13", {Currency::Parse("12.3456")}, {}, 3},
        {"VAA12", {"1990-01-01"}, {}, 2},
        {"VIP", {true}, {}, 1},
    };
    for (const Case& c : cases) {
        // Starting each case from Id 6 shows that a failed Locate leaves the cursor there.
        t.Last();
        bool found = t.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != 0) << c.fields;
        EXPECT_EQ(Id(t), c.found != 0 ? c.found : 6) << c.fields;  // unchanged when not found
    }
    t.Last();
    // An unconvertible value raises ConvertError; two fields with one value, or an unknown field,
    // raise Error; none of these move the cursor.
    EXPECT_THROW(t.Locate("VAA01", "abc"), ConvertError);
    EXPECT_THROW(t.Locate("VAA01;VAE44", 1), Error);
    EXPECT_THROW(t.Locate("NOPE", 1), Error);
    EXPECT_EQ(Id(t), 6);

    // Lookup returns the result field of the matching record, or null when nothing matches.
    EXPECT_EQ(t.Lookup("VAA04", "D77", "VAA05").AsText(), "O'Neil");
    EXPECT_TRUE(t.Lookup("VAA04", "none", "VAA05").IsNull());
    EXPECT_EQ(Id(t), 6);  // Lookup does not move
}

TEST(BookmarkTest, SurvivesSortAndFilterButNotDeletion) {
    MemTable t;
    testing::FillPatients(t);
    t.Locate("VAA01", 3);
    const Bookmark mark = t.GetBookmark();
    // The bookmark keeps pointing at Id 3 after the records are reordered.
    t.SortOn("VAA04", {.descending = true});
    t.First();
    t.GotoBookmark(mark);
    EXPECT_EQ(Id(t), 3);

    t.SetFilter("VAE44 = 0");
    // Id 3 has status 4, so the filter hides it: its bookmark is invalid and GotoBookmark throws
    // until the filter is off again.
    t.SetFiltered(true);
    EXPECT_FALSE(t.BookmarkValid(mark));
    EXPECT_THROW(t.GotoBookmark(mark), Error);
    t.SetFiltered(false);
    EXPECT_TRUE(t.BookmarkValid(mark));

    t.GotoBookmark(mark);
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(mark));

    t.Locate("VAA01", 5);
    const Bookmark other = t.GetBookmark();
    // EmptyTable invalidates earlier bookmarks, and on the empty table GetBookmark returns a none
    // bookmark.
    t.EmptyTable();
    EXPECT_FALSE(t.BookmarkValid(other));
    EXPECT_FALSE(t.BookmarkValid(Bookmark{}));
    EXPECT_TRUE(t.GetBookmark().IsNone());
}

}  // namespace
}  // namespace qm
