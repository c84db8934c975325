#pragma once
// Passwords kept as salted PBKDF2-HMAC-SHA256 verifiers, so that a settings file never holds
// the text that opens the door. A verifier reads "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::host {

// The derived key of `length` bytes (RFC 8018, HMAC-SHA256 as the pseudo-random function, from
// OpenSSL). Raises Error on parameters outside its range.
std::vector<uint8_t> Pbkdf2Sha256(std::string_view password, std::string_view salt,
                                  uint32_t iterations, size_t length);

inline constexpr uint32_t kSecretIterations = 100000;

// A new verifier of `secret` with a fresh random salt.
std::string HashSecret(std::string_view secret, uint32_t iterations = kSecretIterations);
// Whether `typed` is the secret of `verifier`; an empty or malformed verifier matches nothing.
// The comparison takes the same time wherever the keys differ.
bool SecretMatches(std::string_view verifier, std::string_view typed);

}  // namespace qm::host
