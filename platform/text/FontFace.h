#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/GeometrySink.h"
#include "platform/text/TextTypes.h"
#include "platform/runtime/Object.h"

namespace Platform::Text {

namespace detail {
class FontData;
}

// A name from the font's name table with the Windows language id it is written for.
struct LocalizedName {
  std::uint16_t languageId = 0;
  std::string text;
  friend bool operator==(const LocalizedName&, const LocalizedName&) = default;
};

inline constexpr std::uint16_t EnglishUnitedStates = 0x0409;

// One face of a font file with the simulations it is drawn with. Immutable; safe to share
// between threads.
class FontFace final : public Runtime::Object {
 public:
  // Face `index` of the file (0 for a plain font file). Fails with a GraphicsException:
  // FileNotFound, FileAccess, or FileFormat for a file FreeType cannot read as a font.
  static std::shared_ptr<FontFace> FromFile(const std::filesystem::path& path,
                                            std::uint32_t index = 0,
                                            FontSimulations simulations = FontSimulations::None);
  // The same face, sharing its loaded data, with other simulations.
  std::shared_ptr<FontFace> WithSimulations(FontSimulations simulations) const;

  const std::filesystem::path& FilePath() const;
  std::uint32_t Index() const;
  FontSimulations Simulations() const { return simulations_; }
  // Typographic metrics when the font asks for them (OS/2 fsSelection bit 7), else hhea.
  const FontMetrics& Metrics() const;
  FontWeight Weight() const;
  FontStyle Style() const;
  FontStretch Stretch() const;
  std::uint32_t GlyphCount() const;

  // Family names (name id 1) of the Windows platform, in the table's order.
  const std::vector<LocalizedName>& Win32FamilyNames() const;
  // The en-US family name, or else the first; none when the font has no Windows family name.
  std::optional<std::string> Win32FamilyName() const;

  // 0 (the missing glyph) for a character the font does not map.
  std::uint16_t GlyphIndex(char32_t codepoint) const;
  std::int32_t DesignGlyphAdvance(std::uint16_t glyph) const;

  // Writes the run's outlines into `sink` as filled, closed figures under the winding rule,
  // y down, with the baseline origin at `baselineOrigin`: glyph i sits at the sum of the
  // advances before it, moved by its offset; a right-to-left run advances leftwards from the
  // origin. `advances` and `offsets` may be empty (the design advances and no offsets) or
  // as long as `glyphs`. The sink is not closed.
  void GetGlyphRunOutline(float emSize, std::span<const std::uint16_t> glyphs,
                          std::span<const float> advances, std::span<const GlyphOffset> offsets,
                          bool isRightToLeft, Graphics::GeometrySink& sink,
                          Graphics::PointF baselineOrigin = {}) const;

  // Calls place(i, origin) with glyph i's baseline origin, laid out as GetGlyphRunOutline lays
  // it out; advances or offsets missing for a glyph are its design advance and no offset.
  template <class Place>
  void WalkGlyphRun(float emSize, std::span<const std::uint16_t> glyphs,
                    std::span<const float> advances, std::span<const GlyphOffset> offsets,
                    bool isRightToLeft, Graphics::PointF baselineOrigin, Place&& place) const {
    const float scale = emSize / static_cast<float>(Metrics().designUnitsPerEm);
    float pen = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const float advance = i < advances.size()
                                ? advances[i]
                                : static_cast<float>(DesignGlyphAdvance(glyphs[i])) * scale;
      const GlyphOffset offset = i < offsets.size() ? offsets[i] : GlyphOffset{};
      float x;
      if (isRightToLeft) {
        pen -= advance;
        x = pen - offset.advanceOffset;
      } else {
        x = pen + offset.advanceOffset;
        pen += advance;
      }
      place(i, Graphics::PointF{baselineOrigin.x + x, baselineOrigin.y - offset.ascenderOffset});
    }
  }

  const std::shared_ptr<detail::FontData>& Data() const { return data_; }

 private:
  FontFace(std::shared_ptr<detail::FontData> data, FontSimulations simulations);

  std::shared_ptr<detail::FontData> data_;
  FontSimulations simulations_;
};

}  // namespace Platform::Text
