#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "TestPictures.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix4x4.h"

namespace Platform::Graphics::Testing {

inline const Bgra kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kNone{};

// Opaque red and green squares of `cell` pixels.
std::shared_ptr<Bitmap> Checker(std::uint32_t size, std::uint32_t cell);

// Checks a checker of `size` and `cell` warped by `transform` into `out` (whose pixel (0, 0) is
// output pixel `origin`) against the exact picture: every pixel showing one colour has that
// colour within a pixel in the exact picture, and every pixel well inside one colour of the
// exact picture shows it. `checked` counts the latter.
::testing::AssertionResult WithinAPixelOfTheExactWarp(const Bitmap& out, PointI origin,
                                                      const Matrix4x4& transform, std::uint32_t size,
                                                      std::uint32_t cell, int& checked);

}  // namespace Platform::Graphics::Testing
