#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Security {

enum class HashAlgorithm { Md5, Sha256 };

// A digest computed over bytes given in pieces (a file read in chunks), or in one call.
// Text is hashed as its UTF-8 bytes.
class Hasher {
 public:
  explicit Hasher(HashAlgorithm algorithm);
  ~Hasher();
  Hasher(Hasher&&) noexcept;
  Hasher& operator=(Hasher&&) noexcept;

  // The algorithm the platform names "MD5" or "SHA256" (either letter case); any other name is an
  // argument error.
  static HashAlgorithm AlgorithmFromName(std::string_view name);
  static std::size_t DigestSize(HashAlgorithm algorithm);

  void Append(std::span<const std::uint8_t> bytes);
  void Append(std::string_view text);
  // The digest of everything appended since construction or the last Finish; starts afresh.
  std::vector<std::uint8_t> Finish();

  static std::vector<std::uint8_t> Compute(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes);
  static std::vector<std::uint8_t> Compute(HashAlgorithm algorithm, std::string_view text);
  // Lower-case hexadecimal digest: the form that signatures and file checks compare.
  static std::string ComputeHex(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes);
  static std::string ComputeHex(HashAlgorithm algorithm, std::string_view text);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace Platform::Security
