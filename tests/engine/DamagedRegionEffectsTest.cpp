// The engine's own effects and the vignette redo a kept output only where their input changed,
// and what they redo must equal an effect computed anew byte for byte, at either scale.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KernelPictures.h"
#include "engine/core/LutEffect.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"
#include "engine/core/SobelEffect.h"
#include "engine/core/TinyPlanetEffect.h"
#include "platform/graphics/VignetteEffect.h"

using namespace Inkora;
using namespace Inkora::Testing;

namespace {

// Small enough to compute the whole output again for each patch, setting and scale.
constexpr SizeU kSize{96, 64};

// Noise at `dpi`, so that its pixels are the effect's pixels at that scale.
std::shared_ptr<Bitmap> Picture(float dpi) {
  const auto noise = Noise(kSize, 7, true);
  BitmapProperties properties;
  // At 192 DPI the same 96 × 64 pixels cover 48 × 32 units, so settings given in units land on
  // other pixels than at 96 DPI.
  properties.dpiX = properties.dpiY = dpi;
  return Bitmap::Create(kSize, std::span<const std::uint8_t>(noise->Bits(), std::size_t{noise->Stride()} * kSize.height),
                        noise->Stride(), properties);
}

// Writes new pixels over `area` of the picture and says where.
void Repaint(Bitmap& picture, const RectI& area, int seed) {
  // The pixels depend on the seed and the position alone, so the same call writes the same bytes
  // again. The area must lie inside the picture, as nothing here clips it.
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) {
      std::uint8_t* p = picture.Bits() + std::size_t{picture.Stride()} * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(x);
      // Setting bit 0x40 keeps alpha at 64 or more, and the remainder by a + 1 keeps the colours
      // at or below alpha, as premultiplied pixels require. With seed 1 at (0, 0), alpha is 37 |
      // 64 = 101 and the first colour 91 % 102 = 91.
      const auto a = static_cast<std::uint8_t>((seed * 37 + x * 11 + y * 5) | 0x40);
      p[0] = static_cast<std::uint8_t>((seed * 91 + x * 3) % (a + 1));
      p[1] = static_cast<std::uint8_t>((seed * 17 + y * 7) % (a + 1));
      p[2] = static_cast<std::uint8_t>((x * y + seed) % (a + 1));
      p[3] = a;
    }
  }
  // Must follow the writes: the effects learn from this mark which part of their input is new, and
  // a kept output would otherwise stay as it was.
  picture.MarkDirty(area);
}

bool SameRegionBytes(const PixelRegion& a, const PixelRegion& b) {
  // Two empty regions count as equal, one empty region against a filled one does not.
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
  if (!(a.rect == b.rect)) return false;
  for (std::int32_t y = a.rect.top; y < a.rect.bottom; ++y) {
    // Compared row by row over the width alone, because the strides, and any bytes between the
    // rows, may differ.
    if (std::memcmp(a.At(a.rect.left, y), b.At(b.rect.left, y), 4 * static_cast<std::size_t>(a.rect.Width())) != 0) {
      return false;
    }
  }
  return true;
}

