/*
 * Implements SHA-256, HMAC-SHA256 and PBKDF2-SHA256 by hand, and uses them to make and check
 * password verifiers. Sha256State absorbs bytes in 64-byte blocks and compresses each block as it
 * fills. Hmac keeps its two keyed states ready and copies them for each message. Pbkdf2Sha256
 * chains Mac calls for each 32-byte output block. HashSecret writes the verifier text
 * "scheme$iterations$salt$key", and SecretMatches parses that text and recomputes the key from the
 * typed secret.
 */
#include "host/secret_hash.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm::host {
namespace {

// Sizes that HashSecret uses; SecretMatches takes the key length from the stored verifier instead,
// so it does not depend on these values.
constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";

// The 64 SHA-256 round constants, used in order, one per round of Compress.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Valid only for n from 1 to 31, because a shift by 32 is undefined; every call passes a value
// from 2 to 25.
uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

class Sha256State {
public:
    // Copies as much as fits into the pending block and compresses each full block. total_ counts
    // all bytes, including the padding that Finish adds later.
    void Update(const uint8_t* data, size_t size) {
        total_ += size;
        while (size > 0) {
            size_t take = std::min(size, sizeof block_ - used_);
            std::memcpy(block_ + used_, data, take);
            used_ += take;
            data += take;
            size -= take;
            if (used_ == sizeof block_) {
                Compress();
                used_ = 0;
            }
        }
    }
    void Update(std::string_view s) { Update(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

    // Consumes the state: a second call would pad again and give a different digest.
    Sha256Digest Finish() {
        // Captured before padding, because the Update calls below also increase total_.
        const uint64_t bits = total_ * 8;
        const uint8_t one = 0x80, zero = 0;
        Update(&one, 1);
        while (used_ != 56) Update(&zero, 1);
        uint8_t length[8];
        for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        Update(length, 8);
        Sha256Digest out;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(h_[i] >> (24 - 8 * j));
        return out;
    }

private:
    void Compress() {
        uint32_t w[64];
        // Reads the block as sixteen big-endian words, then extends them to 64 words for the
        // rounds.
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(block_[4 * i]) << 24 | uint32_t(block_[4 * i + 1]) << 16 |
                   uint32_t(block_[4 * i + 2]) << 8 | uint32_t(block_[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                          kRound[i] + w[i];
            uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adds the working variables back into the chaining state, which is carried into the next
        // block.
        h_[0] += a, h_[1] += b, h_[2] += c, h_[3] += d, h_[4] += e, h_[5] += f, h_[6] += g, h_[7] += h;
    }

    uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // Bytes waiting to be compressed; only the first used_ bytes are meaningful.
    uint8_t block_[64] = {};
    // Always below 64 between calls, because Update compresses a full block and resets this to 0.
    size_t used_ = 0;
    uint64_t total_ = 0;
};

// HMAC-SHA256 with the key's inner and outer states prepared once, as PBKDF2 runs it many times.
class Hmac {
public:
    explicit Hmac(std::string_view key) {
        uint8_t pad[64] = {};
        // A key longer than one block is replaced by its 32-byte digest; a shorter key is
        // zero-padded to 64 bytes.
        if (key.size() > sizeof pad) {
            Sha256Digest d = Sha256(key);
            std::memcpy(pad, d.data(), d.size());
        } else {
            std::memcpy(pad, key.data(), key.size());
        }
        uint8_t ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            ipad[i] = pad[i] ^ 0x36;
            opad[i] = pad[i] ^ 0x5c;
        }
        // Each state has absorbed exactly one full block, so its compression has already run and
        // Mac does not repeat it.
        inner_.Update(ipad, sizeof ipad);
        outer_.Update(opad, sizeof opad);
    }
    // Works on copies of the prepared states, so a const Hmac can be reused for every PBKDF2
    // iteration.
    Sha256Digest Mac(const uint8_t* data, size_t size) const {
        Sha256State inner = inner_;
        inner.Update(data, size);
        Sha256Digest first = inner.Finish();
        Sha256State outer = outer_;
        outer.Update(first.data(), first.size());
        return outer.Finish();
    }

private:
    Sha256State inner_, outer_;
};

// Lower-case, two characters per byte.
std::string Hex(const uint8_t* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

// Accepts either case and rejects empty text, an odd length or any non-hex character; on failure,
// out may hold part of the bytes.
bool FromHex(std::string_view hex, std::string& out) {
    if (hex.empty() || hex.size() % 2) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

Sha256Digest Sha256(std::string_view data) {
    Sha256State state;
    state.Update(data);
    return state.Finish();
}

// Appends the big-endian block index to the salt, then XORs together `iterations` chained MACs.
// For length 40, block 1 gives 32 bytes and block 2 gives its first 8; a length of 0 returns an
// empty vector.
std::vector<uint8_t> Pbkdf2Sha256(std::string_view password, std::string_view salt,
                                  uint32_t iterations, size_t length) {
    const Hmac hmac(password);
    std::vector<uint8_t> out;
    std::vector<uint8_t> first(salt.begin(), salt.end());
    first.resize(salt.size() + 4);
    for (uint32_t block = 1; out.size() < length; ++block) {
        for (int i = 0; i < 4; ++i) first[salt.size() + i] = static_cast<uint8_t>(block >> (24 - 8 * i));
        Sha256Digest u = hmac.Mac(first.data(), first.size());
        Sha256Digest t = u;
        for (uint32_t n = 1; n < iterations; ++n) {
            u = hmac.Mac(u.data(), u.size());
            for (size_t i = 0; i < t.size(); ++i) t[i] ^= u[i];
        }
        out.insert(out.end(), t.begin(), t.begin() + std::min(t.size(), length - out.size()));
    }
    return out;
}

std::string HashSecret(std::string_view secret, uint32_t iterations) {
    std::random_device random;
    uint8_t salt[kSaltBytes];
    // Draws a fresh random salt on each call, so hashing the same secret twice gives different
    // verifiers.
    for (uint8_t& b : salt) b = static_cast<uint8_t>(random());
    std::string salt_text(reinterpret_cast<const char*>(salt), sizeof salt);
    std::vector<uint8_t> key = Pbkdf2Sha256(secret, salt_text, iterations, kKeyBytes);
    // For 100000 iterations this gives "pbkdf2-sha256$100000$" followed by 32 hex digits of salt,
    // "$" and 64 hex digits of key.
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Hex(salt, sizeof salt) +
           "$" + Hex(key.data(), key.size());
}

// Malformed text, another scheme, or an iteration count outside 1 to 10000000 gives false without
// hashing.
bool SecretMatches(std::string_view verifier, std::string_view typed) {
    std::vector<std::string> parts = SplitString(verifier, '$');
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    int64_t iterations = 0;
    if (!TryParseInteger(parts[1], iterations) || iterations < 1 || iterations > 10000000) return false;
    std::string salt, expected;
    if (!FromHex(parts[2], salt) || !FromHex(parts[3], expected)) return false;
    // The derived length comes from the stored key, so key.size() equals expected.size() in the
    // comparison below.
    std::vector<uint8_t> key =
        Pbkdf2Sha256(typed, salt, static_cast<uint32_t>(iterations), expected.size());
    unsigned diff = 0;
    // Collects the differences of all bytes before deciding, so the loop always runs over the
    // whole key instead of stopping at the first mismatch.
    for (size_t i = 0; i < key.size(); ++i) diff |= key[i] ^ static_cast<uint8_t>(expected[i]);
    return diff == 0;
}

}  // namespace qm::host
