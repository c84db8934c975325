#pragma once
// Window messages, system commands, modal results and message-box style numbers, with the
// platform's numbers: module code compares against them and hosts send them.

#include <cstdint>

namespace qm::ui {

struct Message {
    uint32_t msg = 0;
    int64_t wparam = 0;
    int64_t lparam = 0;
    int64_t result = 0;
};

namespace msgs {
constexpr uint32_t Activate = 0x0006;  // wparam 0 deactivated, 1 activated
constexpr uint32_t Close = 0x0010;
constexpr uint32_t CancelMode = 0x001F;
constexpr uint32_t NcActivate = 0x0086;  // wparam 1: draw the caption active
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t SysCommand = 0x0112;  // wparam: the command, low four bits are the platform's
constexpr uint32_t Timer = 0x0113;
constexpr uint32_t User = 0x0400;
}  // namespace msgs

namespace syscmd {
constexpr int64_t Size = 0xF000;
constexpr int64_t Move = 0xF010;  // 61456; the caption drag sends Move + 2 (61458)
constexpr int64_t Minimize = 0xF020;
constexpr int64_t Maximize = 0xF030;
constexpr int64_t Close = 0xF060;
constexpr int64_t Restore = 0xF120;
}  // namespace syscmd

// Modal results of forms and buttons, and the answers of message boxes.
using ModalResult = int;
namespace mr {
constexpr ModalResult None = 0;
constexpr ModalResult Ok = 1;
constexpr ModalResult Cancel = 2;
constexpr ModalResult Abort = 3;
constexpr ModalResult Retry = 4;
constexpr ModalResult Ignore = 5;
constexpr ModalResult Yes = 6;
constexpr ModalResult No = 7;
}  // namespace mr

// Message-box style numbers: a button set plus an icon group.
namespace mb {
constexpr int Ok = 0;
constexpr int OkCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int IconError = 16;
constexpr int IconQuestion = 32;
constexpr int IconWarning = 48;
constexpr int IconInformation = 64;
}  // namespace mb

}  // namespace qm::ui
