/*
 * Computes an HMAC-SHA-256 tag with OpenSSL's EVP_MAC interface. The text overload only views its
 * arguments as bytes and passes them on. The byte overload fetches the algorithm, makes a context,
 * then runs init, update and final in that order, and throws if a step fails.
 */
#include "platform/security/Hmac.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <memory>

#include "platform/runtime/Exceptions.h"

namespace Platform::Security {

namespace {
// One deleter serves both handle types, so each is freed on the throwing paths too.
struct MacDeleter {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
  void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace

std::vector<std::uint8_t> Hmac::ComputeSha256(std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> message) {
  std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
  if (!mac) throw Runtime::InvalidOperationException("HMAC is not available.");
  std::unique_ptr<EVP_MAC_CTX, MacDeleter> context(EVP_MAC_CTX_new(mac.get()));
  if (!context) throw std::bad_alloc();

  // A writable array, since the OSSL_PARAM constructor takes a non-const char pointer; the length
  // 0 below makes OpenSSL measure the string itself.
  char digest[] = "SHA256";
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_end(),
  };
  // OpenSSL refuses a null key pointer even for an empty key, which RFC 2104 allows.
  static const std::uint8_t kEmpty = 0;
  const std::uint8_t* keyData = key.empty() ? &kEmpty : key.data();
  std::vector<std::uint8_t> result(EVP_MAX_MD_SIZE);
  std::size_t size = 0;
  // The || stops at the first failing step, so final never runs after a failed init or update.
  if (EVP_MAC_init(context.get(), keyData, key.size(), params) != 1 ||
      EVP_MAC_update(context.get(), message.data(), message.size()) != 1 ||
      EVP_MAC_final(context.get(), result.data(), &size, result.size()) != 1) {
    throw Runtime::InvalidOperationException("The HMAC could not be computed.");
  }
  result.resize(size);
  return result;
}

std::vector<std::uint8_t> Hmac::ComputeSha256(std::string_view key, std::string_view message) {
  return ComputeSha256(BytesOf(key), BytesOf(message));
}

}  // namespace Platform::Security
