/*
 * Converts between stored values and what choice editors show or accept. DisplayText turns a value
 * into text, and ValueOf turns a user entry into a value or raises ConvertError. The list kinds
 * also give ListTexts and DescribeTo rows. The check box maps values to three states by
 * ValuesEqual. The radio group and image combo search their items in order. The lookup combo reads
 * an active memory table reached through its data source.
 */
#include "platform/toolkit/choice_properties.h"

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/text/strings.h"
#include "platform/toolkit/toolkit_texts.h"

namespace qm::ui {

// ---- CheckBoxProperties

void CheckBoxProperties::SetValues(Variant checked, Variant unchecked, Variant grayed) {
    value_checked_ = std::move(checked);
    value_unchecked_ = std::move(unchecked);
    value_grayed_ = std::move(grayed);
}

CheckState CheckBoxProperties::StateOf(const Variant& value) const {
    // Checked is tested first, so if both values are equal checked wins. Example: with the
    // defaults true and false, a null value becomes Grayed when AllowGrayed or GrayedWithoutValue
    // is set, and Unchecked otherwise.
    if (ValuesEqual(value, value_checked_)) return CheckState::Checked;
    if (ValuesEqual(value, value_unchecked_)) return CheckState::Unchecked;
    return allow_grayed_ || grayed_without_value_ ? CheckState::Grayed : CheckState::Unchecked;
}

Variant CheckBoxProperties::ValueOfState(CheckState state) const {
    switch (state) {
        case CheckState::Checked:
            return value_checked_;
        case CheckState::Unchecked:
            return value_unchecked_;
        default:
            // Value_grayed_ is null unless SetValues gave one.
            return value_grayed_;
    }
}

CheckState CheckBoxProperties::NextState(CheckState state) const {
    switch (state) {
        case CheckState::Unchecked:
            return CheckState::Checked;
        case CheckState::Checked:
            // The cycle is Unchecked, Checked, Grayed (only when allowed), then Unchecked again. A
            // box shown grayed without a value also goes to Unchecked.
            return allow_grayed_ ? CheckState::Grayed : CheckState::Unchecked;
        default:
            return CheckState::Unchecked;
    }
}

std::string CheckBoxProperties::DisplayText(const Variant& value) const {
    switch (StateOf(value)) {
        case CheckState::Checked:
            return Texts().check_true;
        case CheckState::Unchecked:
            return Texts().check_false;
        default:
            // An indeterminate box shows an empty text.
            return {};
    }
}

Variant CheckBoxProperties::ValueOf(const Variant& entry) const {
    if (ValuesEqual(entry, value_checked_) || ValuesEqual(entry, value_unchecked_) ||
        ValuesEqual(entry, value_grayed_)) {
        // An entry equal to a state value is returned unchanged.
        return entry;
    }
    if (entry.Type() == VarType::Text) {
        // The text is trimmed first, so " 1 " gives the checked value. "True" and "False" match
        // under SameText; "1", "0" and the toolkit texts must match exactly.
        std::string t(Trim(entry.AsText()));
        if (SameText(t, "True") || t == "1" || t == Texts().check_true) return value_checked_;
        if (SameText(t, "False") || t == "0" || t == Texts().check_false) return value_unchecked_;
    } else if (entry.Type() == VarType::Boolean) {
        return entry.AsBoolean() ? value_checked_ : value_unchecked_;
    }
    // A null entry maps to the grayed value only when grayed is allowed; otherwise it raises the
    // error.
    if (allow_grayed_ && entry.IsNull()) return value_grayed_;
    throw ConvertError(Texts().invalid_input);
}

// ---- RadioGroupProperties

int RadioGroupProperties::IndexOf(const Variant& value) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        // Linear search: the first item whose value is equal wins.
        if (ValuesEqual(items_[i].value, value)) return static_cast<int>(i);
    }
    return -1;
}

std::string RadioGroupProperties::DisplayText(const Variant& value) const {
    int i = IndexOf(value);
    return i < 0 ? std::string() : items_[static_cast<size_t>(i)].caption;
}

Variant RadioGroupProperties::ValueOf(const Variant& entry) const {
    // Null maps to null without searching.
    if (entry.IsNull()) return {};
    int i = IndexOf(entry);
    if (i >= 0) return items_[static_cast<size_t>(i)].value;
    std::string text = entry.AsText();
    // Falls back to an exact, case-sensitive caption match. Example: items {"Yes",1} and {"No",0}:
    // entry "No" gives 0, while "no" raises ConvertError if no value equals it.
    for (const RadioItem& item : items_) {
        if (item.caption == text) return item.value;
    }
    throw ConvertError(Texts().invalid_input);
}

