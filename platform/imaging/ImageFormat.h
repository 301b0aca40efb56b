#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace Platform::Imaging {

// The containers this layer reads; it writes PNG and JPEG only.
enum class ImageFormat { Png, Jpeg, Bmp };

std::string_view ToString(ImageFormat format) noexcept;

// The container a writer uses for a target file: JPEG for ".jpg" and ".jpeg" in any letter case,
// PNG for every other name.
ImageFormat ImageFormatForFileName(const std::filesystem::path& fileName);

// The container of encoded bytes, told by their signature. Empty data, another image container
// (GIF, WebP, ...) and anything else raise a FormatException that says what was found.
ImageFormat DetectImageFormat(std::span<const std::uint8_t> encoded);

}  // namespace Platform::Imaging
