#include "engine/core/EncodeDecodeInfo.h"

#include "engine/core/ImageProcessingComponent.h"

namespace Inkora {

std::optional<EncodeDecodeInfo::Bytes> EncodeDecodeInfo::DecodedPng() const {
  ThrowIfDisposed();
  return decodedPng_;
}

void EncodeDecodeInfo::DecodedPng(std::optional<Bytes> value) {
  ThrowIfDisposed();
  decodedPng_ = std::move(value);
}

std::optional<EncodeDecodeInfo::Bytes> EncodeDecodeInfo::EncodedPng() const {
  ThrowIfDisposed();
  return encodedPng_;
}

void EncodeDecodeInfo::EncodedPng(std::optional<Bytes> value) {
  ThrowIfDisposed();
  encodedPng_ = std::move(value);
}

EncodeDecodeInfo::Bytes EncodeDecodeInfo::GetPNGFromFile(std::span<const std::uint8_t> buffer) const {
  ThrowIfDisposed();
  return ImageProcessingComponent::MakePng(buffer);
}

void EncodeDecodeInfo::Teardown() {
  decodedPng_.reset();
  encodedPng_.reset();
}

}  // namespace Inkora
