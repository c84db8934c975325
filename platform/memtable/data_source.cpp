#include "platform/memtable/data_source.h"

#include <algorithm>

#include "platform/memtable/memtable.h"

namespace qm {

struct DataSubscription::Entry {
    DataObserver observer;
    bool alive = true;
};

struct DataSource::Observers {
    std::vector<std::shared_ptr<DataSubscription::Entry>> entries;
};

DataSubscription& DataSubscription::operator=(DataSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void DataSubscription::Reset() {
    // Only marked here: the observer may be the very function that is running now.
    if (entry_) entry_->alive = false;
    entry_.reset();
}

bool DataSubscription::Active() const { return entry_ && entry_->alive; }

DataSource::DataSource(std::string name)
    : name_(std::move(name)), observers_(std::make_shared<Observers>()) {}

DataSource::~DataSource() {
    if (table_) table_->DetachSource(this);
}

void DataSource::SetDataSet(MemTable* table) {
    if (table == table_) return;
    if (table_) table_->DetachSource(this);
    table_ = table;
    if (table_) table_->AttachSource(this);
    Notify({DataNotice::FieldsChanged});
    Notify({DataNotice::DataSetChanged});
}

void DataSource::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) Notify({DataNotice::DataSetChanged});
}

DataSubscription DataSource::Observe(DataObserver observer) {
    auto entry = std::make_shared<DataSubscription::Entry>();
    entry->observer = std::move(observer);
    observers_->entries.push_back(entry);
    return DataSubscription(entry);
}

void DataSource::Notify(const DataChange& change) {
    if (!enabled_) return;
    // Observers may subscribe, unsubscribe or rebind this source while being told; the list is
    // walked as it stood, skipping entries that were reset meanwhile. Holding `keep` lets the
    // walk finish even if this source is destroyed by an observer.
    std::shared_ptr<Observers> keep = observers_;
    auto& list = keep->entries;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return !e->alive; }),
               list.end());
    std::vector<std::shared_ptr<DataSubscription::Entry>> snapshot = list;
    for (const auto& e : snapshot) {
        if (e->alive) e->observer(change);
    }
}

}  // namespace qm
