#pragma once
// The host's resource module: icons, bitmaps and cursors by type and name, as modules read
// them through IQMResources. The reference host reads them from a folder with one sub-folder
// per type ("ICON/I1100.ico", "ANI/busy.ani"): the file name without its extension is the
// resource's name.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace qm::host {

// The handle the reference host gives its resource module.
inline constexpr uintptr_t kHostResourceModule = 0x00400000;

class ResourceStore {
public:
    // Names and types compare in any case.
    void Add(const std::string& type, const std::string& name, std::string data) {
        resources_[Key(type, name)] = std::move(data);
    }
    std::optional<std::string> Find(const std::string& type, const std::string& name) const {
        auto it = resources_.find(Key(type, name));
        if (it == resources_.end()) return std::nullopt;
        return it->second;
    }
    // Adds every file of the folder's type sub-folders; a missing folder adds nothing.
    void LoadFolder(const std::filesystem::path& folder) {
        std::error_code error;
        for (const auto& type_dir : std::filesystem::directory_iterator(folder, error)) {
            if (!type_dir.is_directory()) continue;
            for (const auto& file : std::filesystem::directory_iterator(type_dir.path(), error)) {
                if (!file.is_regular_file()) continue;
                std::ifstream in(file.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                Add(type_dir.path().filename().string(), file.path().stem().string(), bytes.str());
            }
        }
    }

private:
    static std::string Key(const std::string& type, const std::string& name) {
        std::string key = type + "/" + name;
        for (char& c : key) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return key;
    }

    std::map<std::string, std::string> resources_;
};

}  // namespace qm::host
