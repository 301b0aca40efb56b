#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/detail/ClosedFlag.h"
#include "platform/runtime/IDisposable.h"
#include "platform/runtime/Object.h"

namespace Inkora {

// A holder of a decoded and an encoded PNG, with the component's PNG maker at hand.
class EncodeDecodeInfo final : public Platform::Runtime::Object, public Platform::Runtime::IDisposable {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // None until set; setting keeps a copy.
  std::optional<Bytes> DecodedPng() const;
  void DecodedPng(std::optional<Bytes> value);
  std::optional<Bytes> EncodedPng() const;
  void EncodedPng(std::optional<Bytes> value);

  // The PNG bytes the image-processing component makes of `buffer`; neither property changes.
  Bytes GetPNGFromFile(std::span<const std::uint8_t> buffer) const;

  void Dispose() override;

 private:
  detail::ClosedFlag closed_;
  std::optional<Bytes> decodedPng_;
  std::optional<Bytes> encodedPng_;
};

}  // namespace Inkora
