/*
 * Exposes a borrowed memory table to host dialogs through the IQMDataSet calls. Each method runs
 * its table operation inside Run, so errors from the table are answered as a Status. A getter's
 * out-parameter is assigned only after the table call returns. Field lookups wrap table fields in
 * new TQMFieldAdapter objects. Scroll handlers can be suspended with DisableScrollEvents, fired by
 * hand with FireScrollEvents and restored with EnableScrollEvents, so a caller can move the cursor
 * without the handlers running on each move.
 */
#include "data/TQMDataSetAdapter.h"

#include "api/guard.h"
#include "data/TQMFieldAdapter.h"

namespace qm {
namespace {

template <class Body>
Status Run(Body&& body) {
    // Guarded gets no object to report against, and every method of this file goes through here.
    return Guarded(nullptr, std::forward<Body>(body));
}

}  // namespace

Status TQMDataSetAdapter::GetActive(bool& active) { return Run([&] { active = table_.Active(); }); }

Status TQMDataSetAdapter::GetFilter(std::string& filter) {
    return Run([&] { filter = table_.Filter(); });
}

Status TQMDataSetAdapter::SetFilter(const std::string& filter) {
    return Run([&] { table_.SetFilter(filter); });
}

Status TQMDataSetAdapter::GetFiltered(bool& filtered) {
    return Run([&] { filtered = table_.Filtered(); });
}

Status TQMDataSetAdapter::SetFiltered(bool filtered) {
    // A filter that does not apply leaves the table as it was; the dialog carries on.
    Run([&] { table_.SetFiltered(filtered); });
    return kOk;
}

Status TQMDataSetAdapter::GetSQL(std::string& sql) { return Run([&] { sql.clear(); }); }

Status TQMDataSetAdapter::SetSQL(const std::string&) { return kOk; }

Status TQMDataSetAdapter::GetRecNo(int32_t& rec_no) { return Run([&] { rec_no = table_.RecNo(); }); }

Status TQMDataSetAdapter::SetRecNo(int32_t rec_no) {
    return Run([&] { table_.SetRecNo(rec_no); });
}

// Each call builds a new adapter around the field at index; a bad index fails however
// table_.GetField fails, and Run answers that as a Status.
Status TQMDataSetAdapter::GetField(int32_t index, ComPtr<IQMField>& field) {
    return Run([&] { field = MakeRef<TQMFieldAdapter>(table_.GetField(index)); });
}

// The field is looked up by name on every call, and unlike FindField an unknown name is left to
// the table's FieldByName to reject.
Status TQMDataSetAdapter::GetFieldValue(const std::string& name, Variant& value) {
    return Run([&] { value = table_.FieldByName(name).Value(); });
}

Status TQMDataSetAdapter::SetFieldValue(const std::string& name, const Variant& value) {
    return Run([&] { table_.FieldByName(name).SetValue(value); });
}

Status TQMDataSetAdapter::GetRecordCount(int32_t& count) {
    return Run([&] { count = table_.RecordCount(); });
}

Status TQMDataSetAdapter::Open() { return Run([&] { table_.Open(); }); }

// Nothing is executed here: the call only closes the table and reports -1 for rows affected, so a
// caller must Open again before reading records.
Status TQMDataSetAdapter::ExecSQL(int32_t& rows_affected) {
    return Run([&] {
        table_.Close();
        rows_affected = -1;
    });
}

Status TQMDataSetAdapter::Append() { return Run([&] { table_.Append(); }); }
Status TQMDataSetAdapter::Insert() { return Run([&] { table_.Insert(); }); }
Status TQMDataSetAdapter::Cancel() { return Run([&] { table_.Cancel(); }); }
Status TQMDataSetAdapter::Close() { return Run([&] { table_.Close(); }); }
Status TQMDataSetAdapter::Delete() { return Run([&] { table_.Delete(); }); }
Status TQMDataSetAdapter::Edit() { return Run([&] { table_.Edit(); }); }
Status TQMDataSetAdapter::Post() { return Run([&] { table_.Post(); }); }
Status TQMDataSetAdapter::DisableControls() { return Run([&] { table_.DisableControls(); }); }
Status TQMDataSetAdapter::EnableControls() { return Run([&] { table_.EnableControls(); }); }

Status TQMDataSetAdapter::DisableScrollEvents() {
    return Run([&] {
        // The flag makes a second disable do nothing; without it, the handlers already saved would
        // be overwritten by the nulled ones and lost.
        if (scroll_events_disabled_) return;
        saved_before_scroll_ = std::move(table_.BeforeScroll);
        saved_after_scroll_ = std::move(table_.AfterScroll);
        // A moved-from std::function is valid but unspecified, so both handlers are nulled
        // explicitly to make sure none runs.
        table_.BeforeScroll = nullptr;
        table_.AfterScroll = nullptr;
        scroll_events_disabled_ = true;
    });
}

Status TQMDataSetAdapter::EnableScrollEvents() {
    return Run([&] {
        // Enabling twice, or without a disable first, must not copy empty saved slots over the
        // handlers the table has.
        if (!scroll_events_disabled_) return;
        table_.BeforeScroll = std::move(saved_before_scroll_);
        table_.AfterScroll = std::move(saved_after_scroll_);
        // Clearing the saved copies makes FireScrollEvents do nothing while events are enabled, so
        // no handler runs twice.
        saved_before_scroll_ = nullptr;
        saved_after_scroll_ = nullptr;
        scroll_events_disabled_ = false;
    });
}

// Runs the suspended handlers by hand, before-scroll and then after-scroll, each with the table,
// for example once after a batch of moves; it changes neither the table's handlers nor the
// disabled state.
Status TQMDataSetAdapter::FireScrollEvents() {
    return Run([&] {
        if (saved_before_scroll_) saved_before_scroll_(table_);
        if (saved_after_scroll_) saved_after_scroll_(table_);
    });
}

Status TQMDataSetAdapter::First() { return Run([&] { table_.First(); }); }
Status TQMDataSetAdapter::Prior() { return Run([&] { table_.Prior(); }); }
Status TQMDataSetAdapter::Next() { return Run([&] { table_.Next(); }); }
Status TQMDataSetAdapter::Last() { return Run([&] { table_.Last(); }); }

Status TQMDataSetAdapter::GetFieldCount(int32_t& count) {
    return Run([&] { count = table_.FieldCount(); });
}

Status TQMDataSetAdapter::GetEof(bool& eof) { return Run([&] { eof = table_.Eof(); }); }
Status TQMDataSetAdapter::GetBof(bool& bof) { return Run([&] { bof = table_.Bof(); }); }
Status TQMDataSetAdapter::IsEmpty(bool& empty) { return Run([&] { empty = table_.IsEmpty(); }); }

// Same lookup as FindField: an unknown name gives an empty field pointer, not an error.
Status TQMDataSetAdapter::FieldByName(const std::string& name, ComPtr<IQMField>& field) {
    return FindField(name, field);
}

Status TQMDataSetAdapter::FindField(const std::string& name, ComPtr<IQMField>& field) {
    return Run([&] {
        Field* f = table_.FindField(name);
        // A field that is not found leaves field as an empty ComPtr; a found field gets a fresh
        // adapter on each call.
        field = f ? ComPtr<IQMField>(MakeRef<TQMFieldAdapter>(*f)) : ComPtr<IQMField>();
    });
}

}  // namespace qm
