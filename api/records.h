#pragma once
// Records the host fills for the module. Field order follows the host's original record
// layouts; the comment before each field gives its byte offset in that layout, which is how
// the host's documentation still refers to them. Texts are UTF-8.

#include <cstdint>
#include <string>

#include "api/interface.h"
#include "platform/text/datetime.h"

namespace qm {

// The host application and where embedded windows go.
struct IQmSystemInfo {
    std::string AppTitle;   // 0  application title
    Handle AppWindow = 0;   // 4  the host's application window
    Handle AppIcon = 0;     // 8  the host's icon
    Handle MainWindow = 0;  // 12 the host's main window
    Handle ClientArea = 0;  // 16 parent of embedded windows
};

// Workstation configuration. Offsets 0-7, 12-13 and 34-49 hold values the module never reads.
struct IQmConfigInfo {
    bool ShowBorder = false;    // 8  embedded windows keep a sizeable border
    bool OfficeColors = false;  // 10 the grid look's Office colour scheme is on
    std::string ImeName;        // 14 input-method name given to editors
    std::string Extra1;         // 18 (not read by the module)
    std::string Extra2;         // 22 (not read by the module)
    int32_t WindowMode = 1;     // 26 1 embedded and maximised, 2 free-standing, other embedded
    int32_t StyleIndex = 0;     // 30 look of grids and editor buttons, 0 to 3
    int32_t ColorScheme = 0;    // 50 colour scheme, 0 to 4
};

// The user logged in to the host.
struct IQmUserInfo {
    int32_t UserId = 0;    // 0
    DateTime LoginTime;    // 6
    std::string UserCode;  // 14
    std::string UserName;  // 18
    std::string Extra;     // 22 (not read by the module)
};

// Folders of the host.
struct IQmPathInfo {
    std::string HostFolder;     // 0  (not read by the module)
    std::string ProgramFolder;  // 4  where companion libraries live
    std::string WorkFolder;     // 8  temporary and exchange files
    std::string ExtraFolder;    // 12 (not read by the module)
};

// Font style codes of IQMFontInfo::Style.
inline constexpr int32_t kFontItalic = 1;
inline constexpr int32_t kFontBold = 2;
inline constexpr int32_t kFontBoldItalic = 3;

// The font the host wants its modules to use.
struct IQMFontInfo {
    std::string Name;      // 0
    bool UseFont = false;  // 4  false: use the system message font instead
    int32_t Size = 9;      // 6  points
    int32_t Style = 0;     // 10 kFontItalic, kFontBold, kFontBoldItalic, other regular
};

// Actions of IQMFormInfo::Action.
inline constexpr int32_t kFormOpened = 0;
inline constexpr int32_t kFormActivated = 1;
inline constexpr int32_t kFormClosed = 2;

// A window notice sent to the host.
struct IQMFormInfo {
    int32_t Action = kFormOpened;  // 0
    Handle Window = 0;             // 4
    Handle Icon = 0;               // 8
    std::string Caption;           // 12
};

// Message-box style bits: a button set plus an icon.
inline constexpr int32_t kMbOk = 0;
inline constexpr int32_t kMbOkCancel = 1;
inline constexpr int32_t kMbYesNo = 4;
inline constexpr int32_t kMbIconError = 16;
inline constexpr int32_t kMbIconQuestion = 32;
inline constexpr int32_t kMbIconWarning = 48;
inline constexpr int32_t kMbIconInformation = 64;
// Buttons a message box answers.
inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;
inline constexpr int32_t kIdYes = 6;
inline constexpr int32_t kIdNo = 7;

// A message box the host shows for the module.
struct IQMMsgInfo {
    Handle Owner = 0;          // 0  0 is replaced by the module's active window
    int32_t PassThrough1 = 0;  // 4
    int32_t Style = 0;         // 8  button set plus icon bits
    int32_t PassThrough2 = 0;  // 12
    std::string Caption;       // 16
    std::string Message;       // 20
    std::string Extra1;        // 24 (left empty)
    std::string Extra2;        // 28 (left empty)
    std::string Extra3;        // 32 (left empty)
};

// Kinds of IQMParamInfo::Kind.
inline constexpr int32_t kParamText = 0;
inline constexpr int32_t kParamInteger = 1;
inline constexpr int32_t kParamFloat = 2;
inline constexpr int32_t kParamInt64 = 3;

// One entry of a parameter list: its kind and its value as text.
struct IQMParamInfo {
    int32_t Kind = kParamText;  // 1 integer, 2 floating point, 3 64-bit integer, other text
    std::string Value;
};

// Trace switches of the host library.
struct IQmTraceInfo {
    bool PrivilegeTrace = false;  // 36 log every privilege decision
};

}  // namespace qm
