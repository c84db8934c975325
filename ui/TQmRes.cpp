/*
 * Loads icons, bitmaps and the animated busy cursor from the host library's resource module, and
 * keeps one TQmRes for the module's life. FindResource is the only path to resource bytes.
 * LoadGraphic checks the format of those bytes and derives the picture's size, and LoadIcon and
 * FillImageList build on it. The constructor takes the module handle before it loads the cursor,
 * because every lookup fails while the handle is 0. QmResLifecycle creates and frees the instance
 * that QmRes hands out.
 */
#include "ui/TQmRes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "api/resources.h"
#include "frame/TQmApplication.h"
#include "platform/toolkit/application.h"

namespace qm {
namespace {

// The instance that QmResLifecycle owns; QmRes answers its raw pointer.
std::unique_ptr<TQmRes> g_qm_res;

// Reads an unsigned little-endian value of `bytes` bytes at offset; for example, bytes 0x01 0x00
// give 1. It checks no bounds, so each caller tests the data's size first.
uint32_t ReadLE(const std::string& data, size_t offset, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(data[offset + i])) << (8 * i);
    return v;
}

// An icon file (reserved 0, type 1, at least one image) or a PNG picture.
bool IsIconData(const std::string& data) {
    if (data.size() >= 8 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return true;
    return data.size() >= 6 && ReadLE(data, 0, 2) == 0 && ReadLE(data, 2, 2) == 1 &&
           ReadLE(data, 4, 2) > 0;
}

// The size of a bitmap file, or of a bitmap resource (the info header without the file header).
bool BitmapSize(const std::string& data, int& width, int& height) {
    // The header offset is 14 for a "BM" file of at least 26 bytes. Any other data must be a bare
    // info header whose first dword, its own size, is at least 12.
    size_t header = 0;
    if (data.size() >= 26 && data.compare(0, 2, "BM") == 0)
        header = 14;
    else if (data.size() < 12 || ReadLE(data, 0, 4) < 12)
        return false;
    if (data.size() < header + 12) return false;
    // The width is read at header+4 and the height at header+8. In a file that means bytes 18–21
    // and 22–25, which the 26-byte minimum covers.
    width = static_cast<int32_t>(ReadLE(data, header + 4, 4));
    // Bottom-up bitmaps store a positive height, top-down ones a negative one.
    height = std::abs(static_cast<int32_t>(ReadLE(data, header + 8, 4)));
    return width > 0;
}

}  // namespace

TQmRes::TQmRes() {
    TQmApplication& app = QmApplication();
    if (IQMLibrary2* library = app.Library()) {
        Handle module = 0;
        // The handle is stored only on success; otherwise it stays 0 and every later lookup
        // answers false.
        if (Succeeded(library->GetResourceModule(module))) resource_module_ = module;
    }
    // This must follow the module lookup, since FindResource needs resource_module_.
    if (std::optional<TQmCursor> busy = LoadCursor("busy", true)) {
        busy_cursor_loaded_ = true;
        if (ui::Application::Exists())
            ui::App().GetScreen().SetCursorImage(ui::cursors::HourGlass, busy->Data);
    }
}

bool TQmRes::FindResource(const char* type, const std::string& name, std::string& data) const {
    if (resource_module_ == 0) return false;
    // Asks the host library for its resources interface; a library without it finds nothing.
    ComPtr<IQMResources> resources =
        ComPtr<IQMLibrary2>(QmApplication().Library()).As<IQMResources>();
    if (!resources) return false;
    bool found = false;
    if (Failed(resources->FindResource(resource_module_, type, name, data, found))) return false;
    return found;
}

bool TQmRes::LoadGraphic(TQmGraphic& graphic, const std::string& resource_name, int size) {
    if (resource_module_ == 0) return false;
    try {
        std::string data;
        switch (graphic.Kind) {
            case TGraphicKind::Icon: {
                if (!FindResource(kResourceIcon, resource_name, data)) return false;
                // Empty bytes are accepted here; non-empty bytes must look like an icon file or a
                // PNG.
                if (!data.empty() && !IsIconData(data)) return false;
                // An icon resource without images loads as an empty icon.
                const int side = data.empty() ? 0 : size;
                graphic.Width = side;
                graphic.Height = side;
                break;
            }
            case TGraphicKind::Bitmap: {
                if (!FindResource(kResourceBitmap, resource_name, data)) return false;
                int width = 0;
                int height = 0;
                // A bitmap keeps its stored size; empty bytes give 0 by 0.
                if (!data.empty() && !BitmapSize(data, width, height)) return false;
                graphic.Width = width;
                graphic.Height = height;
                break;
            }
            case TGraphicKind::None:
                return false;
        }
        graphic.Name = resource_name;
        graphic.Data = std::move(data);
        // Each successful load gets a fresh handle while the toolkit application exists, and 0
        // otherwise.
        graphic.IconHandle =
            ui::Application::Exists() ? static_cast<Handle>(ui::App().NewHandle()) : 0;
        return true;
    } catch (...) {
        return false;
    }
}

bool TQmRes::LoadIcon(TQmGraphic& icon, int32_t number, int size) {
    icon.Kind = TGraphicKind::Icon;
    // For example, number 1100 looks up the icon "I1100".
    return LoadGraphic(icon, "I" + std::to_string(number), size);
}

std::optional<TQmCursor> TQmRes::LoadCursor(const std::string& name, bool animated) {
    // This library carries no cursor resources of its own.
    if (!animated) return std::nullopt;
    try {
        std::string data;
        // An empty cursor resource counts as absent.
        if (!FindResource(kResourceAnimatedCursor, name, data) || data.empty()) return std::nullopt;
        TQmApplication& app = QmApplication();
        if (!app.HasHost()) return std::nullopt;
        // The file name is always Busy.ani, whatever `name` is; an existing file there is
        // truncated and later removed.
        const std::filesystem::path file =
            std::filesystem::path(app.GetPathInfo().WorkFolder) / "Busy.ani";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            if (!out.write(data.data(), static_cast<std::streamsize>(data.size())))
                return std::nullopt;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream loaded;
        loaded << in.rdbuf();
        in.close();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        // A cursor is answered only when the bytes read back equal the bytes written.
        if (loaded.str() != data) return std::nullopt;
        return TQmCursor{name, loaded.str()};
    } catch (...) {
        return std::nullopt;
    }
}

void TQmRes::FillImageList(ui::ImageList& list, const std::vector<int32_t>& numbers,
                           int32_t fallback) {
    // Each number adds exactly one image. For example, numbers {5, 7} with fallback 3 and no "I7"
    // give I5 then I3. An icon that loads but is Empty also takes the fallback.
    for (int32_t number : numbers) {
        TQmGraphic icon = TQmGraphic::Icon();
        if (LoadIcon(icon, number, list.Width()) && !icon.Empty()) {
            list.Add(icon.Name);
            continue;
        }
        TQmGraphic substitute = TQmGraphic::Icon();
        if (fallback > 0 && LoadIcon(substitute, fallback, list.Width()) && !substitute.Empty()) {
            list.Add(substitute.Name);
        } else {
            list.AddBlank();
        }
    }
}

TQmRes* QmRes() { return g_qm_res.get(); }

// Create makes the instance only when none exists, so a repeated create keeps the first one; free
// leaves QmRes answering nullptr.
void QmResLifecycle(int stage) {
    if (stage == kStageCreate && !g_qm_res)
        g_qm_res = std::make_unique<TQmRes>();
    else if (stage == kStageFree)
        g_qm_res.reset();
}

}  // namespace qm
