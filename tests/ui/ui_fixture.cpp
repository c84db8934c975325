/*
 * Builds the environment every UI test runs in: an application scope for module Qm.Patient with
 * the resource lifecycle handler, plus an open-form registry installed now and removed when the
 * scope ends.
 */
#include "tests/ui/ui_fixture.h"

#include "ui/TQmRes.h"

namespace qm::testing {

UiTest::UiTest()
    : scope({.host = host.app,
             .module_name = "Qm.Patient",
             .library_app = {"Quillmere", 0, 0},
             .handlers = {QmResLifecycle}}) {
    SetOpenFormRegistry(&registry);
    scope.AtEnd([] { SetOpenFormRegistry(nullptr); });
}

UiTest::~UiTest() = default;

std::string UiTest::IconBytes() {
    // Header (reserved 0, type 1, one image) and one 16 by 16 directory entry.
    std::string bytes("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x28\0\0\0\x16\0\0\0", 22);
    return bytes + std::string(40, '\x7f');
}

void UiTest::AddIcon(const std::string& name, std::string bytes) {
    host.ctx->BinaryResources->Add("ICON", name, std::move(bytes));
}

}  // namespace qm::testing
