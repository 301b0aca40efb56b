/*
 * Compares what a font face reports with the tables of the same file, read directly through
 * FreeType or known as fixed numbers. Where a test needs an unusual font, it changes bytes of a
 * DejaVu file in memory, saves the copy to a temporary folder and loads that. The last tests turn
 * glyphs into outlines and compare their bounds, to check simulated styles and the placing of
 * glyphs in a run. In those bounds y grows downwards from the baseline, so the top of a letter is
 * negative.
 */
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "FontFiles.h"
#include "TestPictures.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/text/GlyphRun.h"
#include "platform/text/TextError.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Text;
using namespace Platform::Text::Testing;
using Platform::Graphics::RectF;
using Platform::Graphics::Testing::CodeOf;
using Lumiva::Testing::TempDirectory;

namespace {

// The metrics as read here straight from the tables through FreeType, for fonts that do not
// ask for their typographic metrics.
struct FreeTypeFace {
  // Both handles are owned here and released by the destructor.
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit FreeTypeFace(const std::filesystem::path& path) {
    FT_Init_FreeType(&library);
    EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
  }
  ~FreeTypeFace() {
    // The face goes first, because closing the library also destroys the faces that belong to it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  FontMetrics HheaMetrics() const {
    // The tables belong to the face, so they are not freed and are valid only as long as it is.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    // Bit 7 of fsSelection asks for the typographic metrics; with it set, the hhea values below
    // would be the wrong ones to compare with.
    EXPECT_EQ(os2->fsSelection & (1 << 7), 0);
    // The values follow the order of the fields in FontMetrics. hhea stores the descender as a
    // negative number below the baseline, while the descent is positive, so -483 becomes 483.
    return {face->units_per_EM, hhea->Ascender, -hhea->Descender, hhea->Line_Gap, os2->sCapHeight,
            os2->sxHeight, post->underlinePosition, post->underlineThickness,
            os2->yStrikeoutPosition, os2->yStrikeoutSize};
  }
};

RectF BoundsOf(const std::shared_ptr<const FontFace>& face, char32_t c, float size) {
  // One glyph without advances or offsets, set at the default origin, so the bounds are those of
  // the glyph's own shape.
  return GlyphRun{face, size, {face->GlyphIndex(c)}, {}, {}, 0}.Outline()->Bounds();
}

}  // namespace

TEST(FontFaceTest, ReadsTheFamilyNameAndMetricsOfDejaVuFiles) {
  const struct {
    const char* file;
    const char* family;
    FontWeight weight;
  } cases[] = {
      {"DejaVuSans.ttf", "DejaVu Sans", FontWeight::Normal},
      {"DejaVuSansMono.ttf", "DejaVu Sans Mono", FontWeight::Normal},
      {"DejaVuSerif-Bold.ttf", "DejaVu Serif", FontWeight::Bold},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto face = FontFace::FromFile(DejaVu(c.file));
    const FreeTypeFace direct(DejaVu(c.file));
    EXPECT_EQ(face->Win32FamilyName(), c.family);
    // The Macintosh family record that the Mono file also holds adds no entry to this list.
    EXPECT_EQ(face->Win32FamilyNames(), (std::vector<LocalizedName>{{EnglishUnitedStates, c.family}}));
    EXPECT_EQ(face->Metrics(), direct.HheaMetrics());
    EXPECT_EQ(face->Weight(), c.weight);
    EXPECT_EQ(face->Style(), FontStyle::Normal);
    EXPECT_EQ(face->GlyphCount(), static_cast<std::uint32_t>(direct.face->num_glyphs));
    // Plain Latin, accented Latin and Cyrillic, to look up more than the ASCII range.
    for (char32_t ch : {U'A', U'g', U'é', U'Ж'}) {
      const FT_UInt glyph = FT_Get_Char_Index(direct.face, ch);
      EXPECT_EQ(face->GlyphIndex(ch), glyph);
      FT_Fixed advance = 0;
      // Unscaled advances are in design units, so no size has to be set on the face first.
      FT_Get_Advance(direct.face, glyph, FT_LOAD_NO_SCALE, &advance);
      EXPECT_EQ(face->DesignGlyphAdvance(static_cast<std::uint16_t>(glyph)), advance);
    }
  }
  // The values of DejaVu Sans 2.37 itself.
  const FontMetrics sans = FontFace::FromFile(DejaVu("DejaVuSans.ttf"))->Metrics();
  EXPECT_EQ(sans.designUnitsPerEm, 2048);
  EXPECT_EQ(sans.ascent, 1901);
  EXPECT_EQ(sans.descent, 483);
  EXPECT_EQ(sans.lineGap, 0);
  // Positions are measured upwards from the baseline: the underline is below it, the strikethrough
  // above.
  EXPECT_EQ(sans.underlinePosition, -40);
  EXPECT_EQ(sans.underlineThickness, 90);
  EXPECT_EQ(sans.strikethroughPosition, 530);
  EXPECT_EQ(sans.strikethroughThickness, 102);
  // A character the font lacks maps to glyph 0, the glyph for missing characters, and is no error.
  EXPECT_EQ(FontFace::FromFile(DejaVu("DejaVuSans.ttf"))->GlyphIndex(U'中'), 0);
}

