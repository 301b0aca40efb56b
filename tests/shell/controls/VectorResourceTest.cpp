// The vector icon: icons made from the package's dictionary and recoloured, failures logged once,
// pointer input let through, and one read of the dictionary per run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/Bitmap.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/shapes/Rectangle.h"
#include "platform/ui/shapes/Shape.h"
#include "shell/controls/VectorResource.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace Platform::UI;
using LumivaPro::CustomControl::VectorResource;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::SameBytes;
using Platform::Runtime::Value;

// Fully opaque, as the first argument is the alpha value.
const Color kMagenta = Color::FromArgb(255, 255, 0, 255);

class VectorResourceTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    saved_ = Platform::Runtime::GlobalSlots::SaveAll();
    // Installed after the slots are saved, so that Restore in TearDown brings back the log service
    // that was there before.
    log = Lumiva::Testing::FakeLogService::Install();
  }
  void TearDown() override {
    saved_.Restore();
    UiTest::TearDown();
  }

  // A fresh copy of the test icons as the package, so that a test may change the file.
  void UseFixtureIcons() {
    std::filesystem::copy(Lumiva::Testing::SourcePath("tests/shell/fixtures/icons"), package_.Path(),
                          std::filesystem::copy_options::recursive);
    // Call UseFixtureIcons before a test makes its first icon: the dictionary is read once and
    // then kept, so a later change of folder would go unnoticed.
    folders_.SetEnvironment("LUMIVA_PACKAGE_DIR", package_.Path().string());
  }
  // The file inside the copied package; a test may overwrite it without touching the fixtures in
  // the source tree.
  std::filesystem::path DictionaryFile() const { return package_.Path() / "VectorResource" / "AppVectorResource.xaml"; }

  static std::shared_ptr<VectorResource> Icon(std::optional<std::string> name,
                                              std::shared_ptr<SolidColorBrush> brush = nullptr) {
    auto icon = std::make_shared<VectorResource>();
    icon->HorizontalAlignment(HorizontalAlignment::Left);
    icon->VerticalAlignment(VerticalAlignment::Top);
    // The brush comes before the name, so the icon is made with its colour already known. Without
    // a brush the property is left untouched, which the recolouring test needs for its plain icon.
    if (brush) icon->FillBrush(brush);
    icon->ResourceName(std::move(name));
    return icon;
  }

  template <class T>
  static std::shared_ptr<T> Part(const UIElement& icon, const std::string& name) {
    // Needs the type and the name to match. If nothing does, the test is marked as failed but goes
    // on with a null pointer.
    for (const auto& element : VisualTreeHelper::GetDescendants(icon))
      if (auto named = std::dynamic_pointer_cast<T>(element); named && named->Name() == name) return named;
    ADD_FAILURE() << "no part " << name;
    return nullptr;
  }

  // The icon shown alone, drawn four times its size.
  std::shared_ptr<Platform::Graphics::Bitmap> Picture(const std::shared_ptr<VectorResource>& icon) {
    Show(icon);
    // At a scale of 4, the 128 by 128 pixels cover an area of 32 by 32 units.
    auto target = Platform::Graphics::Bitmap::Create({128, 128});
    renderer_.Draw(*icon, target, 4);
    return target;
  }

  std::shared_ptr<Lumiva::Testing::FakeLogService> log;

 private:
  Platform::Runtime::GlobalSlots::Saved saved_;
  Lumiva::Testing::AppFolders folders_;
  Lumiva::Testing::TempDirectory package_;
  ElementRenderer renderer_;
};

TEST_F(VectorResourceTest, TheBrushFillsTheTopLevelPathsAndRectanglesWhileNestedGroupsKeepTheirColours) {
  UseFixtureIcons();
  auto brush = std::make_shared<SolidColorBrush>(kMagenta);
  auto icon = Icon("Mixed", brush);
  ASSERT_TRUE(icon->Content().Is<std::shared_ptr<Canvas>>());
  // Fill is compared by pointer: the shapes share the given brush object itself and do not get one
  // of equal colour.
  EXPECT_EQ(Part<Rectangle>(*icon, "Bar")->Fill(), brush);
  EXPECT_EQ(Part<Path>(*icon, "Triangle")->Fill(), brush);
  EXPECT_NE(Part<Shape>(*icon, "Sun")->Fill(), brush);
  EXPECT_NE(Part<Path>(*icon, "Inner")->Fill(), brush);
  EXPECT_TRUE(MatchesGolden(*Picture(icon), "vector_icon_filled"));

  // An icon that is one shape is filled itself.
  auto dot = Icon("Dot", brush);
  // The content here is the Path itself, with no Canvas around it, so there are no children to go
  // through.
  ASSERT_TRUE(dot->Content().Is<std::shared_ptr<Path>>());
  EXPECT_EQ(dot->Content().As<std::shared_ptr<Path>>()->Fill(), brush);
  // Icons that are found and made write nothing to the log.
  EXPECT_TRUE(log->records.empty());
}

