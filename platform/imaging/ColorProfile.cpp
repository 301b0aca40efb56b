/*
 * Builds a Little CMS transform from a picture's embedded ICC profile to sRGB and runs it over
 * pixels. ForInput opens the profile, tests it against the kind of input, and returns null at the
 * first step that fails, so callers need a path without a profile. The object it returns owns only
 * the transform, which Convert uses and the destructor frees.
 */
#include "platform/imaging/ColorProfile.h"

#include <lcms2.h>

#include <cstring>

namespace Platform::Imaging::Detail {

namespace {

struct ProfileHandle {
  cmsHPROFILE handle;
  ~ProfileHandle() {
    if (handle) cmsCloseProfile(handle);
  }
};

bool IsSrgb(cmsHPROFILE profile) {
  // Zeroed first, so a profile without a readable description leaves empty text and does not count
  // as sRGB.
  char description[256] = {};
  cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", description, sizeof description);
  return std::strstr(description, "sRGB") != nullptr;
}

}  // namespace

std::unique_ptr<ColorProfile> ColorProfile::ForInput(std::span<const std::uint8_t> icc, ProfileInput input) {
  if (icc.empty()) return nullptr;
  ProfileHandle source{cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()))};
  if (!source.handle) return nullptr;
  cmsColorSpaceSignature space = cmsSigRgbData;
  cmsUInt32Number format = TYPE_RGB_8;
  int bytes = 3;
  switch (input) {
    case ProfileInput::Gray: space = cmsSigGrayData, format = TYPE_GRAY_8, bytes = 1; break;
    case ProfileInput::Rgb: break;
    // Adobe's files store each ink inverted: 0 is full ink.
    case ProfileInput::Cmyk: space = cmsSigCmykData, format = TYPE_CMYK_8, bytes = 4; break;
    case ProfileInput::InvertedCmyk: space = cmsSigCmykData, format = TYPE_CMYK_8_REV, bytes = 4; break;
  }
  // The pixel format chosen above must agree with the profile: a CMYK profile cannot take rows of
  // three bytes a pixel.
  if (cmsGetColorSpace(source.handle) != space) return nullptr;
  if (space != cmsSigCmykData && IsSrgb(source.handle)) return nullptr;
  ProfileHandle srgb{cmsCreate_sRGBProfile()};
  if (!srgb.handle) return nullptr;
  cmsHTRANSFORM transform =
      cmsCreateTransform(source.handle, format, srgb.handle, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  if (!transform) return nullptr;
  // Both profiles close on return; a finished transform no longer needs them.
  return std::unique_ptr<ColorProfile>(new ColorProfile(transform, bytes));
}

ColorProfile::~ColorProfile() { cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_)); }

void ColorProfile::Convert(const std::uint8_t* in, std::uint8_t* bgra, std::uint32_t count) const {
  cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), in, bgra, count);
  // The transform leaves the alpha bytes as it found them.
  for (std::uint32_t i = 0; i < count; ++i) bgra[4 * i + 3] = 255;
}

}  // namespace Platform::Imaging::Detail
