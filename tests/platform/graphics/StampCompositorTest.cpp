// The fused stamp against the effect chain it stands for: tint, 3D transform and opacity drawn
// source-over into the same bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Matrix4x4.h"
#include "platform/graphics/OpacityEffect.h"
#include "platform/graphics/StampCompositor.h"
#include "platform/graphics/TintEffect.h"
#include "platform/graphics/Transform3DEffect.h"

using namespace Platform::Graphics;
using Platform::Graphics::Testing::Bgra;
using Platform::Graphics::Testing::PixelAt;

namespace {

// A 9 × 7 texture with soft and hard edges and every alpha level in use.
std::shared_ptr<Bitmap> Texture() {
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      // The left column and the bottom row are faint at 90; elsewhere the alpha steps through 255,
      // 235, 215, 195 and 175 along the diagonals.
      const int a = (x == 0 || y == 6) ? 90 : 255 - 20 * ((x + y) % 5);
      // Bytes go in as blue, green, red, alpha, with the colours already multiplied by alpha. At
      // (1, 1) the alpha is 215, so blue is 215 × 28 / 255 = 23 and green 215 × 40 / 255 = 33. The
      // division rounds down, so no colour exceeds its alpha.
      bytes.insert(bytes.end(), {static_cast<std::uint8_t>(a * (x * 28 % 256) / 255),
                                 static_cast<std::uint8_t>(a * (y * 40 % 256) / 255),
                                 static_cast<std::uint8_t>(a * 200 / 255), static_cast<std::uint8_t>(a)});
    }
  }
  return Bitmap::Create({9, 7}, bytes, 9 * 4);
}

// Something under the stamp so the composition is checked too.
std::shared_ptr<Bitmap> Backdrop() {
  return Platform::Graphics::Testing::Drawn({40, 32}, [](DeviceContext& dc) {
    // Half transparent, so the target's alpha has to be composed correctly as well as its colours.
    dc.Clear(ColorF{0.2f, 0.4f, 0.1f, 0.5f});
  });
}

// The translation moves to the fourth row, where a point (x, y, 0, 1) picks it up. The third row
// stays as constructed, since for z = 0 it adds nothing.
Matrix4x4 Lift(const Matrix3x2& m) {
  Matrix4x4 r;
  r.m[0] = {m.m11, m.m12, 0, 0};
  r.m[1] = {m.m21, m.m22, 0, 0};
  r.m[3] = {m.m31, m.m32, 0, 1};
  return r;
}

struct StampCase {
  std::string name;
  Matrix3x2 transform;
  bool tinted;
};

}  // namespace

