/*
 * Checks how a font collection picks a face for a family, weight and style, and how a layout uses
 * that choice. Collections come from the system or from listed files, and the faces are told apart
 * by their file paths. Text is laid out and drawn into a recording renderer, whose runs show which
 * file supplied which glyphs. The expected values rely on the DejaVu fonts being installed.
 */
#include "platform/text/FontCollection.h"

#include <gtest/gtest.h>

#include <fstream>

#include "FontFiles.h"
#include "RecordingRenderer.h"
#include "TestPictures.h"
#include "platform/text/TextError.h"
#include "platform/text/TextLayout.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Text;
using namespace Platform::Text::Testing;
using Platform::Graphics::Testing::CodeOf;
using Lumiva::Testing::TempDirectory;

namespace {

// DejaVu Sans Mono under the family name "DejaVu Sans": its name records cut to that prefix.
std::filesystem::path MonoCalledSans(const TempDirectory& dir) {
  FontBytes bytes(DejaVu("DejaVuSansMono.ttf"));
  for (const auto& record : bytes.NameRecords()) {
    // Name 1 is the family and name 4 the full name; both begin with "DejaVu Sans".
    if (record.nameId != 1 && record.nameId != 4) continue;
    // Windows records hold UTF-16 and Macintosh ones a byte per character, so the 11 characters of
    // "DejaVu Sans" take 22 or 11 bytes. Only the length changes; the string itself stays in
    // place.
    const std::uint16_t bytesPerCharacter = record.platform == 3 ? 2 : 1;
    bytes.SetU16(record.at + 8, static_cast<std::uint16_t>(11 * bytesPerCharacter));
  }
  const auto path = dir.Path() / "Impostor.ttf";
  bytes.Save(path);
  return path;
}

std::shared_ptr<TextLayout> LayoutIn(std::shared_ptr<FontCollection> collection, std::string_view family,
                                     std::string_view text, FontWeight weight = FontWeight::Normal) {
  // At 20.48 a font of 2048 units per em gets 0.01 per unit, so an advance of 1233 units is 12.33.
  const auto format = TextFormat::Create(std::string(family), std::move(collection), weight,
                                         FontStyle::Normal, FontStretch::Normal, 20.48f, "en-us");
  return TextLayout::Create(text, format, 1000, 100);
}

}  // namespace

TEST(FontCollectionTest, AFileIsUsedEvenWhenTheSystemHasAFontOfItsFamily) {
  TempDirectory dir;
  const auto impostor = MonoCalledSans(dir);
  const auto family = FontFace::FromFile(impostor)->Win32FamilyName();
  // Stops the test here if the names were not cut, as the rest depends on the two families being
  // equal.
  ASSERT_EQ(family, "DejaVu Sans");
  // The system has the real DejaVu Sans.
  EXPECT_EQ(FontCollection::System()->MatchFace(*family, FontWeight::Normal, FontStyle::Normal,
                                                FontStretch::Normal)->FilePath(),
            DejaVu("DejaVuSans.ttf"));

  // Pointer and count form a view of the single path, so no array is needed.
  const auto collection = FontCollection::FromFiles({&impostor, 1});
  EXPECT_EQ(collection->FamilyNames(), std::vector<std::string>{"DejaVu Sans"});
  EXPECT_EQ(collection->MatchFace(*family, FontWeight::Normal, FontStyle::Normal, FontStretch::Normal)->FilePath(),
            impostor);
  // Monospaced advances (12.33 at this size), where DejaVu Sans's "i" is far narrower.
  const auto layout = LayoutIn(collection, *family, "iiii");
  // Four equal advances make 49.32.
  EXPECT_NEAR(layout->Metrics().width, 4 * 12.33f, 1e-3);
  RecordingRenderer drawn;
  layout->Draw(drawn);
  // A single run means that no character fell back to another font.
  ASSERT_EQ(drawn.runs.size(), 1u);
  EXPECT_EQ(drawn.runs[0].run.fontFace->FilePath(), impostor);
  // The same text from the system collection stays under 32, so it cannot have been set in the
  // monospaced face.
  EXPECT_LT(LayoutIn(FontCollection::System(), *family, "iiii")->Metrics().width, 4 * 8.0f);
}

