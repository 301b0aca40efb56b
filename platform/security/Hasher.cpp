/*
 * Computes MD5 and SHA-256 digests through an OpenSSL context hidden behind a pointer. A
 * constructed Hasher is ready for Append at once; Finish returns the digest and restarts the
 * context, so one object can hash several inputs in turn. The static Compute and ComputeHex calls
 * run that same cycle on a temporary object. A Hasher that has been moved from holds no context,
 * and Append or Finish on it throws.
 */
#include "platform/security/Hasher.h"

#include <openssl/evp.h>

#include <algorithm>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Hex.h"

namespace Platform::Security {

namespace {
const EVP_MD* Digest(HashAlgorithm algorithm) {
  switch (algorithm) {
    case HashAlgorithm::Md5: return EVP_md5();
    case HashAlgorithm::Sha256: return EVP_sha256();
  }
  // Reached when a number outside the enum's two members has been cast to HashAlgorithm.
  throw Runtime::ArgumentOutOfRangeException("algorithm");
}
}  // namespace

struct Hasher::Context {
  HashAlgorithm algorithm;
  EVP_MD_CTX* md = nullptr;

  explicit Context(HashAlgorithm a) : algorithm(a), md(EVP_MD_CTX_new()) {
    if (!md) throw std::bad_alloc();
    Start();
  }
  ~Context() { EVP_MD_CTX_free(md); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Initialising a used context discards its old state, so Finish can call this as well as the
  // constructor.
  void Start() {
    if (EVP_DigestInit_ex(md, Digest(algorithm), nullptr) != 1)
      throw Runtime::InvalidOperationException("The hash algorithm could not be started.");
  }
};

Hasher::Hasher(HashAlgorithm algorithm) : context_(std::make_unique<Context>(algorithm)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Context to delete
// it.
Hasher::~Hasher() = default;
Hasher::Hasher(Hasher&&) noexcept = default;
Hasher& Hasher::operator=(Hasher&&) noexcept = default;

HashAlgorithm Hasher::AlgorithmFromName(std::string_view name) {
  if (Runtime::Ascii::EqualsIgnoreCase(name, "MD5")) return HashAlgorithm::Md5;
  if (Runtime::Ascii::EqualsIgnoreCase(name, "SHA256")) return HashAlgorithm::Sha256;
  throw Runtime::ArgumentException("Unknown hash algorithm \"" + std::string(name) + "\".", "name");
}

std::size_t Hasher::DigestSize(HashAlgorithm algorithm) {
  return static_cast<std::size_t>(EVP_MD_get_size(Digest(algorithm)));
}

void Hasher::Append(std::span<const std::uint8_t> bytes) {
  if (!context_) throw Runtime::ObjectDisposedException("Hasher");
  if (EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1)
    throw Runtime::InvalidOperationException("The hash could not be updated.");
}

void Hasher::Append(std::string_view text) {
  Append(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Hasher::Finish() {
  if (!context_) throw Runtime::ObjectDisposedException("Hasher");
  // Room for the largest digest OpenSSL produces; the resize below cuts it to the real size, 16
  // bytes for MD5 or 32 for SHA-256.
  std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(context_->md, digest.data(), &size) != 1)
    throw Runtime::InvalidOperationException("The hash could not be finished.");
  digest.resize(size);
  context_->Start();
  return digest;
}

std::vector<std::uint8_t> Hasher::Compute(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes) {
  Hasher hasher(algorithm);
  hasher.Append(bytes);
  return hasher.Finish();
}

std::vector<std::uint8_t> Hasher::Compute(HashAlgorithm algorithm, std::string_view text) {
  Hasher hasher(algorithm);
  hasher.Append(text);
  return hasher.Finish();
}

std::string Hasher::ComputeHex(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes) {
  return Runtime::Hex::Encode(Compute(algorithm, bytes));
}

std::string Hasher::ComputeHex(HashAlgorithm algorithm, std::string_view text) {
  return Runtime::Hex::Encode(Compute(algorithm, text));
}

}  // namespace Platform::Security
