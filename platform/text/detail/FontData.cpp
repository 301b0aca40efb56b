/*
 * Loads one face of a font file and serves its metrics, names and glyph outlines. Load reads the
 * whole file into memory, opens the same bytes with FreeType and HarfBuzz, then has ReadTables and
 * ReadNames fill the fields that the accessors return. After that only the outline cache and
 * FreeType's glyph slot change, both under the mutex, when Outline calls LoadOutline and the
 * OutlineBuilder callbacks. A file that cannot be used raises a GraphicsException, while a glyph
 * that cannot be drawn gives an empty outline.
 */
#include "platform/text/detail/FontData.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextError.h"
#include "platform/text/detail/Utf16.h"

namespace Platform::Text::detail {
namespace {

using Graphics::GraphicsException;

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    throw GraphicsException(ErrorCode::FileNotFound, "The font file " + Quoted(path) + " does not exist");
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw GraphicsException(ErrorCode::FileFormat, Quoted(path) + " is not a font file");
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without end of file, so it is reported here. An empty file
  // passes as an empty vector, which Load rejects.
  if (!in && !in.eof()) {
    throw GraphicsException(ErrorCode::FileAccess, "The font file " + Quoted(path) + " cannot be read");
  }
  return bytes;
}

[[noreturn]] void ThrowFreeType(FT_Error error, const std::filesystem::path& path) {
  if (error == FT_Err_Out_Of_Memory) {
    throw GraphicsException(Graphics::ErrorCode::OutOfMemory, "Out of memory loading " + Quoted(path));
  }
  throw GraphicsException(ErrorCode::FileFormat, Quoted(path) + " is not a font file that can be read (FreeType error " +
                                                     std::to_string(error) + ")");
}

// How many faces the file holds; FreeType's answer to a negative index.
FT_Long FaceCount(FT_Library library, const std::vector<unsigned char>& bytes, const std::filesystem::path& path) {
  // Index -1 asks FreeType only for the number of faces, but the probe is still a face object that
  // has to be released.
  FT_Face probe = nullptr;
  const FT_Error error = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), -1, &probe);
  if (error != 0) ThrowFreeType(error, path);
  const FT_Long count = probe->num_faces;
  FT_Done_Face(probe);
  return count;
}

// Used only when the font's own tables leave a value out.
constexpr std::int32_t MissingThicknessDivisor = 20;

// Collects FreeType's walk over an outline. Each callback returns 0, since any other value makes
// FT_Outline_Decompose stop with an error.
struct OutlineBuilder {
  GlyphOutline outline;

  // FreeType gives 26.6 fixed point, 64 steps to a unit. Load sizes the face to one pixel per
  // design unit, so an x of 32000 becomes 500 design units.
  static Graphics::PointF Point(const FT_Vector* v) {
    return {static_cast<float>(v->x) / 64.0f, static_cast<float>(v->y) / 64.0f};
  }
  void Add(GlyphOutline::Verb verb, std::initializer_list<const FT_Vector*> points) {
    outline.verbs.push_back(verb);
    for (const FT_Vector* p : points) outline.points.push_back(Point(p));
  }
  static OutlineBuilder& Of(void* user) { return *static_cast<OutlineBuilder*>(user); }
  static int MoveTo(const FT_Vector* to, void* user) {
    Of(user).Add(GlyphOutline::Verb::Move, {to});
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    Of(user).Add(GlyphOutline::Verb::Line, {to});
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Of(user).Add(GlyphOutline::Verb::Quadratic, {control, to});
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Of(user).Add(GlyphOutline::Verb::Cubic, {c1, c2, to});
    return 0;
  }
};

}  // namespace

