/*
 * Fills a WorkstationInfo from gethostname, getifaddrs and sysfs. It starts from loopback
 * defaults, so any part that cannot be read keeps its default value.
 */
#include "host/services/workstation.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

namespace qm::host {

static std::string HardwareAddress(const std::string& interface_name) {
    std::ifstream in("/sys/class/net/" + interface_name + "/address");
    std::string text;
    // Returns empty when the file is missing or unreadable, so the caller keeps its default;
    // otherwise "aa:bb:cc:00:11:22" becomes "AA-BB-CC-00-11-22".
    if (!(in >> text) || text.empty()) return {};
    for (char& c : text)
        c = c == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

WorkstationInfo DetectWorkstation() {
    WorkstationInfo info{"localhost", "127.0.0.1", "00-00-00-00-00-00"};
    char name[256] = {};
    // The buffer is zeroed and one byte is held back, so a name that gethostname cuts short still
    // ends in a NUL.
    if (gethostname(name, sizeof name - 1) == 0 && name[0]) info.Name = name;

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return info;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if ((a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        char ip[INET_ADDRSTRLEN] = {};
        auto* sin = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
        if (!inet_ntop(AF_INET, &sin->sin_addr, ip, sizeof ip)) continue;
        info.IP = ip;
        std::string mac = HardwareAddress(a->ifa_name);
        if (!mac.empty()) info.MAC = mac;
        // Stops at the first usable interface in getifaddrs order; if that interface's address
        // file cannot be read, it still supplies its IP and the default MAC stays.
        break;
    }
    freeifaddrs(list);
    return info;
}

}  // namespace qm::host