std::vector<std::string> RadioGroupProperties::ListTexts() const {
    std::vector<std::string> out;
    for (const RadioItem& item : items_) out.push_back(item.caption);
    return out;
}

void RadioGroupProperties::DescribeTo(Description& d) const {
    // Each row holds the caption and the value's text.
    for (const RadioItem& item : items_) d.rows.push_back({item.caption, item.value.AsText()});
}

// ---- ImageComboBoxProperties

void ImageComboBoxProperties::AddItem(std::string description, Variant value, int image_index) {
    items_.push_back(ImageComboItem{std::move(description), std::move(value), image_index});
}

int ImageComboBoxProperties::IndexOf(const Variant& value) const {
    // Null never matches an item here.
    if (value.IsNull()) return -1;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (ValuesEqual(items_[i].value, value)) return static_cast<int>(i);
    }
    return -1;
}

std::string ImageComboBoxProperties::DisplayText(const Variant& value) const {
    int i = IndexOf(value);
    return i < 0 ? std::string() : items_[static_cast<size_t>(i)].description;
}

Variant ImageComboBoxProperties::ValueOf(const Variant& entry) const {
    if (entry.IsNull()) return {};
    int i = IndexOf(entry);
    if (i >= 0) return items_[static_cast<size_t>(i)].value;
    std::string text = entry.AsText();
    // Empty text means null before any description is searched.
    if (text.empty()) return {};
    for (const ImageComboItem& item : items_) {
        if (item.description == text) return item.value;
    }
    throw ConvertError(Texts().invalid_input);
}

std::vector<std::string> ImageComboBoxProperties::ListTexts() const {
    std::vector<std::string> out;
    for (const ImageComboItem& item : items_) out.push_back(item.description);
    return out;
}

void ImageComboBoxProperties::DescribeTo(Description& d) const {
    for (const ImageComboItem& item : items_)
        d.rows.push_back({item.description, item.value.AsText()});
}

// ---- LookupComboBoxProperties

MemTable* LookupComboBoxProperties::Table() const {
    MemTable* t = list_source_ ? list_source_->DataSet() : nullptr;
    // Null when there is no source, no data set, or the table is inactive; callers then act as if
    // there were no list.
    return t && t->Active() ? t : nullptr;
}

std::string LookupComboBoxProperties::DisplayField() const {
    std::vector<std::string> names = SplitString(list_fields_, ';');
    if (names.empty()) return key_field_;
    // Example: list fields "Code; Name" with index 1 give "Name", trimmed. An index of 5 or -1
    // falls back to "Code". When the split yields no names, the key field is shown.
    size_t i = list_field_index_ >= 0 && static_cast<size_t>(list_field_index_) < names.size()
                   ? static_cast<size_t>(list_field_index_)
                   : 0;
    return std::string(Trim(names[i]));
}

std::string LookupComboBoxProperties::DisplayText(const Variant& value) const {
    MemTable* t = Table();
    if (!t || value.IsNull()) return {};
    // A null lookup result shows as empty text.
    Variant text = t->Lookup(key_field_, value, DisplayField());
    return text.IsNull() ? std::string() : text.AsText();
}

Variant LookupComboBoxProperties::ValueOf(const Variant& entry) const {
    if (entry.IsNull()) return {};
    std::string text = entry.AsText();
    if (text.empty()) return {};
    MemTable* t = Table();
    if (!t) throw ConvertError(Texts().invalid_input);
    try {
        // The entry is tried first as a list text, then as a key. A ConvertError from either
        // lookup is swallowed, so it ends in the same invalid-input error.
        Variant key = t->Lookup(DisplayField(), Variant(text), key_field_);
        if (key.IsNull()) key = t->Lookup(key_field_, entry, key_field_);
        if (!key.IsNull()) return key;
    } catch (const ConvertError&) {
        // An entry that is no key of the key field's type is simply no row.
    }
    throw ConvertError(Texts().invalid_input);
}

std::vector<std::string> LookupComboBoxProperties::ListTexts() const {
    std::vector<std::string> out;
    MemTable* t = Table();
    if (!t) return out;
    // With no such field, the list is empty.
    Field* field = t->FindField(DisplayField());
    if (!field) return out;
    const int n = t->RecordCount();
    out.reserve(static_cast<size_t>(n));
    // Texts are read by record position, 0 to RecordCount-1.
    for (int i = 0; i < n; ++i) out.push_back(field->DisplayTextAt(i));
    return out;
}

void LookupComboBoxProperties::DescribeTo(Description& d) const {
    // Each list text becomes a one-column row.
    for (std::string& text : ListTexts()) d.rows.push_back({std::move(text)});
}

}  // namespace qm::ui