// The low 16 bits of `index` pick the face and the high 16 bits a named instance of a variable
// font, counted from 1, with 0 for none. So 0x00020001 means face 1 with its second named
// instance.
std::shared_ptr<FontData> FontData::Load(const std::filesystem::path& path, std::uint32_t index) {
  // Owned from the start, so a throw further down runs the destructor and frees whatever was
  // opened by then.
  std::shared_ptr<FontData> data(new FontData());
  data->path_ = path;
  data->index_ = index;
  data->bytes_ = ReadFile(path);
  if (FT_Init_FreeType(&data->library_) != 0) {
    throw GraphicsException(Graphics::ErrorCode::OutOfMemory, "FreeType cannot start");
  }
  if (data->bytes_.empty()) throw GraphicsException(ErrorCode::FileFormat, "The font file " + Quoted(path) + " is empty");
  // HarfBuzz counts a font's bytes in 32 bits.
  if (data->bytes_.size() > std::numeric_limits<unsigned>::max()) {
    throw GraphicsException(ErrorCode::FileFormat, "The font file " + Quoted(path) + " is too large");
  }
  // Checked before opening, so that a face number out of range is an InvalidArgument and not a
  // FileFormat error. In a file of 4 faces, 3 passes and 4 throws.
  if ((index & 0xFFFFu) >= static_cast<std::uint64_t>(FaceCount(data->library_, data->bytes_, path))) {
    throw GraphicsException(Graphics::ErrorCode::InvalidArgument,
                            "The font file " + Quoted(path) + " has no face " + std::to_string(index & 0xFFFFu));
  }
  const FT_Error error =
      FT_New_Memory_Face(data->library_, data->bytes_.data(), static_cast<FT_Long>(data->bytes_.size()),
                         static_cast<FT_Long>(index), &data->face_);
  if (error != 0) ThrowFreeType(error, path);
  if (!FT_IS_SFNT(data->face_) || !FT_IS_SCALABLE(data->face_) || data->face_->units_per_EM == 0) {
    throw GraphicsException(ErrorCode::FileFormat, Quoted(path) + " is not an OpenType or TrueType font");
  }
  // One pixel per design unit, so unhinted outlines come out in design units (26.6).
  if (const FT_Error sizing = FT_Set_Char_Size(data->face_, 0, FT_F26Dot6{data->face_->units_per_EM} * 64, 72, 72)) {
    ThrowFreeType(sizing, path);
  }

  // The blob refers to bytes_ without copying, as FreeType's face does, so bytes_ must not change
  // while either is alive.
  data->hbBlob_ = hb_blob_create(reinterpret_cast<const char*>(data->bytes_.data()),
                                 static_cast<unsigned>(data->bytes_.size()), HB_MEMORY_MODE_READONLY,
                                 nullptr, nullptr);
  data->hbFace_ = hb_face_create(data->hbBlob_, index & 0xFFFFu);
  data->hbFont_ = hb_font_create(data->hbFace_);  // scaled in design units
  // FreeType takes the instance from the whole index, but HarfBuzz is told separately and counts
  // from 0: a high half of 2 becomes instance 1. Without this, shaping would use the default
  // instance's advances with another instance's outlines.
  if (index >> 16) hb_font_set_var_named_instance(data->hbFont_, (index >> 16) - 1);
  // Has to follow the instance choice, as an immutable font ignores later changes.
  hb_font_make_immutable(data->hbFont_);

  data->ReadTables();
  data->ReadNames();
  return data;
}

// Runs for a half-loaded object too: HarfBuzz's destroy calls accept null and the FreeType ones
// are guarded. The face goes before its library, and bytes_, being a member, outlives them all.
FontData::~FontData() {
  hb_font_destroy(hbFont_);
  hb_face_destroy(hbFace_);
  hb_blob_destroy(hbBlob_);
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

// Takes the first usable source for each value. The strikethrough fallback uses the x-height,
// ascent and underline thickness, so those are set before it.
void FontData::ReadTables() {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  if (os2 && os2->version == 0xFFFF) os2 = nullptr;  // FreeType's mark for a missing table
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face_, FT_SFNT_POST));

  FontMetrics& m = metrics_;
  m.designUnitsPerEm = face_->units_per_EM;
  constexpr FT_UShort UseTypoMetrics = 1u << 7;
  if (os2 && (os2->fsSelection & UseTypoMetrics)) {
    m.ascent = os2->sTypoAscender;
    // Descents here and in hhea are negative below the baseline, so the sign is flipped: -250
    // becomes 250. usWinDescent already counts downwards.
    m.descent = -os2->sTypoDescender;
    m.lineGap = os2->sTypoLineGap;
  } else if (hhea && (hhea->Ascender != 0 || hhea->Descender != 0)) {
    m.ascent = hhea->Ascender;
    m.descent = -hhea->Descender;
    m.lineGap = hhea->Line_Gap;
  } else if (os2) {
    m.ascent = os2->usWinAscent;
    m.descent = os2->usWinDescent;
  } else {
    m.ascent = face_->ascender;
    m.descent = -face_->descender;
  }
  // The OS/2 table has these two fields from version 2 on; with older tables both keep their
  // defaults.
  if (os2 && os2->version >= 2) {
    m.capHeight = os2->sCapHeight;
    m.xHeight = os2->sxHeight;
  }

  if (post && post->underlineThickness > 0) {
    m.underlinePosition = post->underlinePosition;
    m.underlineThickness = post->underlineThickness;
  } else {
    // An em of 1000 gives a thickness of 50 at position -50. The lower bound matters for an em
    // under 20 units, where the division gives 0.
    m.underlineThickness = std::max(1, m.designUnitsPerEm / MissingThicknessDivisor);
    m.underlinePosition = -m.underlineThickness;
  }
  if (os2 && os2->yStrikeoutSize > 0) {
    m.strikethroughPosition = os2->yStrikeoutPosition;
    m.strikethroughThickness = os2->yStrikeoutSize;
  } else {
    // Centred on half the x-height (or a quarter of the ascent).
    m.strikethroughThickness = m.underlineThickness;
    // An x-height of 500 gives 250; without one, an ascent of 800 gives 200. Half the thickness is
    // then added to reach the line's top edge, so 250 with a thickness of 50 gives 275.
    const std::int32_t middle = (m.xHeight > 0 ? m.xHeight : m.ascent / 2) / 2;
    m.strikethroughPosition = middle + m.strikethroughThickness / 2;
  }

  if (os2) {
    // The field can hold any 16-bit value: 0 becomes 1 and 1200 becomes 999.
    weight_ = static_cast<FontWeight>(std::clamp<int>(os2->usWeightClass, 1, 999));
    constexpr FT_UShort Italic = 1u << 0, Oblique = 1u << 9;
    // Italic wins when both bits are set.
    style_ = (os2->fsSelection & Italic)    ? FontStyle::Italic
             : (os2->fsSelection & Oblique) ? FontStyle::Oblique
                                            : FontStyle::Normal;
    if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) {
      stretch_ = static_cast<FontStretch>(os2->usWidthClass);
    }
  } else {
    weight_ = (face_->style_flags & FT_STYLE_FLAG_BOLD) ? FontWeight::Bold : FontWeight::Normal;
    style_ = (face_->style_flags & FT_STYLE_FLAG_ITALIC) ? FontStyle::Italic : FontStyle::Normal;
  }
  glyphCount_ = static_cast<std::uint32_t>(std::max<FT_Long>(0, face_->num_glyphs));
}