TEST(StampCompositorTest, MatchesTheTintTransformOpacityChain) {
  const auto texture = Texture();
  // Brings the middle of the 9 × 7 texture to the origin, so that the turns and scales that follow
  // happen about it and the last translation says where the middle lands.
  const Matrix3x2 centre = Matrix3x2::Translation(-4.5f, -3.5f);
  // Each transform takes texture pixels to target pixels. In the last case the doubled stamp, 18 ×
  // 14 around (38, 30.6), spans x from 29 to 47 and y from 23.6 to 37.6, well past the 40 × 32
  // target.
  const std::vector<StampCase> cases = {
      {"whole pixels", Matrix3x2::Translation(5, 6), false},
      {"subpixel offset", Matrix3x2::Translation(5.3f, 6.7f), true},
      {"rotation 30", centre * Matrix3x2::Rotation(30) * Matrix3x2::Translation(20, 16), true},
      {"rotation 90", centre * Matrix3x2::Rotation(90) * Matrix3x2::Translation(20.25f, 16), false},
      {"squish and turn", centre * Matrix3x2::Scale(0.5f, 1) * Matrix3x2::Rotation(-75) *
                              Matrix3x2::Scale(2, 2) * Matrix3x2::Translation(18, 15), true},
      {"scaled down", centre * Matrix3x2::Scale(0.4f, 0.6f) * Matrix3x2::Translation(10.5f, 10.2f), true},
      {"scaled up", centre * Matrix3x2::Scale(3.3f, 2.1f) * Matrix3x2::Translation(21, 14), false},
      {"partly outside, top left", centre * Matrix3x2::Rotation(12) * Matrix3x2::Translation(1.5f, 0.5f), true},
      {"partly outside, bottom right", centre * Matrix3x2::Scale(2, 2) * Matrix3x2::Translation(38, 30.6f), false},
  };
  const ColorF tint{0.9f, 0.3f, 0.6f, 0.8f};
  const float opacity = 0.7f;
  for (const auto& c : cases) {
    auto fused = Backdrop();
    // One factor per channel has to do the work of tint and opacity together. It is premultiplied:
    // alpha is 0.8 × 0.7 = 0.56 and red 0.9 × 0.56 = 0.504. Without a tint only the opacity is
    // left, the same for all four.
    const ColorF factor = c.tinted ? ColorF{tint.r * tint.a * opacity, tint.g * tint.a * opacity,
                                            tint.b * tint.a * opacity, tint.a * opacity}
                                   : ColorF{opacity, opacity, opacity, opacity};
    StampCompositor::Draw(*texture, c.transform, factor, *fused);

    // A fresh backdrop, so that neither way of drawing sees the other's result.
    auto chained = Backdrop();
    std::shared_ptr<Image> input = texture;
    if (c.tinted) {
      auto t = TintEffect::Create();
      t->Color(tint);
      t->SetInput(0, input);
      // From here the transform takes the tinted picture instead of the bare texture.
      input = t;
    }
    auto placed = Transform3DEffect::Create();
    placed->TransformMatrix(Lift(c.transform));
    placed->SetInput(0, input);
    auto faded = OpacityEffect::Create();
    faded->Opacity(opacity);
    faded->SetInput(0, placed);
    auto dc = DeviceContext::Create();
    dc->Target(chained);
    dc->BeginDraw();
    dc->DrawImage(*faded);
    dc->EndDraw();

    int worst = 0;
    for (std::uint32_t y = 0; y < 32; ++y) {
      for (std::uint32_t x = 0; x < 40; ++x) {
        const Bgra a = PixelAt(*fused, x, y), b = PixelAt(*chained, x, y);
        worst = std::max({worst, std::abs(a.b - b.b), std::abs(a.g - b.g), std::abs(a.r - b.r), std::abs(a.a - b.a)});
      }
    }
    // Two levels of 255 are allowed on the worst channel of the worst pixel, as the two ways need
    // not round at the same steps.
    EXPECT_LE(worst, 2) << c.name;
    // The stamp did land: its centre no longer shows the backdrop alone.
    const PointF middle = c.transform.TransformPoint({4.5f, 3.5f});
    // Clamped before the cast, because turning a negative float into an unsigned integer is
    // undefined.
    const auto mx = static_cast<std::uint32_t>(std::clamp(middle.x, 0.0f, 39.0f));
    const auto my = static_cast<std::uint32_t>(std::clamp(middle.y, 0.0f, 31.0f));
    // Had both ways drawn nothing, they would agree perfectly above; this comparison is what
    // notices.
    EXPECT_NE(PixelAt(*fused, mx, my), PixelAt(*Backdrop(), mx, my)) << c.name;
  }
}

TEST(StampCompositorTest, RefusesAlphaOnlyBitmapsAndSkipsSingularTransforms) {
  const auto texture = Texture();
  auto target = Backdrop();
  const Bgra before = PixelAt(*target, 3, 3);
  // With its diagonal zeroed the matrix has no inverse to find texture pixels with. Draw is
  // expected to leave the target alone then, not to throw as it does for the bitmaps below.
  Matrix3x2 flat;
  flat.m11 = 0;
  flat.m22 = 0;
  StampCompositor::Draw(*texture, flat, {1, 1, 1, 1}, *target);
  EXPECT_EQ(PixelAt(*target, 3, 3), before);
  const auto mask = Bitmap::Create({4, 4}, {PixelFormat::A8Straight});
  EXPECT_THROW(StampCompositor::Draw(*mask, Matrix3x2::Identity(), {1, 1, 1, 1}, *target), GraphicsException);
  // Source and target are the same bitmap here, so drawing would read pixels it had already
  // written over.
  EXPECT_THROW(StampCompositor::Draw(*target, Matrix3x2::Identity(), {1, 1, 1, 1}, *target), GraphicsException);
}
