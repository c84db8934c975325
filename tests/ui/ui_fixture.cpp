#include "tests/ui/ui_fixture.h"

#include "ui/TQmRes.h"

namespace qm::testing {

UiTest::UiTest() {
    TQmApplication& app = QmApplication();
    app.SetTerminated(false);
    app.SetHostApplication(host.app);
    app.Initialize();
    app.SetModuleName("Qm.Patient");
    app.SetLibraryApplication({"Quillmere", 0, 0});
    SetOpenFormRegistry(&registry);
    QmResLifecycle(kStageCreate);
}

UiTest::~UiTest() {
    QmResLifecycle(kStageFree);
    SetOpenFormRegistry(nullptr);
    TQmApplication& app = QmApplication();
    app.Finalize();
    app.SetLibraryApplication({});
    app.SetHostApplication(nullptr);
    app.SetTerminated(false);
    app.SetModuleName("Quillmere");
}

std::string UiTest::IconBytes() {
    // Header (reserved 0, type 1, one image) and one 16 by 16 directory entry.
    std::string bytes("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x28\0\0\0\x16\0\0\0", 22);
    return bytes + std::string(40, '\x7f');
}

void UiTest::AddIcon(const std::string& name, std::string bytes) {
    host.ctx->BinaryResources->Add("ICON", name, std::move(bytes));
}

}  // namespace qm::testing