void FontData::ReadNames() {
  // FreeType has already dropped records whose strings lie outside the table.
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face_);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name{};
    if (FT_Get_Sfnt_Name(face_, i, &name) != 0) continue;
    if (name.platform_id != TT_PLATFORM_MICROSOFT || name.name_id != TT_NAME_ID_FONT_FAMILY) continue;
    // These encodings hold UTF-16BE; other Microsoft records use code pages that the conversion
    // below would garble.
    if (name.encoding_id != TT_MS_ID_SYMBOL_CS && name.encoding_id != TT_MS_ID_UNICODE_CS &&
        name.encoding_id != TT_MS_ID_UCS_4) {
      continue;
    }
    if (name.string == nullptr || name.string_len == 0) continue;
    std::string text = Utf16BigEndianToUtf8({name.string, name.string_len});
    if (!text.empty()) familyNames_.push_back({name.language_id, std::move(text)});
  }
}

std::shared_ptr<const GlyphOutline> FontData::Outline(std::uint16_t glyph, bool embolden) {
  // Glyph ids fill the low 16 bits, leaving bit 16 for the flag: glyph 5 is key 5 when plain and
  // 65541 when emboldened.
  const std::uint32_t key = glyph | (embolden ? 1u << 16 : 0u);
  // Held across LoadOutline as well, because the face has a single glyph slot that each load
  // overwrites.
  std::lock_guard lock(mutex_);
  auto& slot = outlines_[key];
  // An empty outline is stored like any other, so a glyph that fails is not tried again.
  if (!slot) slot = std::make_shared<const GlyphOutline>(LoadOutline(glyph, embolden));
  return slot;
}

// The caller holds mutex_.
GlyphOutline FontData::LoadOutline(std::uint16_t glyph, bool embolden) {
  // A glyph the font cannot give (out of range, damaged, a bitmap) draws nothing.
  if (glyph >= glyphCount_) return {};
  // Hinting would move points off their design positions, and an embedded bitmap could come back
  // in place of the outline.
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return {};
  if (embolden) {
    // A twenty-fourth of the em wider and taller.
    const FT_Pos strength = FT_Pos{metrics_.designUnitsPerEm} * 64 / 24;
    // With an em of 1000 the strength is 2666, about 41.7 units. This alters only the slot, which
    // the next load replaces, so plain outlines are unaffected.
    FT_Outline_EmboldenXY(&slot->outline, strength, strength);
  }
  static const FT_Outline_Funcs funcs{&OutlineBuilder::MoveTo, &OutlineBuilder::LineTo,
                                      &OutlineBuilder::ConicTo, &OutlineBuilder::CubicTo, 0, 0};
  OutlineBuilder builder;
  if (FT_Outline_Decompose(&slot->outline, &funcs, &builder) != 0) return {};
  return std::move(builder.outline);
}

}  // namespace Platform::Text::detail
