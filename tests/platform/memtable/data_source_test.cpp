/*
 * Checks which notices a DataSource passes from a MemTable to its observers, and in what order. A
 * Watcher subscribes through Observe, names each DataChange with NoticeName and collects the
 * names. Take hands over what arrived since the previous Take, so each step compares only its own
 * notices. The tests cover scrolling, editing and filtering, nested DisableControls, and
 * observers, sources or tables going away while still linked.
 */
#include "platform/memtable/data_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/memtable/memtable.h"
#include "tests/platform/memtable/patients_fixture.h"

namespace qm {
namespace {

// RecordChanged names the field it carries, or "*" when none is given; the final "?" covers a
// value outside the listed enumerators.
std::string NoticeName(const DataChange& c) {
    switch (c.notice) {
        case DataNotice::DataSetChanged:
            return "DataSetChanged";
        case DataNotice::FieldsChanged:
            return "FieldsChanged";
        case DataNotice::RecordChanged:
            return "RecordChanged:" + (c.field ? c.field->Name() : std::string("*"));
        case DataNotice::Scrolled:
            return "Scrolled";
        case DataNotice::StateChanged:
            return "StateChanged";
        case DataNotice::UpdateData:
            return "UpdateData";
    }
    return "?";
}

// seen is declared before sub, so it already exists when the constructor registers the lambda that
// writes to it; Take empties it with std::exchange.
struct Watcher {
    std::vector<std::string> seen;
    DataSubscription sub;
    explicit Watcher(DataSource& ds)
        : sub(ds.Observe([this](const DataChange& c) { seen.push_back(NoticeName(c)); })) {}
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

using Names = std::vector<std::string>;

// Attaching gives FieldsChanged then DataSetChanged. An edit and Post give StateChanged,
// RecordChanged for the field, UpdateData, StateChanged and DataSetChanged. While the source is
// disabled nothing is heard, and enabling it sends one DataSetChanged.
TEST(DataSourceTest, ViewsHearWhatChanged) {
    MemTable t;
    testing::FillPatients(t);
    DataSource ds("ds_InHosInfo");
    Watcher w(ds);
    ds.SetDataSet(&t);
    EXPECT_EQ(w.Take(), (Names{"FieldsChanged", "DataSetChanged"}));

    t.Next();
    EXPECT_EQ(w.Take(), (Names{"Scrolled"}));
    t.Edit();
    t.FieldByName("VAA05").SetAsString("李四");
    t.Post();
    EXPECT_EQ(w.Take(), (Names{"StateChanged", "RecordChanged:VAA05", "UpdateData", "StateChanged",
                               "DataSetChanged"}));
    t.SetFilter("VAE44 = 0");
    t.SetFiltered(true);
    EXPECT_EQ(w.Take(), (Names{"DataSetChanged", "Scrolled"}));

    ds.SetEnabled(false);
    t.Last();
    EXPECT_TRUE(w.Take().empty());
    ds.SetEnabled(true);
    EXPECT_EQ(w.Take(), (Names{"DataSetChanged"}));
}

// DisableControls counts levels: two calls need two EnableControls. Until then notices are
// dropped, while AfterScroll still runs once for the single Next. Enabling sends one
// DataSetChanged, preceded by StateChanged when Append left the table in a new state, and a
// surplus EnableControls is ignored.
TEST(DataSourceTest, DisableControlsNestsAndEndsWithOneNotice) {
    MemTable t;
    testing::FillPatients(t);
    DataSource ds;
    ds.SetDataSet(&t);
    Watcher w(ds);
    int scrolls = 0;
    t.AfterScroll = [&](MemTable&) { ++scrolls; };

    t.DisableControls();
    t.DisableControls();
    EXPECT_TRUE(t.ControlsDisabled());
    t.Next();
    t.Edit();
    t.FieldByName("VAE44").SetAsInteger(3);
    t.EnableControls();
    t.Post();
    t.EmptyTable();
    EXPECT_TRUE(w.Take().empty());
    EXPECT_EQ(scrolls, 1);  // events still run
    t.EnableControls();
    EXPECT_FALSE(t.ControlsDisabled());
    EXPECT_EQ(w.Take(), (Names{"DataSetChanged"}));

    t.DisableControls();
    t.Append();
    t.EnableControls();
    EXPECT_EQ(w.Take(), (Names{"StateChanged", "DataSetChanged"}));
    t.EnableControls();  // one too many: ignored
    EXPECT_TRUE(w.Take().empty());
}

// An observer may Reset its own subscription and add another from inside its notice. The first
// Next reaches only first, and the second Next reaches only late. A destroyed DataSource detaches
// from the table, and destroying the table sets DataSet() to null.
TEST(DataSourceTest, ObserversAndSourcesMayGoAwayAtAnyTime) {
    auto t = std::make_unique<MemTable>();
    testing::FillPatients(*t);
    DataSource ds;
    ds.SetDataSet(t.get());

    // An observer that stops listening from inside its own notice, and one added meanwhile.
    std::vector<std::string> log;
    DataSubscription first, late;
    first = ds.Observe([&](const DataChange&) {
        log.push_back("first");
        first.Reset();
        late = ds.Observe([&](const DataChange&) { log.push_back("late"); });
    });
    t->Next();
    t->Next();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    EXPECT_FALSE(first.Active());

    {
        DataSource short_lived;
        short_lived.SetDataSet(t.get());
    }
    t->Next();  // the table no longer knows the destroyed source

    t.reset();
    EXPECT_EQ(ds.DataSet(), nullptr);
    ds.SetDataSet(nullptr);
}

}  // namespace
}  // namespace qm