TEST(FontFaceTest, UsesTheTypographicMetricsWhenTheFontAsksForThem) {
  TempDirectory dir;
  FontBytes bytes(DejaVu("DejaVuSans.ttf"));
  // The field lies 62 bytes into the OS/2 table.
  const std::size_t fsSelection = bytes.TableOffset("OS/2") + 62;
  // Sets bit 7 and keeps the others. The table's checksum stays as it was, so loading must not
  // depend on it.
  bytes.SetU16(fsSelection, bytes.U16(fsSelection) | (1 << 7));
  bytes.Save(dir.Path() / "typo.ttf");
  const FontMetrics m = FontFace::FromFile(dir.Path() / "typo.ttf")->Metrics();
  // Ascent and descent now add up to 2048, exactly one em, where the hhea pair of 1901 and 483
  // makes 2384; the line gap is no longer zero either.
  EXPECT_EQ(m.ascent, 1556);
  EXPECT_EQ(m.descent, 492);
  EXPECT_EQ(m.lineGap, 410);
}

TEST(FontFaceTest, TakesTheEnglishFamilyNameOrElseTheFirstAndSurvivesDamagedNames) {
  constexpr std::uint16_t German = 0x0407, French = 0x040C;
  // The Macintosh family record's bytes "DejaVu Sans Mono" read as big-endian UTF-16.
  const std::string macBytesAsUtf16 = "\u4465\u6a61\u5675\u2053\u616e\u7320\u4d6f\u6e6f";
  struct Case {
    const char* name;
    // Changes the bytes in place, using the positions of the Macintosh and Windows family records.
    std::function<void(FontBytes&, const FontBytes::NameRecord& mac, const FontBytes::NameRecord& win)> damage;
    // nullopt means that the face loads but has no family name.
    std::optional<std::string> expected;
  };
  // Record fields are reached from the record's start: platform at 0, encoding at 2, language at
  // 4, length at 8 and string offset at 10. An odd length of 31 bytes holds 15 whole UTF-16
  // characters, so the final "o" is lost. An offset of 0xFFF0 points beyond the table, and such a
  // string must be skipped, not read.
  const Case cases[] = {
      {"only a German name", [&](FontBytes& b, auto&, auto& win) { b.SetU16(win.at + 4, German); },
       "DejaVu Sans Mono"},
      {"en-US after another",
       [&](FontBytes& b, auto& mac, auto&) {
         // Platform 3 with encoding 1 makes this a Windows Unicode record. It now comes before the
         // English one, which must still win.
         b.SetU16(mac.at, 3);
         b.SetU16(mac.at + 2, 1);
         b.SetU16(mac.at + 4, German);
       },
       "DejaVu Sans Mono"},
      {"no en-US: the first",
       [&](FontBytes& b, auto& mac, auto& win) {
         b.SetU16(mac.at, 3);
         b.SetU16(mac.at + 2, 1);
         b.SetU16(mac.at + 4, German);
         // With neither record in English, the order in the table decides, and the former
         // Macintosh record comes first.
         b.SetU16(win.at + 4, French);
       },
       macBytesAsUtf16},
      {"odd length", [&](FontBytes& b, auto&, auto& win) { b.SetU16(win.at + 8, 31); }, "DejaVu Sans Mon"},
      {"string beyond the table", [&](FontBytes& b, auto&, auto& win) { b.SetU16(win.at + 10, 0xFFF0); },
       std::nullopt},
      {"empty string", [&](FontBytes& b, auto&, auto& win) { b.SetU16(win.at + 8, 0); }, std::nullopt},
  };
  TempDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case, so that damages do not add up.
    FontBytes bytes(DejaVu("DejaVuSansMono.ttf"));
    std::optional<FontBytes::NameRecord> mac, win;
    for (const auto& r : bytes.NameRecords()) {
      if (r.nameId == 1 && r.platform == 1) mac = r;
      if (r.nameId == 1 && r.platform == 3) win = r;
    }
    // Both records are dereferenced next, so the test must stop if either is absent.
    ASSERT_TRUE(mac && win);
    c.damage(bytes, *mac, *win);
    bytes.Save(dir.Path() / "damaged.ttf");
    EXPECT_EQ(FontFace::FromFile(dir.Path() / "damaged.ttf")->Win32FamilyName(), c.expected);
  }
}

