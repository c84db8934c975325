// A user's stored row settings made whole and read as required, editable and visible flags,
// and the settings script's rows sorted into row settings and input methods.

#include <gtest/gtest.h>

#include "admission/admission_field_settings.h"

namespace qm {
namespace {

TEST(FieldSettings, StoredValuesAreNormalisedAndRead) {
    struct Case {
        const char* stored;
        const char* normalised;
        bool required, editable;
        std::optional<bool> visible;
    } cases[] = {
        {"", ";1;1;", false, true, true},
        {"1", "1;1;1;", true, true, true},
        {"0", "0;1;1;", false, true, true},
        {"1;0;1;", "1;0;1;", true, false, true},
        // Without the closing ";" the visibility stays as designed.
        {"0;0;0", "0;0;0", false, false, std::nullopt},
        {"0;0;0;", "0;0;0;", false, false, false},
        {"1;", "1;1;", true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string normalised = NormalisedRowSetting(c.stored);
        EXPECT_EQ(normalised, c.normalised);
        const RowSetting s = ParseRowSetting(normalised);
        EXPECT_EQ(s.required, c.required);
        EXPECT_EQ(s.editable, c.editable);
        EXPECT_EQ(s.visible, c.visible);
    }
}

TEST(FieldSettings, ParameterNumbersSortRowsFromInputMethods) {
    FieldSettings settings;
    AddFieldSetting(settings, 0, "col_VAA05", "1");
    AddFieldSetting(settings, 99, "col_VAE68", "");
    AddFieldSetting(settings, 100, "col_Ignored", "1");
    AddFieldSetting(settings, 200, "col_Ignored", "1");
    AddFieldSetting(settings, -1, "col_Ignored", "1");
    AddFieldSetting(settings, 201, "col_VAA05", "中文(简体) - 搜狗拼音输入法");
    EXPECT_EQ(settings.rows, (NameValueList{{"col_VAA05", "1;1;1;"}, {"col_VAE68", ";1;1;"}}));
    EXPECT_EQ(settings.ime, (NameValueList{{"col_VAA05", "中文(简体) - 搜狗拼音输入法"}}));
}

}  // namespace
}  // namespace qm
