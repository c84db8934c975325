#pragma once
// A database at the scale of a large hospital, for the benchmarks: ten years of registrations,
// stays and deposits up to kHospitalLastDay, made from a seed so that the same scale and seed
// always give the same rows. The code tables, wards, staff and parameters are the demo
// database's, with more wards so that the stays spread as over a big hospital's; the demo
// patients are replaced by the generated ones.
//
// Registrations grow over the years (the last week holds about three thousand patients); a
// stay belongs to a patient registered before it, usually just before; stays of the last days
// are booked, registered, in the ward or ordered out, the older ones left hospital, a few
// cancelled; every stay but the booked and cancelled ones has its deposits and its account.

#include <cstdint>
#include <string>

namespace qm::host {

struct HospitalScale {
    int patients = 1000000;
    int stays = 2000000;
    int deposits = 5000000;
    uint64_t seed = 20240308;
};

// The day the data ends: the last registrations, admissions and deposits are on it.
inline constexpr const char* kHospitalLastDay = "2024-03-08";

// Writes the database to `path`, replacing a file there; the file appears only when complete.
// The schema is the host's own (its migrations); the bulk rows go in with the large tables'
// indexes dropped and are indexed afterwards. Raises qm::Error.
void MakeHospitalDatabase(const std::string& path, const HospitalScale& scale = {});

// True when `path` holds a database made by MakeHospitalDatabase at the default scale, by this
// generator and with this program's schema version.
bool HospitalDatabaseIsCurrent(const std::string& path);

}  // namespace qm::host
