#pragma once

#include <cstdint>
#include <memory>
#include <span>

// Colours through a picture's embedded ICC profile, with Little CMS. Not for use outside the
// imaging module.
namespace Platform::Imaging::Detail {

enum class ProfileInput { Gray, Rgb, Cmyk, InvertedCmyk };

// Turns rows of the picture's own colours into opaque sRGB BGRA.
class ColorProfile {
 public:
  // None when the profile does not read, does not match the input, or is sRGB already.
  static std::unique_ptr<ColorProfile> ForInput(std::span<const std::uint8_t> icc, ProfileInput input);
  ~ColorProfile();
  ColorProfile(const ColorProfile&) = delete;
  ColorProfile& operator=(const ColorProfile&) = delete;

  // Bytes per pixel of the rows Convert takes.
  int InputBytes() const { return inputBytes_; }
  void Convert(const std::uint8_t* in, std::uint8_t* bgra, std::uint32_t count) const;

 private:
  ColorProfile(void* transform, int inputBytes) : transform_(transform), inputBytes_(inputBytes) {}
  void* transform_;
  int inputBytes_;
};

}  // namespace Platform::Imaging::Detail