// Shared edges count as inside, which suits rectangles whose right and bottom edges are exclusive.
bool Inside(const RectI& inner, const RectI& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// One effect with fixed settings. The maker is called twice on the same picture, once for the
// effect that keeps its output and once for the one computed anew, so both have equal settings.
struct Case {
  std::string name;
  std::function<std::shared_ptr<Effect>(std::shared_ptr<Image> picture)> make;
  bool mapsChanges;  // false: every change counts as a change of the whole output
};

std::shared_ptr<Effect> RunOut(std::shared_ptr<Image> picture, PointF left, PointF right, float direction, float length) {
  auto e = EffectOn(RunOutEffect::Definition(), std::move(picture));
  e->SetValue(RunOutEffect::Left, left);
  e->SetValue(RunOutEffect::Right, right);
  e->SetValue(RunOutEffect::RunDirection, direction);
  e->SetValue(RunOutEffect::RunLength, length);
  return e;
}

// The circle about (30, 20) with radius 14 spans 16 to 44 across and 6 to 34 down. At 192 DPI the
// picture ends at 32 units, so there the circle passes its bottom edge.
std::shared_ptr<Effect> Radial(std::shared_ptr<Image> picture, float angle1, float angle2, float depth) {
  auto e = EffectOn(RadialStretchEffect::Definition(), std::move(picture));
  e->SetValue(RadialStretchEffect::Center, PointF{30, 20});
  e->SetValue(RadialStretchEffect::Radius, 14.0f);
  e->SetValue(RadialStretchEffect::Angle1, angle1);
  e->SetValue(RadialStretchEffect::Angle2, angle2);
  e->SetValue(RadialStretchEffect::Depth, depth);
  return e;
}

std::vector<Case> Cases() {
  // Being static, the table can be used in the LUT case's lambda without a capture, and it
  // outlives the vector of cases that is returned.
  static const auto table = LutTable([](float r, float g, float b) {
    return std::array<int, 3>{static_cast<int>(b * 0.8f), static_cast<int>(255 - g), static_cast<int>(r * 0.5f + 60)};
  });
  return {
      {"run-out down", [](auto p) { return RunOut(p, {5, 14}, {40, 18}, 0, 9); }, true},
      {"run-out up and down", [](auto p) { return RunOut(p, {2, 20}, {47, 12}, 4, 30); }, true},
      {"run-out right", [](auto p) { return RunOut(p, {12, 2}, {16, 30}, 1, 12); }, true},
      {"run-out left and right", [](auto p) { return RunOut(p, {20, 4}, {11, 28}, 5, 400); }, true},
      {"radial swelling all round", [](auto p) { return Radial(p, 0, 0, 2.2f); }, true},
      {"radial pulled in over a sector", [](auto p) { return Radial(p, 30, 160, 0.4f); }, true},
      {"tiny planet", [](auto p) {
         auto e = EffectOn(TinyPlanetEffect::Definition(), p);
         e->SetValue(TinyPlanetEffect::Blur, 40.0f);
         return std::shared_ptr<Effect>(e);
       }, true},
      {"tiny planet turned, inside out", [](auto p) {
         auto e = EffectOn(TinyPlanetEffect::Definition(), p);
         e->SetValue(TinyPlanetEffect::Rotate, 250.0f);
         e->SetValue(TinyPlanetEffect::Blur, 90.0f);
         e->SetValue(TinyPlanetEffect::Linear, 0.5f);
         e->SetValue(TinyPlanetEffect::FromTop, 1.0f);
         e->SetValue(TinyPlanetEffect::Horizont, 40.0f);
         return std::shared_ptr<Effect>(e);
       }, true},
      {"Sobel", [](auto p) { return std::shared_ptr<Effect>(EffectOn(SobelEffect::Definition(), p)); }, true},
      {"LUT", [](auto p) {
         auto e = EffectOn(LutEffect::Definition(), p);
         e->SetInput(1, table);
         return std::shared_ptr<Effect>(e);
       }, true},
      {"vignette", [](auto p) {
         auto e = VignetteEffect::Create();
         e->TransitionSize(0.6f);
         e->Strength(0.9f);
         e->SetInput(0, p);
         return std::shared_ptr<Effect>(e);
       }, true},
  };
}

}  // namespace

