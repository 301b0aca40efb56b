#pragma once

#include <csetjmp>
#include <cstdint>

// What the PNG and JPEG codecs share. Not for use outside the imaging module.
namespace Platform::Imaging::Detail {

// What a header tells before any pixel is decoded.
struct ImageInfo {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  double DpiX = 96.0;
  double DpiY = 96.0;
  // The EXIF orientation, 1 to 8; Width and Height are as stored.
  int Orientation = 1;
};

inline constexpr double MetresPerInch = 0.0254;

// Runs body under setjmp; a codec library's error handler longjmps back here and the call returns
// false. Neither body nor anything it calls may hold an object with a destructor: longjmp skips
// them. C++ objects therefore live in the caller, outside this scope.
template <class Body>
bool RunGuarded(std::jmp_buf& jump, Body&& body) {
  if (setjmp(jump)) return false;
  body();
  return true;
}

}  // namespace Platform::Imaging::Detail
