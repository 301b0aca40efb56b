/*
 * Fills a caller's span, or a new vector of a given length, with bytes from OpenSSL's generator,
 * and throws if the generator reports failure.
 */
#include "platform/security/CryptographicRandom.h"

#include <openssl/rand.h>

#include <climits>

#include "platform/runtime/Exceptions.h"

namespace Platform::Security {

void CryptographicRandom::Fill(std::span<std::uint8_t> buffer) {
  // RAND_bytes takes an int count; larger buffers are filled in slices.
  while (!buffer.empty()) {
    std::size_t slice = std::min<std::size_t>(buffer.size(), INT_MAX);
    if (RAND_bytes(buffer.data(), static_cast<int>(slice)) != 1)
      throw Runtime::InvalidOperationException("The cryptographic random source failed.");
    buffer = buffer.subspan(slice);
  }
}

std::vector<std::uint8_t> CryptographicRandom::Generate(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  // A count of 0 gives an empty span, which Fill returns from without asking OpenSSL.
  Fill(bytes);
  return bytes;
}

}  // namespace Platform::Security
