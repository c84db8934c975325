#pragma once
// Random choices of a soak run, reproducible from one seed: numbers, and texts a careless or
// hostile client might type (quotes, format directives, control characters, CJK beyond the
// basic plane, very long runs). Every text is valid UTF-8, so that a message carrying it stays
// well-formed JSON.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qm::testing {

class Randomness {
public:
    explicit Randomness(uint64_t seed) : engine_(seed) {}

    // A number in [0, n); 0 when n is 0. The same seed gives the same numbers on every library
    // (no distribution of the standard library is used).
    size_t Below(size_t n);
    // True with the chance `percent` in a hundred.
    bool Chance(int percent);
    // A number in [low, high].
    int64_t Between(int64_t low, int64_t high);

    // An index into `weights`, each chosen in proportion to its weight (0 when all are 0).
    size_t Weighted(const std::vector<size_t>& weights);

    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(items.size())];
    }

    // A text of one to four pieces: words, numbers and dates (valid and not), quotes and SQL,
    // format directives, control characters, CJK and other scripts, and now and then a run of
    // thousands of characters.
    std::string Text();

private:
    std::mt19937_64 engine_;
};

}  // namespace qm::testing
