#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/text/TextTypes.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_blob_t hb_blob_t;
typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;

namespace Platform::Text {
struct LocalizedName;
}

namespace Platform::Text::detail {

// One glyph's contours in design units, y up; each contour starts with a move.
struct GlyphOutline {
  enum class Verb : std::uint8_t { Move, Line, Quadratic, Cubic };
  std::vector<Verb> verbs;
  std::vector<Graphics::PointF> points;  // one per move or line, two per quadratic, three per cubic
};

// One face of a font file, read once and shared by every simulation of it: FreeType for tables
// and outlines, HarfBuzz (in design units) for shaping over the same bytes.
class FontData {
 public:
  static std::shared_ptr<FontData> Load(const std::filesystem::path& path, std::uint32_t index);
  ~FontData();
  FontData(const FontData&) = delete;
  FontData& operator=(const FontData&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::uint32_t Index() const { return index_; }
  const FontMetrics& Metrics() const { return metrics_; }
  FontWeight Weight() const { return weight_; }
  FontStyle Style() const { return style_; }
  FontStretch Stretch() const { return stretch_; }
  std::uint32_t GlyphCount() const { return glyphCount_; }
  const std::vector<LocalizedName>& Win32FamilyNames() const { return familyNames_; }
  // Immutable after loading, so shaping needs no lock.
  hb_font_t* HbFont() const { return hbFont_; }

  // Cached; emboldened outlines are cached apart from plain ones.
  std::shared_ptr<const GlyphOutline> Outline(std::uint16_t glyph, bool embolden);

 private:
  FontData() = default;
  void ReadTables();
  void ReadNames();
  GlyphOutline LoadOutline(std::uint16_t glyph, bool embolden);

  std::filesystem::path path_;
  std::uint32_t index_ = 0;
  std::vector<unsigned char> bytes_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  hb_blob_t* hbBlob_ = nullptr;
  hb_face_t* hbFace_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
  FontMetrics metrics_;
  FontWeight weight_ = FontWeight::Normal;
  FontStyle style_ = FontStyle::Normal;
  FontStretch stretch_ = FontStretch::Normal;
  std::uint32_t glyphCount_ = 0;
  std::vector<LocalizedName> familyNames_;

  std::mutex mutex_;  // FreeType's glyph slot and the cache
  std::unordered_map<std::uint32_t, std::shared_ptr<const GlyphOutline>> outlines_;
};

}  // namespace Platform::Text::detail