TEST_F(VectorResourceTest, ABrushSetAfterTheNameRecoloursTheIcon) {
  UseFixtureIcons();
  auto icon = Icon("Mixed");
  // Drawn before any brush is set, which shows the colours that the dictionary gives.
  EXPECT_TRUE(MatchesGolden(*Picture(icon), "vector_icon_plain"));
  icon->FillBrush(std::make_shared<SolidColorBrush>(kMagenta));
  auto recoloured = Picture(icon);
  EXPECT_TRUE(MatchesGolden(*recoloured, "vector_icon_filled"));
  // Byte for byte the same as an icon that had the brush from the start, so the order of name and
  // brush makes no difference.
  EXPECT_TRUE(SameBytes(*recoloured, *Picture(Icon("Mixed", std::make_shared<SolidColorBrush>(kMagenta)))));

  // Taking the brush away changes nothing.
  icon->FillBrush(nullptr);
  EXPECT_TRUE(SameBytes(*Picture(icon), *recoloured));

  // Content put in by someone else is not recoloured: the icon is made again.
  icon->Content(Value(std::make_shared<Border>()));
  // The Border has replaced the shapes, so there is nothing left to recolour. The icon is built
  // again from its current name, "Mixed".
  icon->FillBrush(std::make_shared<SolidColorBrush>(kMagenta));
  EXPECT_TRUE(SameBytes(*Picture(icon), *recoloured));
}

TEST_F(VectorResourceTest, AnUnknownKeyOrAnEntryThatIsNoTemplateIsLoggedOnceAndTheIconStays) {
  UseFixtureIcons();
  auto icon = Icon("Mixed");
  const auto shown = icon->Content();
  // Without this, the later comparisons would also hold for an icon that never had any content.
  ASSERT_FALSE(shown.IsEmpty());

  icon->ResourceName("Missing");
  ASSERT_EQ(log->records.size(), 1u);
  // The entry has to contain the key, while the rest of its wording is left open.
  EXPECT_NE(log->records[0].find("Missing"), std::string::npos) << log->records[0];
  // A failed look-up keeps the content made for the earlier name.
  EXPECT_EQ(icon->Content(), shown);

  icon->ResourceName("NotATemplate");
  ASSERT_EQ(log->records.size(), 2u);
  EXPECT_NE(log->records[1].find("NotATemplate"), std::string::npos) << log->records[1];
  EXPECT_EQ(icon->Content(), shown);

  // A name that is none, empty or one blank does nothing at all.
  for (std::optional<std::string> nothing :
       {std::optional<std::string>(" "), std::optional<std::string>(""), std::optional<std::string>()}) {
    icon->ResourceName(nothing);
    EXPECT_EQ(icon->Content(), shown);
  }
  // Still the two entries from "Missing" and "NotATemplate".
  EXPECT_EQ(log->records.size(), 2u);

  // A brush for an icon whose name is of no use makes nothing.
  icon->FillBrush(std::make_shared<SolidColorBrush>(kMagenta));
  EXPECT_EQ(icon->Content(), shown);
  EXPECT_EQ(log->records.size(), 2u);
}

TEST_F(VectorResourceTest, APressOnTheIconReachesTheButtonBelowIt) {
  UseFixtureIcons();
  auto button = std::make_shared<Button>();
  button->Width(60);
  button->Height(60);
  button->Background(std::make_shared<SolidColorBrush>(Color::FromArgb(255, 128, 128, 128)));
  int clicks = 0;
  button->Click.add([&](const auto&, auto&) { ++clicks; });
  auto icon = Icon("Mixed");
  auto grid = std::make_shared<Grid>();
  grid->HorizontalAlignment(HorizontalAlignment::Left);
  grid->VerticalAlignment(VerticalAlignment::Top);
  grid->Children().Append(button);
  // Appended after the button into the same cell of the grid, so the icon lies on top of it.
  grid->Children().Append(icon);
  Show(grid);
  // On the icon's triangle, which lies over the button.
  const Rect bounds = Bounds(*icon);
  // Measured from the icon's own corner, so the point stays on the shape wherever the grid is
  // placed.
  const Point onShape{bounds.X + 14, bounds.Y + 24};

  Tap(onShape);
  // The icon is on top, yet the button gets the click, because a new icon is not hit-testable.
  EXPECT_EQ(clicks, 1);

  // Made hit-testable, as the info button's template makes it, the icon keeps the press.
  icon->IsHitTestVisible(true);
  Tap(onShape);
  // The count stays at 1: the second tap ended at the icon.
  EXPECT_EQ(clicks, 1);
}

