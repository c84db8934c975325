/*
 * Makes and checks password verifiers with OpenSSL's PBKDF2-HMAC-SHA256. HashSecret draws a random
 * salt, derives a key and writes scheme, iterations, salt and key as '$'-separated text.
 * SecretMatches parses that text back, derives a key of the stored length from the typed password
 * and compares the two. Both go through Pbkdf2Sha256, which keeps every size within the int range
 * OpenSSL takes.
 */
#include "host/db/secret_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>

#include "platform/text/error.h"
#include "platform/text/hex.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm::host {
namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int64_t kMostIterations = 10000000;  // a verifier asking more is not one of ours

}  // namespace

std::vector<uint8_t> Pbkdf2Sha256(std::string_view password, std::string_view salt,
                                  uint32_t iterations, size_t length) {
    // OpenSSL takes the iteration count and each length as int, so a value above INT_MAX could not
    // be passed without wrapping. Zero iterations are refused as well.
    if (iterations == 0 || iterations > static_cast<uint32_t>(std::numeric_limits<int>::max()) ||
        password.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        salt.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        length > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw Error("密钥派生参数无效.");
    std::vector<uint8_t> key(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(length), key.data()) != 1)
        throw Error("密钥派生失败.");
    return key;
}

std::string HashSecret(std::string_view secret, uint32_t iterations) {
    uint8_t salt[kSaltBytes];
    // RAND_bytes returns 1 only when it could fill the buffer, so any other result refuses to make
    // a verifier rather than use a weak salt.
    if (RAND_bytes(salt, sizeof salt) != 1) throw Error("无法取得随机数.");
    const std::string_view salt_text(reinterpret_cast<const char*>(salt), sizeof salt);
    const std::vector<uint8_t> key = Pbkdf2Sha256(secret, salt_text, iterations, kKeyBytes);
    // With the default of 100000 iterations the text reads "pbkdf2-sha256$100000$" followed by 32
    // hex characters of salt, a '$' and 64 hex characters of key.
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + BytesToHex(salt_text) +
           "$" + BytesToHex(key);
}

bool SecretMatches(std::string_view verifier, std::string_view typed) {
    const std::vector<std::string> parts = SplitString(verifier, '$');
    // Any scheme other than this one, or a '$' count other than three, is treated as no match
    // instead of an error.
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    int64_t iterations = 0;
    // The upper bound keeps a stored verifier from making the check derive for an unbounded time.
    if (!TryParseInteger(parts[1], iterations) || iterations < 1 || iterations > kMostIterations)
        return false;
    std::vector<uint8_t> salt, expected;
    try {
        salt = HexToBytes(parts[2]);
        expected = HexToBytes(parts[3]);
    } catch (const Error&) {
        return false;
    }
    // An empty key would make the comparison below cover zero bytes and so match any typed text.
    if (expected.empty()) return false;
    const std::string_view salt_text(reinterpret_cast<const char*>(salt.data()), salt.size());
    const std::vector<uint8_t> key =
        Pbkdf2Sha256(typed, salt_text, static_cast<uint32_t>(iterations), expected.size());
    return CRYPTO_memcmp(key.data(), expected.data(), key.size()) == 0;
}

}  // namespace qm::host
