/*
 * Guards two optional PNG buffers with a closed flag that each accessor checks before touching
 * them. Making a PNG is passed on to ImageProcessingComponent and stores nothing here.
 */
#include "engine/core/EncodeDecodeInfo.h"

#include "engine/core/ImageProcessingComponent.h"

namespace Inkora {

namespace {
constexpr const char* kName = "EncodeDecodeInfo";
}

std::optional<EncodeDecodeInfo::Bytes> EncodeDecodeInfo::DecodedPng() const {
  closed_.ThrowIfClosed(kName);
  return decodedPng_;
}

void EncodeDecodeInfo::DecodedPng(std::optional<Bytes> value) {
  closed_.ThrowIfClosed(kName);
  decodedPng_ = std::move(value);
}

std::optional<EncodeDecodeInfo::Bytes> EncodeDecodeInfo::EncodedPng() const {
  closed_.ThrowIfClosed(kName);
  return encodedPng_;
}

void EncodeDecodeInfo::EncodedPng(std::optional<Bytes> value) {
  closed_.ThrowIfClosed(kName);
  encodedPng_ = std::move(value);
}

EncodeDecodeInfo::Bytes EncodeDecodeInfo::GetPNGFromFile(std::span<const std::uint8_t> buffer) const {
  closed_.ThrowIfClosed(kName);
  return ImageProcessingComponent::MakePng(buffer);
}

void EncodeDecodeInfo::Dispose() {
  // Frees the buffers only on the call that closes the object, so a repeated Dispose finds nothing
  // left to do.
  if (closed_.Close()) {
    decodedPng_.reset();
    encodedPng_.reset();
  }
}

}  // namespace Inkora