// Eleven cases, ten patches and two scales give 220 comparisons of a partly redone output with a
// fresh one.
TEST(DamagedRegionEffectsTest, KeptOutputsRedoneWhereTheInputChangedMatchOnesComputedAnew) {
  // Small patches: in the middle, at corners and edges, on the run-out lines, at the circle's
  // centre and rim, and one far from every line and circle.
  const std::vector<RectI> patches = {{40, 28, 43, 31}, {0, 0, 3, 2},   {90, 60, 96, 64}, {18, 15, 22, 18},
                                      {24, 14, 27, 17}, {13, 8, 15, 11}, {28, 18, 32, 22}, {41, 18, 44, 23},
                                      {70, 45, 74, 49}, {0, 30, 2, 34}};
  for (const float dpi : {96.0f, 192.0f}) {
    const EffectScale scale{dpi / 96, dpi / 96};
    for (const Case& c : Cases()) {
      SCOPED_TRACE(c.name + " at " + std::to_string(static_cast<int>(dpi)) + " DPI");
      const auto picture = Picture(dpi);
      const auto kept = c.make(picture);
      const RectI all = kept->OutputBounds(scale);
      ASSERT_FALSE(all.IsEmpty());
      // Gives the effect an output to keep; without this first evaluation the next one would
      // compute everything and prove nothing about partial work.
      kept->Evaluate(all, scale);
      int seed = 1;
      for (const RectI& patch : patches) {
        SCOPED_TRACE(::testing::Message() << "patch " << patch.left << "," << patch.top);
        // Read before the repaint, since ChangedSince reports what happened after the version it
        // is given.
        const std::uint64_t before = kept->ContentVersion();
        Repaint(*picture, patch, seed++);
        const auto region = kept->ChangedSince(before, scale);
        EXPECT_EQ(region.has_value(), c.mapsChanges);
        if (region) {
          EXPECT_TRUE(Inside(patch, *region));
        }
        // Has no kept output, so it computes the whole picture from the current pixels and serves
        // as the reference.
        const auto anew = c.make(picture);
        // The kept effect lives on through the ten patches, so an error in one redo can also show
        // up at later patches, not just at its own.
        EXPECT_TRUE(SameRegionBytes(kept->Evaluate(all, scale), anew->Evaluate(all, scale)));
      }
    }
  }
}

// Changes far from a run-out's line or a stretch's circle stay where they are; the table of a
// LUT can change any pixel.
TEST(DamagedRegionEffectsTest, ChangesAwayFromTheLineOrCircleStayWhereTheyAre) {
  const EffectScale scale{};
  // Lies beyond the run-outs' lines, which end at x = 40 and y = 30, and beyond the circle, which
  // ends at x = 44 and y = 34.
  const RectI patch{80, 50, 84, 54};
  const auto picture = Picture(96);
  const std::vector<std::shared_ptr<Effect>> effects = {RunOut(picture, {5, 14}, {40, 18}, 0, 9),
                                                        RunOut(picture, {12, 2}, {16, 30}, 1, 12),
                                                        Radial(picture, 0, 0, 2.2f)};
  for (const auto& effect : effects) {
    effect->Evaluate(effect->OutputBounds(scale), scale);
    // The effects share one picture, so an effect's version is read after the repaints made for
    // those before it. The second and third repaints write the bytes already there and must still
    // be reported: the marked area counts, not a comparison of pixels.
    const std::uint64_t before = effect->ContentVersion();
    Repaint(*picture, patch, 3);
    EXPECT_EQ(effect->ChangedSince(before, scale), patch);
  }
  // On the vertical run's line, the whole band below it in those columns.
  const auto down = RunOut(picture, {5, 14}, {40, 18}, 0, 9);
  down->Evaluate(down->OutputBounds(scale), scale);
  const std::uint64_t before = down->ContentVersion();
  // At x = 20 the line lies at 14 + 15 × 4 / 35, about 15.7, so it crosses this patch.
  Repaint(*picture, {20, 15, 22, 17}, 4);
  const auto smeared = down->ChangedSince(before, scale);
  ASSERT_TRUE(smeared);
  // The run of length 9 starts near 15.7 and ends near 24.7, so rows up to 25 must be included.
  // The wider rectangle below allows a margin of four columns to either side and keeps the answer
  // from being the whole output.
  EXPECT_TRUE(Inside({20, 15, 22, 25}, *smeared));
  EXPECT_TRUE(Inside(*smeared, {16, 2, 26, 30}));

  const auto lut = EffectOn(LutEffect::Definition(), picture);
  auto table = IdentityLut();
  lut->SetInput(1, table);
  lut->Evaluate(lut->OutputBounds(scale), scale);
  const std::uint64_t lutBefore = lut->ContentVersion();
  Repaint(*table, {0, 0, 2, 2}, 5);
  // An empty result means that no region can be named and the whole output counts as changed.
  EXPECT_FALSE(lut->ChangedSince(lutBefore, scale));
}

