// The folders of the tree form layers: a folder may include its own headers and those of the
// folders below it, never one above. A module folder that reached up (the patient windows into
// the command package, the data layer into the windows) would tie the layers into one knot
// again, so every quoted include of every source is checked against this table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kPlatform = {"platform/text", "platform/memtable", "platform/db",
                                            "platform/toolkit"};

std::vector<std::string> With(std::vector<std::string> below, std::vector<std::string> more) {
    below.insert(below.end(), more.begin(), more.end());
    return below;
}

// Each folder and the folders it may include besides itself.
std::map<std::string, std::vector<std::string>> Layers() {
    std::map<std::string, std::vector<std::string>> layers;
    layers["platform/text"] = {};
    layers["platform/memtable"] = {"platform/text"};
    layers["platform/db"] = {"platform/text", "platform/memtable"};
    layers["platform/toolkit"] = {"platform/text", "platform/memtable"};
    // Interfaces and the adapters that show a memory table through them to module and host.
    layers["api"] = {"platform/text", "platform/memtable"};
    // The module: frame <- data, ui <- insurance <- window folders <- package. The insurance
    // records and adapter have no windows; the admission windows use them.
    const auto frame = With(kPlatform, {"api"});
    layers["frame"] = frame;
    layers["data"] = With(frame, {"frame"});
    layers["ui"] = With(frame, {"frame"});
    layers["insurance"] = With(frame, {"frame", "data"});
    const auto windows_below = With(frame, {"frame", "data", "ui", "insurance"});
    for (const char* window_folder : {"patient", "admission", "deposit", "frontpage", "contract"})
        layers[window_folder] = windows_below;
    layers["package"] =
        With(windows_below, {"patient", "admission", "deposit", "frontpage", "contract"});
    // The host: platform and interfaces, never the module's own folders.
    layers["host/lang"] = {"platform/text"};
    layers["host/db"] = {"platform/text", "platform/memtable", "platform/db", "host/lang"};
    layers["host"] = With(kPlatform, {"api", "host/db", "host/lang"});
    // The browser desk's gateway: the host's users and data folder, never the module.
    layers["web"] = With(kPlatform, {"api", "host", "host/db", "host/lang"});
    return layers;
}

// Folders that are not layers of the product: the tests, benchmarks and fuzz programs may use
// everything.
const std::set<std::string> kNotLayers = {"tests", "bench", "fuzz", "doc", "cmake", "build"};

fs::path SourceRoot() {
    const char* dir = std::getenv("QM_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

// The layer a path of the tree belongs to: the longest folder of the table it lies in.
std::string LayerOf(const std::string& path,
                    const std::map<std::string, std::vector<std::string>>& layers) {
    std::string best;
    for (const auto& [folder, _] : layers)
        if (path.starts_with(folder + "/") && folder.size() > best.size()) best = folder;
    return best;
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// Every quoted include of a source under `root` that reaches a folder its own may not use, as
// "file:line includes target, but layer may not use target_layer"; files that lie outside every
// layer are reported too. `files` counts the sources read.
std::vector<std::string> Violations(const fs::path& root, int& files) {
    const auto layers = Layers();
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    files = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        if (it->is_directory()) {
            const std::string top = rel.substr(0, rel.find('/'));
            if (kNotLayers.count(top) || top.starts_with(".")) it.disable_recursion_pending();
            continue;
        }
        if (!IsSource(it->path())) continue;
        const std::string layer = LayerOf(rel, layers);
        if (layer.empty()) {
            found.push_back(rel + " lies in a folder that has no place among the layers");
            continue;
        }
        ++files;
        const auto& allowed = layers.at(layer);
        std::ifstream in(it->path());
        std::string line;
        for (int no = 1; std::getline(in, line); ++no) {
            std::smatch m;
            if (!std::regex_search(line, m, include_line)) continue;
            const std::string target = m[1];
            const std::string top = target.substr(0, target.find('/'));
            const std::string target_layer = LayerOf(target, layers);
            const bool below =
                std::find(allowed.begin(), allowed.end(), target_layer) != allowed.end();
            const bool outside = target_layer.empty() && kNotLayers.count(top) && top != target;
            if (outside || (!target_layer.empty() && target_layer != layer && !below))
                found.push_back(rel + ":" + std::to_string(no) + " includes " + target + ", but " +
                                layer + " may not use " + (outside ? top : target_layer));
        }
    }
    return found;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(Layers, NoFolderOfTheTreeIncludesOneAboveIt) {
    const fs::path root = SourceRoot();
    ASSERT_TRUE(fs::exists(root / "CMakeLists.txt")) << root;
    int files = 0;
    for (const std::string& v : Violations(root, files)) ADD_FAILURE() << v;
    EXPECT_GT(files, 100) << "the sources were not found under " << root;
}

TEST(Layers, InclusionsUpwardsAndOutsideTheLayersAreFound) {
    qm::testing::TempFolder tree("qm-layers");
    const fs::path& root = tree.Path();
    Write(root / "patient/list.cpp",
          "#include \"patient/list.h\"\n#include \"ui/TQmForm.h\"\n#include "
          "\"package/TCasePackage.h\"\n");
    Write(root / "data/core.cpp",
          "#include <vector>\n#include \"frame/TQmApplication.h\"\n\n#include \"ui/MsgBox.h\"\n");
    Write(root / "platform/db/tsql/batch.cpp", "#include \"platform/memtable/memtable.h\"\n");
    Write(root / "host/automation/protocol.cpp",
          "#include \"host/db/database.h\"\n#include \"data/TCoreDM.h\"\n");
    Write(root / "frame/app.cpp", "#include \"tests/common/temp_folder.h\"\n");
    Write(root / "tests/any_test.cpp", "#include \"package/TCasePackage.h\"\n");
    Write(root / "tools/gen.cpp", "\n");
    int files = 0;
    std::vector<std::string> found = Violations(root, files);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(
        found,
        (std::vector<std::string>{
            "data/core.cpp:4 includes ui/MsgBox.h, but data may not use ui",
            "frame/app.cpp:1 includes tests/common/temp_folder.h, but frame may not use tests",
            "host/automation/protocol.cpp:2 includes data/TCoreDM.h, but host may not use data",
            "patient/list.cpp:3 includes package/TCasePackage.h, but patient may not use package",
            "tools/gen.cpp lies in a folder that has no place among the layers",
        }));
    EXPECT_EQ(files, 5);
}

}  // namespace