TEST(FontCollectionTest, MatchesFacesAndSimulatesWhatAFileLacks) {
  const auto system = FontCollection::System();
  const auto bold = system->MatchFace("DejaVu Sans", FontWeight::Bold, FontStyle::Normal, FontStretch::Normal);
  // The system has a real bold file, so nothing is simulated.
  EXPECT_EQ(bold->FilePath(), DejaVu("DejaVuSans-Bold.ttf"));
  EXPECT_EQ(bold->Simulations(), FontSimulations::None);

  const auto file = DejaVu("DejaVuSans.ttf");
  const auto collection = FontCollection::FromFiles({&file, 1});
  // The one file is regular and upright. Medium is still served by it as it is, while SemiBold is
  // the first weight here to be emboldened. Italic and Oblique are both made by slanting, and the
  // two simulations combine as flags.
  const struct {
    FontWeight weight;
    FontStyle style;
    FontSimulations simulations;
  } cases[] = {
      {FontWeight::Normal, FontStyle::Normal, FontSimulations::None},
      {FontWeight::Medium, FontStyle::Normal, FontSimulations::None},
      {FontWeight::SemiBold, FontStyle::Normal, FontSimulations::Bold},
      {FontWeight::Bold, FontStyle::Italic, FontSimulations::Bold | FontSimulations::Oblique},
      {FontWeight::Normal, FontStyle::Oblique, FontSimulations::Oblique},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.weight));
    // Any family name: the collection holds one font.
    const auto face = collection->MatchFace("Elsewhere", c.weight, c.style, FontStretch::Normal);
    EXPECT_EQ(face->FilePath(), file);
    EXPECT_EQ(face->Simulations(), c.simulations);
  }
}

TEST(FontCollectionTest, FallsBackWithinTheCollectionForCharactersTheFontLacks) {
  const std::filesystem::path files[] = {DejaVu("DejaVuSansMono.ttf"), DejaVu("DejaVuSans.ttf")};
  const auto collection = FontCollection::FromFiles(files);
  // "DŽ" (U+01C4) is in DejaVu Sans only; the space after it stays with it.
  const auto layout = LayoutIn(collection, "DejaVu Sans Mono", "a \u01c4 b");
  RecordingRenderer drawn;
  layout->Draw(drawn);
  std::vector<std::pair<std::filesystem::path, std::size_t>> runs;
  // Glyph counts beside the paths show where the text was split: "a" and its space, the fallback
  // character and its space, then "b".
  for (const auto& r : drawn.runs) runs.emplace_back(r.run.fontFace->FilePath(), r.run.glyphIndices.size());
  EXPECT_EQ(runs, (std::vector<std::pair<std::filesystem::path, std::size_t>>{
                      {files[0], 2}, {files[1], 2}, {files[0], 1}}));
}

TEST(FontCollectionTest, RefusesFilesThatHoldNoFontAndLaysOutNothingWithoutFonts) {
  TempDirectory dir;
  std::ofstream(dir.Path() / "notes.ttf") << "not a font";
  // The missing file is named but not created, so the two errors can be told apart: no file, and a
  // file that is no font.
  const std::filesystem::path missing = dir.Path() / "missing.ttf", notes = dir.Path() / "notes.ttf";
  EXPECT_EQ(CodeOf([&] { FontCollection::FromFiles({&missing, 1}); }), ErrorCode::FileNotFound);
  EXPECT_EQ(CodeOf([&] { FontCollection::FromFiles({&notes, 1}); }), ErrorCode::FileFormat);

  // An empty collection is valid and does not turn to the system's fonts.
  const auto empty = FontCollection::FromFiles({});
  EXPECT_TRUE(empty->FamilyNames().empty());
  // No match is a null pointer, which callers must check for.
  EXPECT_EQ(empty->MatchFace("DejaVu Sans", FontWeight::Normal, FontStyle::Normal, FontStretch::Normal), nullptr);
  // The lambda covers both creating and measuring the layout, so the error may come from either
  // step.
  EXPECT_EQ(CodeOf([&] { LayoutIn(empty, "DejaVu Sans", "text")->Metrics(); }), ErrorCode::NoFont);
}