TEST_F(VectorResourceTest, TwoHundredIconsReadTheDictionaryOnce) {
  UseFixtureIcons();
  // Making the first icon reads the dictionary; the file is overwritten after that.
  std::vector<std::shared_ptr<VectorResource>> icons{Icon("Dot")};
  const auto dictionary = VectorResource::ResourceDictionary();
  // Were the file read again, the icons would find only "Other".
  std::ofstream(DictionaryFile(), std::ios::trunc)
      << R"(<ResourceDictionary xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"
                    xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml">
  <DataTemplate x:Key="Other"><Rectangle Width="4" Height="4"/></DataTemplate>
</ResourceDictionary>)";
  // Starts at 1 because one icon exists already, which makes 200 in all.
  for (int i = 1; i < 200; ++i) icons.push_back(Icon("Dot"));
  // "Dot" is gone from the file by now, so a Path as content shows that the kept dictionary was
  // used.
  for (const auto& icon : icons) EXPECT_TRUE(icon->Content().Is<std::shared_ptr<Path>>());
  // The same object as before the file changed, compared by pointer.
  EXPECT_EQ(VectorResource::ResourceDictionary(), dictionary);
  EXPECT_FALSE(dictionary->HasKey("Other"));
  EXPECT_TRUE(log->records.empty());
}

TEST_F(VectorResourceTest, AMissingDictionaryIsLoggedOnceAndNeverFails) {
  // An empty folder takes the place of the package here, so there is no dictionary file to find.
  Lumiva::Testing::TempDirectory empty;
  Lumiva::Testing::AppFolders folders;
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", empty.Path().string());
  std::vector<std::shared_ptr<VectorResource>> icons;
  // The names alternate, "LockIcon" for even and "Dot" for odd numbers. One log entry for 200
  // icons therefore stands for the missing dictionary and not for each icon or each name.
  for (int i = 0; i < 200; ++i)
    ASSERT_NO_THROW(icons.push_back(Icon(i % 2 ? "Dot" : "LockIcon", std::make_shared<SolidColorBrush>(kMagenta))));
  for (const auto& icon : icons) EXPECT_TRUE(icon->Content().IsEmpty());
  EXPECT_EQ(log->records.size(), 1u);
  // After the failure the dictionary is there but empty, so callers need not expect a null
  // pointer.
  EXPECT_EQ(VectorResource::ResourceDictionary()->Size(), 0u);
}

TEST_F(VectorResourceTest, ThePackagedIconsAreShapesTheBrushFills) {
  // The package the program runs with.
  ASSERT_TRUE(std::getenv("LUMIVA_PACKAGE_DIR"));
  // This test does not call UseFixtureIcons, so the names are looked up in the package that the
  // environment variable points to.
  auto brush = std::make_shared<SolidColorBrush>(kMagenta);
  for (const char* name :
       {"KDiscoverSticker", "PStickerBrush", "PDrawingBrush", "PDottedBrush", "LockIcon", "UnlockIcon",
        "PositionLeftIcon", "PositionRightIcon", "PositionUpIcon", "PositionDownIcon",
        "NEditorTextAlignmentLeftIcon", "NEditorTextAlignmentCenterIcon", "NEditorTextAlignmentRightIcon"}) {
    // Puts the icon's name into each failure message from this round of the loop.
    SCOPED_TRACE(name);
    auto icon = Icon(name, brush);
    auto canvas =
        icon->Content().Is<std::shared_ptr<Canvas>>() ? icon->Content().As<std::shared_ptr<Canvas>>() : nullptr;
    // Leaves the test when the content is no Canvas, since the loop below reads its children.
    ASSERT_TRUE(canvas);
    // Counts the direct children that hold this very brush. At least one is needed, or setting a
    // brush would have no visible effect on the icon.
    int filled = 0;
    for (const auto& child : canvas->Children())
      if (auto shape = std::dynamic_pointer_cast<Shape>(child); shape && shape->Fill() == brush) ++filled;
    EXPECT_GT(filled, 0);
  }
  EXPECT_TRUE(log->records.empty());
}

}  // namespace
