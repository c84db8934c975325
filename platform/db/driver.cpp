#include "platform/db/driver.h"

#include <map>
#include <mutex>

#include "platform/text/strings.h"

namespace qm {

ConnectionText::ConnectionText(std::string_view text) {
    for (const std::string& part : SplitString(text, ';')) {
        size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        items_.emplace_back(std::string(Trim(std::string_view(part).substr(0, eq))),
                            std::string(Trim(std::string_view(part).substr(eq + 1))));
    }
}

std::string ConnectionText::Get(std::initializer_list<std::string_view> keys) const {
    for (std::string_view key : keys)
        for (const auto& [k, v] : items_)
            if (SameText(k, key)) return v;
    return {};
}

std::shared_ptr<Driver> MakeEmbeddedDriver();  // embedded/embedded_driver.cpp

namespace {

struct DriverTable {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Driver>> drivers;  // by upper-case name
};

DriverTable& Drivers() {
    static DriverTable table;
    return table;
}

}  // namespace

void RegisterDriver(const std::string& name, std::shared_ptr<Driver> driver) {
    DriverTable& t = Drivers();
    std::lock_guard lock(t.mutex);
    t.drivers[AsciiUpper(name)] = std::move(driver);
}

std::shared_ptr<Driver> FindDriver(std::string_view name) {
    DriverTable& t = Drivers();
    std::lock_guard lock(t.mutex);
    std::string key = name.empty() ? "EMBEDDED" : AsciiUpper(name);
    auto it = t.drivers.find(key);
    if (it != t.drivers.end()) return it->second;
    if (key == "EMBEDDED") return t.drivers[key] = MakeEmbeddedDriver();
    return nullptr;
}

}  // namespace qm
