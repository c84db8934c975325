#pragma once
// The workstation the host runs on, as the host library reports it.

#include <string>

namespace qm::host {

struct WorkstationInfo {
    std::string Name;
    std::string IP;
    std::string MAC;  // upper-case hexadecimal pairs joined by "-"
};

// The machine's host name, the IPv4 address of its first active non-loopback interface and that
// interface's hardware address; "127.0.0.1" and "00-00-00-00-00-00" when there is none.
WorkstationInfo DetectWorkstation();

}  // namespace qm::host