// Every output pixel of a tiny planet that a change moves lies in the region it maps the change
// to, whatever its settings; a small change away from the seam maps to a small part of it.
TEST(DamagedRegionEffectsTest, TinyPlanetChangesStayInsideTheirRegion) {
  const EffectScale scale{};
  struct Settings {
    float zoom, rotate, blur, linear, fromTop, horizont;
  };
  // Besides ordinary settings there are a negative turn and, in the last row, a zoom of 1000 and a
  // horizont of 150.
  const Settings table[] = {{50, 100, 50, 0, 0, 50},  {20, 0, 0, 0, 0, 50},    {100, 37, 100, 1, 0, 80},
                            {5, 300, 30, 0.3f, 0.5f, 50}, {70, -90, 80, 0, 0.8f, 20}, {1000, 180, 0, 0, 0, 150}};
  const std::vector<RectI> patches = {{40, 28, 43, 31}, {0, 0, 3, 2},   {90, 60, 96, 64}, {47, 0, 49, 64},
                                      {0, 30, 96, 31},  {70, 45, 74, 49}, {95, 10, 96, 12}, {10, 63, 12, 64}};
  int smaller = 0;
  for (const Settings& s : table) {
    for (const RectI& patch : patches) {
      SCOPED_TRACE(::testing::Message() << "zoom " << s.zoom << " rotate " << s.rotate << " patch " << patch.left
                                        << "," << patch.top);
      const auto picture = Picture(96);
      const auto make = [&] {
        auto e = EffectOn(TinyPlanetEffect::Definition(), picture);
        // Listed in property order, starting with the height, because the loop below uses the
        // position as the property number.
        const float values[] = {64, s.zoom, s.rotate, s.blur, s.linear, s.fromTop, s.horizont};
        for (std::uint32_t i = 0; i < 7; ++i) e->SetValue(i, values[i]);
        return e;
      };
      const auto kept = make();
      const RectI all = kept->OutputBounds(scale);
      // Computed from a separate effect before the repaint, so that neither it nor the later
      // picture depends on the kept output or on the region under test.
      const PixelRegion before = Whole(*make());
      kept->Evaluate(all, scale);
      const std::uint64_t version = kept->ContentVersion();
      Repaint(*picture, patch, 9);
      const auto region = kept->ChangedSince(version, scale);
      ASSERT_TRUE(region);
      EXPECT_TRUE(Inside(patch, *region));
      const PixelRegion after = Whole(*make());
      for (std::int32_t y = all.top; y < all.bottom; ++y) {
        for (std::int32_t x = all.left; x < all.right; ++x) {
          // Checks one direction: a pixel that changed must lie in the region. A region that also
          // holds unchanged pixels is allowed and costs only extra work.
          if (!(At(before, x, y) == At(after, x, y))) {
            ASSERT_TRUE(Inside({x, y, x + 1, y + 1}, *region)) << "pixel " << x << "," << y;
          }
        }
      }
      // Counts, for the first settings alone, the regions smaller than a quarter of the output.
      // Without this, a mapping that always named the whole output would pass the checks above.
      if (&s == &table[0] && region->Width() * region->Height() * 4 < all.Width() * all.Height()) ++smaller;
    }
  }
  // At least half of the eight patches must map to such a small region; the patches that run
  // across the full width or height need not.
  EXPECT_GE(smaller, 4);
}
