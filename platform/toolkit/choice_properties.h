#pragma once
// Editors whose entry is chosen rather than typed: the check box (checked, unchecked and
// indeterminate, each standing for a value), the radio group, the image combo box (items of
// description, value and image) and the lookup combo box over a memory table.

#include <string>
#include <vector>

#include "platform/toolkit/edit_properties.h"

namespace qm {
class DataSource;
class MemTable;
}  // namespace qm

namespace qm::ui {

enum class CheckState : uint8_t { Unchecked, Checked, Grayed };

class CheckBoxProperties : public EditProperties {
public:
    std::string KindName() const override { return "CheckBox"; }
    std::string EditorKind() const override { return "check"; }
    std::string InnerClassName() const override { return {}; }
    bool TakesText() const override { return false; }

    // The values the states stand for: true, false and null unless set (the module stores
    // 1 and 0 in integer fields, or "1" and "0" in text fields).
    const Variant& ValueChecked() const { return value_checked_; }
    const Variant& ValueUnchecked() const { return value_unchecked_; }
    const Variant& ValueGrayed() const { return value_grayed_; }
    void SetValues(Variant checked, Variant unchecked, Variant grayed = Variant());
    bool AllowGrayed() const { return allow_grayed_; }
    void SetAllowGrayed(bool value) { allow_grayed_ = value; }
    // Whether a value that is neither checked nor unchecked shows as indeterminate although a
    // click only checks or clears the box (a setting that has no value yet).
    bool GrayedWithoutValue() const { return grayed_without_value_; }
    void SetGrayedWithoutValue(bool value) { grayed_without_value_ = value; }
    // Whether a click posts the value at once (to the field of a bound editor).
    bool ImmediatePost() const { return immediate_post_; }
    void SetImmediatePost(bool value) { immediate_post_ = value; }

    // A value equal to neither checked nor unchecked value is indeterminate (unchecked when
    // indeterminate is neither allowed nor shown without a value).
    CheckState StateOf(const Variant& value) const;
    Variant ValueOfState(CheckState state) const;
    // The state after a click: unchecked, checked, then indeterminate when allowed.
    CheckState NextState(CheckState state) const;

    // Texts "True" and "False" (see ToolkitTexts); indeterminate shows nothing.
    std::string DisplayText(const Variant& value) const override;
    // A state value, or a text "True"/"False"/"1"/"0" meaning checked or unchecked.
    Variant ValueOf(const Variant& entry) const override;

private:
    Variant value_checked_{true};
    Variant value_unchecked_{false};
    Variant value_grayed_;
    bool allow_grayed_ = false;
    bool grayed_without_value_ = false;
    bool immediate_post_ = false;
};

struct RadioItem {
    std::string caption;
    Variant value;
};

class RadioGroupProperties : public EditProperties {
public:
    std::string KindName() const override { return "RadioGroup"; }
    std::string EditorKind() const override { return "radio"; }
    std::string InnerClassName() const override { return {}; }
    bool TakesText() const override { return false; }

    std::vector<RadioItem>& Items() { return items_; }
    const std::vector<RadioItem>& Items() const { return items_; }
    // The item whose value equals `value`; -1 when none.
    int IndexOf(const Variant& value) const;

    std::string DisplayText(const Variant& value) const override;
    // An item's value, or an item's caption; anything else raises ConvertError.
    Variant ValueOf(const Variant& entry) const override;
    std::vector<std::string> ListTexts() const override;
    void DescribeTo(Description& d) const override;

private:
    std::vector<RadioItem> items_;
};

struct ImageComboItem {
    std::string description;
    Variant value;
    int image_index = -1;
};

class ImageComboBoxProperties : public EditProperties {
public:
    std::string KindName() const override { return "ImageComboBox"; }
    std::string EditorKind() const override { return "image_combo"; }
    bool TakesText() const override { return false; }
    bool HasIme() const override { return true; }

    std::vector<ImageComboItem>& Items() { return items_; }
    const std::vector<ImageComboItem>& Items() const { return items_; }
    void AddItem(std::string description, Variant value, int image_index = -1);
    // The first item whose value equals `value`; -1 when none.
    int IndexOf(const Variant& value) const;

    // The item's description; "" for a value no item has.
    std::string DisplayText(const Variant& value) const override;
    // An item's value, or the value of the item with that description; empty is null;
    // anything else raises ConvertError.
    Variant ValueOf(const Variant& entry) const override;
    std::vector<std::string> ListTexts() const override;
    void DescribeTo(Description& d) const override;

private:
    std::vector<ImageComboItem> items_;
};

// A drop-down over the rows of a memory table: the value is the key field, the text the
// list field of the row with that key.
class LookupComboBoxProperties : public EditProperties {
public:
    std::string KindName() const override { return "LookupComboBox"; }
    std::string EditorKind() const override { return "lookup_combo"; }
    bool HasIme() const override { return true; }

    DataSource* ListSource() const { return list_source_; }
    void SetListSource(DataSource* source) { list_source_ = source; }
    const std::string& KeyFieldNames() const { return key_field_; }
    void SetKeyFieldNames(std::string names) { key_field_ = std::move(names); }
    // ";"-separated list columns; ListFieldIndex picks the one shown.
    const std::string& ListFieldNames() const { return list_fields_; }
    void SetListFieldNames(std::string names) { list_fields_ = std::move(names); }
    int ListFieldIndex() const { return list_field_index_; }
    void SetListFieldIndex(int index) { list_field_index_ = index; }
    // The list column shown in the editor.
    std::string DisplayField() const;

    // The list text of the row whose key is `value`; "" when none or no list is bound.
    std::string DisplayText(const Variant& value) const override;
    // The key of the row whose list text is the entry, else of the row whose key equals it;
    // empty is null; anything else raises ConvertError.
    Variant ValueOf(const Variant& entry) const override;
    // The list texts of the rows, in the table's order.
    std::vector<std::string> ListTexts() const override;
    void DescribeTo(Description& d) const override;

private:
    MemTable* Table() const;
    DataSource* list_source_ = nullptr;
    std::string key_field_;
    std::string list_fields_;
    int list_field_index_ = 0;
};

}  // namespace qm::ui
