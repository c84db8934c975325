#pragma once
// Deterministic choices for the data generators (splitmix64), without the library's
// distributions, whose results differ between standard libraries: a seed always gives the same
// rows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::host {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    bool PerThousand(int chances) { return Below(1000) < chances; }
    // From 0 up to (not including) 1.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[Next() % items.size()];
    }
    template <class T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Next() % N];
    }

private:
    uint64_t state_;
};

}  // namespace qm::host