TEST(FontFaceTest, RefusesWhatIsNotAFontWithAClearError) {
  TempDirectory dir;
  std::ofstream(dir.Path() / "empty.ttf").close();
  std::ofstream(dir.Path() / "text.ttf") << "This is not a font, only a few words of text.";
  FontBytes truncated(DejaVu("DejaVuSans.ttf"));
  // The header at the start survives, so the file still looks like a font until its missing data
  // is needed.
  truncated.Truncate(2000);
  truncated.Save(dir.Path() / "truncated.ttf");
  // A folder exists, so it counts as a bad format and not as a missing file. The last case has a
  // good file but asks for a second face in it, which is the caller's mistake and gets the
  // argument error.
  const struct {
    std::filesystem::path path;
    std::uint32_t index;
    std::int32_t code;
  } cases[] = {
      {dir.Path() / "missing.ttf", 0, ErrorCode::FileNotFound},
      {dir.Path(), 0, ErrorCode::FileFormat},
      {dir.Path() / "empty.ttf", 0, ErrorCode::FileFormat},
      {dir.Path() / "text.ttf", 0, ErrorCode::FileFormat},
      {dir.Path() / "truncated.ttf", 0, ErrorCode::FileFormat},
      {DejaVu("DejaVuSans.ttf"), 1, Platform::Graphics::ErrorCode::InvalidArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CodeOf([&] { FontFace::FromFile(c.path, c.index); }), c.code);
    // Loaded a second time to reach the message, which must name the file. If nothing is thrown
    // here, the check above has already failed.
    try {
      FontFace::FromFile(c.path, c.index);
    } catch (const Platform::Graphics::GraphicsException& e) {
      EXPECT_NE(e.Message().find(c.path.string()), std::string::npos) << e.Message();
    }
  }
}

TEST(FontFaceTest, SimulationsEmboldenAndSlantTheOutlines) {
  const auto plain = FontFace::FromFile(DejaVu("DejaVuSans.ttf"));
  // Gives a new face and leaves the plain one as it was, which is checked at the end.
  const auto bold = plain->WithSimulations(FontSimulations::Bold);
  const auto oblique = plain->WithSimulations(FontSimulations::Oblique);
  constexpr float size = 96;
  const RectF l = BoundsOf(plain, U'l', size), b = BoundsOf(bold, U'l', size),
              o = BoundsOf(oblique, U'l', size);
  // A twenty-fourth of the em wider and taller.
  EXPECT_NEAR(b.Width() - l.Width(), size / 24, 0.05);
  EXPECT_NEAR(b.Height() - l.Height(), size / 24, 0.05);
  // The stem stands on the baseline, so only its top moves right, by tan 12° of its height.
  EXPECT_FLOAT_EQ(o.left, l.left);
  // The top is negative, hence the minus sign. The tangent is about 0.2126, so a stem 70 high
  // would lean by about 14.9.
  EXPECT_NEAR(o.right - l.right, -l.top * std::tan(12 * 3.14159265f / 180), 0.01);
  EXPECT_EQ(o.top, l.top);
  EXPECT_EQ(plain->Simulations(), FontSimulations::None);
  // Simulation alters the outlines but not the metrics, so line heights stay the same.
  EXPECT_EQ(bold->Metrics(), plain->Metrics());
}

TEST(FontFaceTest, GlyphRunOutlinesFollowAdvancesOffsetsAndDirection) {
  const auto face = FontFace::FromFile(DejaVu("DejaVuSansMono.ttf"));
  const std::uint16_t l = face->GlyphIndex(U'l');
  const RectF one = BoundsOf(face, U'l', 20);
  auto bounds = [&](bool rtl, std::vector<GlyphOffset> offsets) {
    // The last field is the bidirectional level, where odd means right to left. The advances
    // differ so that using the wrong one would show.
    return GlyphRun{face, 20, {l, l}, {30, 50}, std::move(offsets), std::uint8_t(rtl ? 1 : 0)}
        .Outline({100, 40})
        ->Bounds();
  };
  const RectF ltr = bounds(false, {});
  // The first glyph starts at 100 and the second at 130, after the first advance. The second
  // advance moves nothing in this direction.
  EXPECT_FLOAT_EQ(ltr.left, 100 + one.left);
  EXPECT_FLOAT_EQ(ltr.right, 130 + one.right);
  EXPECT_FLOAT_EQ(ltr.top, 40 + one.top);
  // Leftwards: the first glyph's box ends at the origin, the second's 30 further left.
  const RectF rtl = bounds(true, {});
  // Each glyph starts its own advance to the left of the pen: 100 - 30 = 70, then 70 - 50 = 20.
  EXPECT_FLOAT_EQ(rtl.right, 70 + one.right);
  EXPECT_FLOAT_EQ(rtl.left, 20 + one.left);
  // Offsets move along the direction and up.
  const RectF moved = bounds(true, {{5, 2}, {5, 2}});
  // Along the direction means left here, and up means a smaller y.
  EXPECT_FLOAT_EQ(moved.left, rtl.left - 5);
  EXPECT_FLOAT_EQ(moved.top, rtl.top - 2);

  // Offsets may be left out, but one for two glyphs is refused.
  EXPECT_EQ(CodeOf([&] { bounds(false, {{1, 1}}); }), Platform::Graphics::ErrorCode::InvalidArgument);
}
