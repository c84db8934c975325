#pragma once
// The link between a memory table and the views that show it (grids, vertical grids, tree lists,
// data-aware editors). A view observes a data source and reacts to its notices; the table knows
// nothing of the views. DisableControls on the table silences every notice until EnableControls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class Field;
class MemTable;

enum class DataNotice : uint8_t {
    DataSetChanged,  // rows added, removed, reordered, filtered, loaded; table opened or closed
    FieldsChanged,   // the field list was recreated: re-resolve Field pointers by name
    RecordChanged,   // a value of the current record changed (field set, or null for all)
    Scrolled,        // another record became current; the rows are unchanged
    StateChanged,    // Inactive / Browse / Edit / Insert changed
    UpdateData,      // Post is starting: editors write their pending text into the fields now
};

struct DataChange {
    DataNotice notice;
    Field* field = nullptr;  // RecordChanged of one field
};

using DataObserver = std::function<void(const DataChange&)>;

// Keeps an observer registered while alive; moving transfers it, Reset or destruction detaches.
// Safe to outlive the data source.
class DataSubscription {
public:
    DataSubscription() = default;
    DataSubscription(DataSubscription&&) noexcept = default;
    DataSubscription& operator=(DataSubscription&& other) noexcept;
    ~DataSubscription() { Reset(); }
    void Reset();
    bool Active() const;

private:
    friend class DataSource;
    struct Entry;
    explicit DataSubscription(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
    std::shared_ptr<Entry> entry_;
};

class DataSource {
public:
    explicit DataSource(std::string name = {});
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Binds to a table (or none). Observers get DataSetChanged and FieldsChanged on a change.
    void SetDataSet(MemTable* table);
    MemTable* DataSet() const { return table_; }

    // A disabled source passes no notices; enabling it sends one DataSetChanged.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Whether a bound editor may put the table into Edit state when the user types.
    bool AutoEdit() const { return auto_edit_; }
    void SetAutoEdit(bool value) { auto_edit_ = value; }

    // Registers an observer for every notice of the bound table, in registration order.
    [[nodiscard]] DataSubscription Observe(DataObserver observer);

    // Called by the table: forwards the notice to the observers.
    void Notify(const DataChange& change);

private:
    struct Observers;
    std::string name_;
    MemTable* table_ = nullptr;
    bool enabled_ = true;
    bool auto_edit_ = true;
    std::shared_ptr<Observers> observers_;
};

}  // namespace qm
