/*
 * Maps status codes to the platform's message texts, and turns failure codes into a qm::Error.
 */
#include "api/status.h"

#include <cstdio>

#include "platform/text/error.h"

namespace qm {

std::string StatusText(Status s) {
    switch (s) {
        case kOk:
            return "操作成功完成。";
        // kFalse is a success code, so it gets the same text as kOk.
        case kFalse:
            return "操作成功完成。";
        case kNotImplemented:
            return "没有实现";
        case kNoInterface:
            return "不支持此接口";
        case kInvalidPointer:
            return "无效指针";
        case kAborted:
            return "操作已中止";
        case kFail:
            return "未指定的错误";
        case kUnexpected:
            return "灾难性故障";
        case kOutOfMemory:
            return "内存不足";
        case kInvalidArg:
            return "参数错误。";
    }
    // Any other code is shown as its bit pattern in eight hex digits; the cast to unsigned prints
    // a negative code such as 0x80070005 without a minus sign.
    char buf[40];
    std::snprintf(buf, sizeof buf, "未知错误 (0x%08X)", static_cast<unsigned>(s));
    return buf;
}

void CheckStatus(Status s) {
    // Only negative codes raise, so kFalse and other positive codes pass silently.
    if (Failed(s)) throw Error(StatusText(s), "EOleSysError");
}

}  // namespace qm
