// Writes the hospital-scale database of the benchmarks (hospital_database.h) to a file:
//   qm_make_hospital_database <file> [patients stays deposits [seed]]
// and tells how long it took. The benchmark makes its own file when it has none.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/db/tools/hospital_database.h"
#include "platform/text/error.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s <file> [patients stays deposits [seed]]\n", argv[0]);
        return 2;
    }
    qm::host::HospitalScale scale;
    if (argc >= 5) {
        scale.patients = std::atoi(argv[2]);
        scale.stays = std::atoi(argv[3]);
        scale.deposits = std::atoi(argv[4]);
    }
    if (argc == 6) scale.seed = std::strtoull(argv[5], nullptr, 10);
    const auto start = std::chrono::steady_clock::now();
    try {
        qm::host::MakeHospitalDatabase(argv[1], scale);
    } catch (const qm::Error& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s: %d patients, %d stays, %d deposits in %.1f s\n", argv[1], scale.patients,
                scale.stays, scale.deposits, took.count());
    return 0;
}
