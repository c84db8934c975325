#pragma once
// Icons and cursors from the host's resource module. At creation the host's animated busy
// cursor replaces the hour-glass, so every wait cursor of the module is the host's. Missing
// resources give nothing (or blanks in image lists); no error is shown.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/interface.h"
#include "platform/toolkit/image_list.h"
#include "ui/TQmGraphic.h"

namespace qm {

// A cursor loaded from a resource: its name and image bytes.
struct TQmCursor {
    std::string Name;
    std::string Data;
};

class TQmRes {
public:
    // Takes the host library's resource module (none without a host library), then loads the
    // animated cursor "busy" and makes it the screen's hour-glass image.
    TQmRes();
    TQmRes(const TQmRes&) = delete;
    TQmRes& operator=(const TQmRes&) = delete;

    // Loads the resource into `graphic` by its kind: an icon at size by size, a bitmap as
    // stored. False without a resource module, for other kinds and on any failure.
    bool LoadGraphic(TQmGraphic& graphic, const std::string& resource_name, int size);
    // The icon "I" + number at size by size.
    bool LoadIcon(TQmGraphic& icon, int32_t number, int size);
    // Animated: the module's "ANI" resource, passed through the host's work folder as
    // "Busy.ani" (the file is removed again). Not animated: the module's own cursor resource;
    // this library carries none. Nothing on any failure.
    std::optional<TQmCursor> LoadCursor(const std::string& name, bool animated);
    // One image per number, in order: the icon "I" + number at the list's width, else the
    // fallback icon when fallback > 0 and it loads, else a transparent blank; so every number
    // keeps its index.
    void FillImageList(ui::ImageList& list, const std::vector<int32_t>& numbers, int32_t fallback);

    Handle ResourceModule() const { return resource_module_; }
    bool BusyCursorLoaded() const { return busy_cursor_loaded_; }

private:
    bool FindResource(const char* type, const std::string& name, std::string& data) const;

    Handle resource_module_ = 0;
    bool busy_cursor_loaded_ = false;
};

// The single instance from lifecycle stage 0 to stage 1; nullptr outside.
TQmRes* QmRes();
// The lifecycle handler: kStageCreate creates QmRes, kStageFree frees it.
void QmResLifecycle(int stage);

}  // namespace qm
