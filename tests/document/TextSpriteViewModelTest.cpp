/*
 * Checks a text sprite from its creation by the factory to its painted pixels, with fonts and
 * patterns coming from a package folder and a local server. Text builds a resource, Create runs
 * the asynchronous set-up on it, and the tests then compare the sprite's properties, the text
 * brush record given to the engine and the layer that paints it. A style change leaves a brush
 * waiting on the layer until the next Draw, so a test that counts what a change queued draws first
 * to empty the list. Where two requests compete, a gate holds one reply back to fix which finishes
 * last.
 */
#include "editor/document/TextSpriteViewModel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SpriteKindTest.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/FontFileName.h"
#include "engine/brushes/TextBrushInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"
#include "platform/text/FontCollection.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "tests/support/TempDirectory.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Graphics::Color;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::UI::ManipulationModes;
namespace fs = std::filesystem;

namespace {

constexpr const char* RegularUrl = "/fonts/LiberationSans-Regular.ttf";
constexpr const char* BoldUrl = "/fonts/LiberationSans-Bold.ttf";
// Ordered comparisons with NaN are false, so a plain range check can let it through. The table of
// font sizes uses it to show that set-up falls back to 30.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Asks the system's font collection for the face. No match gives an empty path, and a match may be
// a substitute from another family, so SetUp compares the file name before it uses the result.
fs::path LiberationSans(Platform::Text::FontWeight weight) {
  const auto face = Platform::Text::FontCollection::System()->MatchFace(
      "Liberation Sans", weight, Platform::Text::FontStyle::Normal, Platform::Text::FontStretch::Normal);
  return face ? face->FilePath() : fs::path();
}

std::shared_ptr<Platform::UI::SolidColorBrush> BrushOf(Color color) {
  return std::make_shared<Platform::UI::SolidColorBrush>(color);
}

// Alignment and font choices both reach the sprite as the key of a setting item, so the key is all
// that is filled in here.
std::shared_ptr<SettingItemHelper> ItemOf(std::string key) {
  return std::make_shared<SettingItemHelper>(std::nullopt, std::move(key));
}

// Replacing a file by a new one changes its inode number even when name and bytes stay equal, so
// two equal numbers show that the installed file was not swapped for a fresh copy.
ino_t InodeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

// A folder that was never created counts as empty, because the directory iterator would throw on
// it. The names are sorted since the iterator gives them in no set order.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

// Liberation Sans in a package folder of the test's own, as the default font and by name, and
// both faces served on 127.0.0.1.
class TextSpriteTest : public SpriteKindTest {
 protected:
  void SetUp() override {
    SpriteKindTest::SetUp();
    TextSpriteViewModel::RegisterKind();
    regular = LiberationSans(Platform::Text::FontWeight::Normal);
    bold = LiberationSans(Platform::Text::FontWeight::Bold);
    // A failed ASSERT leaves SetUp at once, before an empty or substituted path can be copied and
    // served. The exact file name matters as well: later tests compare paths and metrics that hold
    // for this face alone.
    ASSERT_EQ(regular.filename(), "LiberationSans-Regular.ttf") << "install fonts-liberation2";
    ASSERT_EQ(bold.filename(), "LiberationSans-Bold.ttf");
    // The regular face is stored twice: the default font resolves to localttf/font_1.ttf, while
    // tests that pick a face by name use the second copy. Their different paths tell which one was
    // chosen, although the bytes are the same.
    for (const char* place : {"Assets/Fonts/localttf/font_1.ttf", "Assets/Fonts/LiberationSans-Regular.ttf"}) {
      fs::create_directories((package.Path() / place).parent_path());
      fs::copy_file(regular, package.Path() / place);
    }
    fs::copy_file(bold, package.Path() / "Assets/Fonts/LiberationSans-Bold.ttf");
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
    Serve(RegularUrl, Lumiva::Testing::ReadBytes(regular));
    Serve(BoldUrl, Lumiva::Testing::ReadBytes(bold));
  }
  void TearDown() override {
    // The language override and the registered kind outlive a single sprite, so both are undone
    // here, before the base class takes down its own part. A German override left behind would
    // reach the tests that run next.
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    SpriteFactory::Unregister("TextSpriteViewModel");
    SpriteKindTest::TearDown();
  }

  // Builds the resource as the factory receives it. An absent text and an empty one stay distinct,
  // since set-up has to handle both, and a null bag means that there are no initial settings to
  // apply.
  static std::shared_ptr<ResourceContext> Text(std::optional<std::string> text, std::string font = "",
                                               std::shared_ptr<ResourceSettings> bag = nullptr,
                                               float fontSize = 30) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Text;
    resource->Text = std::move(text);
    resource->FontPath = std::move(font);
    resource->FontName = "Liberation Sans";
    resource->FontSize = fontSize;
    resource->LayerItemTitle = "layer_text";
    resource->ResourceInitialSettings = std::move(bag);
    return resource;
  }
  // Runs the dispatcher until set-up has finished. A failure in set-up is thrown from here, which
  // the tests of refused fonts rely on, and the result is null if the factory made a sprite of
  // another kind.
  std::shared_ptr<TextSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource) {
    return std::dynamic_pointer_cast<TextSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  fs::path Fonts() const { return folders.Local() / FontFileName::Folder; }
  // The file name is derived from the family and the address together, so two faces of one family,
  // fetched from two addresses, do not overwrite each other.
  fs::path Installed(const std::string& path) const {
    return Fonts() / FontFileName::For("Liberation Sans", Url(path));
  }

  Lumiva::Testing::TempDirectory package;
  fs::path regular, bold;
};

}  // namespace

TEST_F(TextSpriteTest, ATextSpriteStartsCentredWithItsMinimumSizesAndTheFactorysFlags) {
  // Built directly, without a resource, so these are the values of the constructor alone. Set-up
  // later replaces the smallest text size of 100 by half the canvas width, as the placed sprite
  // below shows.
  auto fresh = std::make_shared<TextSpriteViewModel>(ToolType::AddText, common, service);
  EXPECT_EQ(fresh->Alignment(), 2);
  EXPECT_FLOAT_EQ(fresh->MinSpriteSize(), 50);
  EXPECT_FLOAT_EQ(fresh->MinTextSize(), 100);

  auto text = std::dynamic_pointer_cast<TextSpriteViewModel>(
      SpriteFactory::SelectCreationSprite(ResourceItemType::Text, common, service, std::nullopt));
  ASSERT_TRUE(text);
  EXPECT_FLOAT_EQ(text->Width(), 0);
  EXPECT_TRUE(text->CanAlignBtn());
  EXPECT_FALSE(text->CanSkewBtn());
  // 0x33 is 51, the same set of flags that is expected again after Activate at the end.
  EXPECT_EQ(static_cast<std::uint32_t>(text->ManipulationMode()), 0x33U);

  auto placed = Create(Text("Hello"));
  EXPECT_FLOAT_EQ(placed->MinTextSize(), Width / 2);
  EXPECT_EQ(placed->FontPath(), TextSpriteViewModel::DefaultFont);
  EXPECT_EQ(placed->FontName(), "Liberation Sans");
  ASSERT_TRUE(placed->TextBrushInfo());
  // The box hugs the laid-out text, and the layer's texture the box.
  EXPECT_FLOAT_EQ(placed->Width(), placed->TextBrushInfo()->GetTextLength());
  EXPECT_FLOAT_EQ(placed->Height(), placed->TextBrushInfo()->GetTextHeight());
  // A texture has whole pixels, so the fraction of the box is cut off rather than rounded: a box
  // 75.8 wide would get a texture of 75.
  EXPECT_EQ(placed->DxLayer()->TexturePixelWidth(), std::trunc(placed->Width()));
  EXPECT_EQ(placed->DxLayer()->GetTexture(), placed->TextureImage()->InnerUImage());
  EXPECT_TRUE(placed->IsSpriteDimensionLocked());
  EXPECT_EQ(placed->LayerItemModel()->LayerTitleKey(), "layer_text");
  EXPECT_EQ(placed->LayerItemModel()->BannerType(), LayerModelType::BannerWB);
  EXPECT_EQ(placed->DxLayer()->Brushes().size(), 1u);

  // Deactivation clears the manipulation flags, so Activate must put back the full set. It also
  // allows skewing, which the factory's sprite started without.
  placed->Deactivate();
  EXPECT_EQ(placed->ManipulationMode(), ManipulationModes::None);
  EXPECT_FALSE(placed->CanExpandBtn());
  placed->Activate();
  EXPECT_TRUE(placed->MiddleManipulation());
  EXPECT_TRUE(placed->CanSkewBtn());
  EXPECT_EQ(placed->Mode(), Modes::ObjectMode);
  EXPECT_EQ(static_cast<std::uint32_t>(placed->ManipulationMode()), 51U);
}

TEST_F(TextSpriteTest, TheTextAndItsSizeAtSetUp) {
  struct Case {
    std::optional<std::string> text;
    float fontSize;
    std::string shown;
    float startSize;
  };
  // Empty and absent texts get the placeholder, but a text of blanks does not: it is trimmed to
  // nothing after that choice is made. A size of 250 is cut to 200, while NaN and 0 are no usable
  // sizes and give 30.
  const std::vector<Case> cases = {
      {"", 30, "Type here", 30},  {std::nullopt, 30, "Type here", 30}, {"   ", 30, "", 30},
      {"  Hi  ", 250, "Hi", 200}, {"Hi", NaN, "Hi", 30},               {"Hi", 0, "Hi", 30},
      {"Hi", 48, "Hi", 48},
  };
  for (const auto& c : cases) {
    auto text = Create(Text(c.text, "", nullptr, c.fontSize));
    EXPECT_EQ(text->ShownText(), c.shown) << c.text.value_or("(none)");
    EXPECT_FLOAT_EQ(text->FontSize(), c.startSize) << c.fontSize;
    text->Dispose();
  }
  // Only the set-up shows the placeholder.
  auto text = Create(Text("Hi"));
  text->InputText("");
  EXPECT_EQ(text->ShownText(), "");
  EXPECT_EQ(text->LayerItemModel()->LayerTitleKey(), "");
}

// At a swap chain scale of 2 the record works in half the sprite's lengths. The font size of 40
// goes in as 20, and the record's text height is doubled on its way back to the sprite. The base
// line is not converted back, so sprite and record report the same number, about 18.1.
TEST_F(TextSpriteTest, LengthsReachTheRecordInLayerPixels) {
  CanvasValues::SwapChainScaleStatic(2.0F);
  auto text = Create(Text("Scaled"));
  text->FontSize(40);
  // Liberation Sans: 1854 of 2048 units above the base line, at 40 ÷ 2 pixels.
  EXPECT_FLOAT_EQ(text->TextBrushInfo()->GetBaseLine(), 1854.0F * 20 / 2048);
  EXPECT_FLOAT_EQ(text->BaseLine(), text->TextBrushInfo()->GetBaseLine());
  EXPECT_FLOAT_EQ(text->Height(), text->TextBrushInfo()->GetTextHeight() * 2);
}

TEST_F(TextSpriteTest, AReFitKeepsTheTopEdgeAlongTheBoxsOwnAxis) {
  auto text = Create(Text("Grow"));
  auto& layer = *text->DxLayer();
  const float height = text->Height();
  text->Height(height - 40);
  // Read after the height was changed, so that the differences below measure the move made by
  // SetLayerSize alone.
  float x = layer.TranslationX(), y = layer.TranslationY();
  text->SetLayerSize();
  EXPECT_FLOAT_EQ(text->Height(), height);
  // The layer is placed by its centre. Growing by 40 would push the top edge up by 20, so the
  // centre has to go down by 20 to hold that edge still.
  EXPECT_FLOAT_EQ(layer.TranslationY() - y, 20);
  EXPECT_FLOAT_EQ(layer.TranslationX(), x);

  // Turned by 90 degrees, the box's own downward direction (0, 1) becomes (-1, 0) on the canvas.
  // The same correction of 20 therefore shows up as -20 in x and, apart from the rounding of the
  // cosine, as nothing in y.
  text->Rotation(90);
  text->Height(height - 40);
  x = layer.TranslationX();
  y = layer.TranslationY();
  text->SetLayerSize();
  EXPECT_NEAR(layer.TranslationY(), y, 1e-4);
  EXPECT_FLOAT_EQ(layer.TranslationX() - x, -20);
}

TEST_F(TextSpriteTest, AlignmentKeysAndTheOverlaysAlignment) {
  auto text = Create(Text("Aligned"));
  struct Case {
    std::string key;
    std::int32_t alignment;
    std::int32_t overlay;
  };
  // Keys are matched with their case, and a key that is not known counts as right: "Justify" and
  // "LEFT" both give 1. The overlay numbers the same three choices one step on, so 0, 1 and 2
  // become 1, 2 and 0.
  const std::vector<Case> cases = {
      {"TextAlignmentLeft", 0, 1}, {"left", 0, 1},   {"TextAlignmentRight", 1, 2}, {"right", 1, 2},
      {"Justify", 1, 2},           {"LEFT", 1, 2},   {"TextAlignmentCenter", 2, 0}, {"center", 2, 0},
  };
  for (const auto& c : cases) {
    // Empties the list, so the one brush counted below comes from this key. "left" follows
    // "TextAlignmentLeft" and changes no value, yet it must repaint too.
    service->Draw();
    text->TextAlignment(ItemOf(c.key));
    EXPECT_EQ(text->Alignment(), c.alignment) << c.key;
    EXPECT_EQ(text->GetAlignment(), c.overlay) << c.key;
    EXPECT_EQ(text->DxLayer()->Brushes().size(), 1u) << c.key << " repaints";
  }
  // The engine's alignment by number is not stored.
  text->SetTextAlignment(3);
  // 2 and 0 are what the last key of the table, "center", left behind.
  EXPECT_EQ(text->Alignment(), 2);
  EXPECT_EQ(text->GetAlignment(), 0);
}

TEST_F(TextSpriteTest, ColoursReachTheRecordAsRedGreenAndBlueAlone) {
  auto text = Create(Text("Stroke", "", Bag({{ResourceSettings::Opacity, 100.0F}})));
  // The alpha of 128 is dropped on the way to the record, whose outline colour stays opaque. How
  // strongly something is painted is held apart from its colour, as a percentage from 0 to 100.
  text->StrokeColorBrush(BrushOf(Color::FromArgb(128, 255, 0, 0)));
  const auto& outline =
      static_cast<const Platform::Graphics::SolidColorBrush&>(*text->TextBrushInfo()->OutlineBrush());
  EXPECT_EQ(outline.Color().r, 1.0F);
  EXPECT_EQ(outline.Color().g, 0.0F);
  EXPECT_EQ(outline.Color().b, 0.0F);
  EXPECT_EQ(outline.Color().a, 1.0F);
  text->BackgroundColorBrush(BrushOf(Color::FromArgb(255, 0, 0, 255)));
  EXPECT_FLOAT_EQ(text->BackgroundOpacity(), 100);
  text->SetTransparentBackground();
  EXPECT_FLOAT_EQ(text->BackgroundOpacity(), 0);
  text->SetTransparentForeground();
  EXPECT_FLOAT_EQ(text->Opacity(), 0);
  // A foreground opacity of 0 must not reach the layer's alpha, which would fade the outline and
  // the background together with the letters.
  EXPECT_FLOAT_EQ(text->DxLayer()->Alpha(), 1);
}

// A font key is an address, a '#' and a family name. Without the '#' the choice is passed over in
// silence: no indicator, no log entry, and both the path and the record keep the default font.
TEST_F(TextSpriteTest, AFontKeyWithoutAHashChangesNothing) {
  auto text = Create(Text("Font"));
  const auto path = text->FontPath();
  const auto logged = Logged();
  EXPECT_NO_THROW(text->Font(ItemOf("ms-appx:///Assets/Fonts/LiberationSans-Bold.ttf")));
  // Font gives no task to wait for, so the dispatcher is run dry; work that was started by mistake
  // would have shown its effect by then.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(text->FontPath(), path);
  EXPECT_EQ(text->TextBrushInfo()->Font(), (package.Path() / "Assets/Fonts/localttf/font_1.ttf").string());
  EXPECT_EQ(indicator->TimesShown(), 0);
  EXPECT_EQ(Logged(), logged);
}

TEST_F(TextSpriteTest, InitialValuesAreReadInTheInvariantCultureWhateverTheUsers) {
  Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  // German writes a decimal comma, so reading "1.5" by the user's culture would go wrong. This
  // sprite without settings supplies the laid-out size that the cases below multiply or fall back
  // to.
  const auto plain = Create(Text("Values"));
  const float width = plain->Width(), height = plain->Height();
  struct Case {
    std::string key;
    Platform::Runtime::Value value;
    bool logged;
    std::function<void(const TextSpriteViewModel&)> check;
  };
  // A scale needs two numbers, finite and above zero, with a point for decimals; otherwise the
  // scale stays 1 and one entry is logged. "2,5 1" fails on its comma. A width of 0 is accepted
  // without a log entry and leaves the laid-out width, and a thickness of 30 is stored as 3.
  const std::vector<Case> cases = {
      {ResourceSettings::Scale, std::string("2 1.5"), false,
       [&](const auto& t) {
         EXPECT_FLOAT_EQ(t.ScaleX(), 2);
         EXPECT_FLOAT_EQ(t.ScaleY(), 1.5F);
         EXPECT_FLOAT_EQ(t.Width(), 2 * width);
       }},
      {ResourceSettings::Scale, std::string("2"), true, [](const auto& t) { EXPECT_FLOAT_EQ(t.ScaleX(), 1); }},
      {ResourceSettings::Scale, std::string("x y"), true, [](const auto& t) { EXPECT_FLOAT_EQ(t.ScaleX(), 1); }},
      {ResourceSettings::Scale, std::string("2,5 1"), true, [](const auto& t) { EXPECT_FLOAT_EQ(t.ScaleX(), 1); }},
      {ResourceSettings::Scale, std::string("0 1"), true, [](const auto& t) { EXPECT_FLOAT_EQ(t.ScaleX(), 1); }},
      {ResourceSettings::TemplateScale, std::string("2 1"), false,
       [&](const auto& t) { EXPECT_FLOAT_EQ(t.Width(), 2 * width); }},
      {ResourceSettings::TemplateScale, std::string("nan 1"), true,
       [&](const auto& t) { EXPECT_FLOAT_EQ(t.Width(), width); }},
      {ResourceSettings::Position, std::string("100.5 50"), false,
       [](const auto& t) {
         // A position is counted from the canvas's corner, whereas CanvasLeft and CanvasTop give
         // the offset of the sprite's centre from the canvas's centre. Half the canvas is
         // therefore taken off.
         EXPECT_DOUBLE_EQ(t.CanvasLeft(), 100.5 - Width / 2);
         EXPECT_DOUBLE_EQ(t.CanvasTop(), 50 - Height / 2);
       }},
      {ResourceSettings::PositionAndSize, std::string("30\t40  9 9"), false,
       [&](const auto& t) {
         // Here the first two numbers name the box's top left corner, so half the laid-out box is
         // added to reach its centre. A tab or a run of spaces separates numbers as well as a
         // single space does.
         EXPECT_DOUBLE_EQ(t.CanvasLeft(), 30 - Width / 2 + width / 2);
         EXPECT_DOUBLE_EQ(t.CanvasTop(), 40 - Height / 2 + height / 2);
       }},
      {ResourceSettings::ShadowOffset, std::string("1.5 -2"), false,
       [](const auto& t) {
         // Shadow offsets are stored tenfold: 1.5 becomes 15 and -2 becomes -20. One number alone
         // is refused as a whole, which leaves the offset at 0.
         EXPECT_FLOAT_EQ(t.CoordinateX(), 15);
         EXPECT_FLOAT_EQ(t.CoordinateY(), -20);
       }},
      {ResourceSettings::ShadowOffset, std::string("1.5"), true, [](const auto& t) { EXPECT_FLOAT_EQ(t.CoordinateX(), 0); }},
      {ResourceSettings::Width, 0.0F, false, [&](const auto& t) { EXPECT_FLOAT_EQ(t.Width(), width); }},
      {ResourceSettings::Width, 120.0F, false, [](const auto& t) { EXPECT_FLOAT_EQ(t.Width(), 120); }},
      {ResourceSettings::Thickness, 30.0F, false, [](const auto& t) { EXPECT_FLOAT_EQ(t.Thickness(), 3); }},
      {ResourceSettings::Opacity, 40.0F, false,
       [](const auto& t) {
         EXPECT_FLOAT_EQ(t.Opacity(), 40);
         EXPECT_FLOAT_EQ(t.DxLayer()->Alpha(), 1);
       }},
      {ResourceSettings::FillOpacity, 20, false, [](const auto& t) { EXPECT_FLOAT_EQ(t.BackgroundOpacity(), 20); }},
      {ResourceSettings::LetterSpacing, std::string("2.5"), false,
       [](const auto& t) { EXPECT_FLOAT_EQ(t.CharSpacing(), 2.5F); }},
      {ResourceSettings::TextAlignment, std::string("left"), false, [](const auto& t) { EXPECT_EQ(t.Alignment(), 0); }},
      {ResourceSettings::ShadowColor, std::string("#336699"), false,
       [](const auto& t) { EXPECT_EQ(t.DxLayer()->ShadowColor(), Color::FromArgb(255, 0x33, 0x66, 0x99)); }},
  };
  for (const auto& c : cases) {
    const auto logged = Logged();
    auto text = Create(Text("Values", "", Bag({{c.key, c.value}})));
    c.check(*text);
    EXPECT_EQ(Logged(), logged + (c.logged ? 1 : 0)) << c.key;
    text->Dispose();
  }
}

TEST_F(TextSpriteTest, TheWidthDragStopsAtTheSmallestWidth) {
  auto text = Create(Text("A rather long line of text"));
  text->CanvasLeft(10);
  const float width = text->Width();
  const float oneLine = text->Height();
  text->OnAlignment(-10);
  // A drag of d takes 2d off the width and moves the centre by d: -10 widens the box by 20 and
  // moves the centre from 10 to 0. The right edge therefore stays where it was and only the left
  // one moves.
  EXPECT_FLOAT_EQ(text->Width(), width + 20);
  EXPECT_DOUBLE_EQ(text->CanvasLeft(), 0);
  text->OnAlignment(10000);
  // 10000 would make the width negative. It stops at 50, the smallest sprite size, and the centre
  // must not follow the part of the drag that was cut off.
  EXPECT_FLOAT_EQ(text->Width(), 50);
  EXPECT_DOUBLE_EQ(text->CanvasLeft(), 0);  // at the smallest width the box stays where it was
  // The narrow box wraps the text: it grows downward.
  EXPECT_GT(text->Height(), oneLine);
  EXPECT_FLOAT_EQ(text->Height(), text->TextBrushInfo()->GetTextHeight());
}

// Laying out and painting the text once for each of ten changes would be wasted work, as only the
// last state reaches the screen. Changes made between two frames therefore leave a single brush
// waiting, and Draw consumes it.
TEST_F(TextSpriteTest, StyleChangesBeforeAFrameShareOneTextBrush) {
  auto text = Create(Text("Ten changes"));
  service->Draw();
  ASSERT_TRUE(text->DxLayer()->Brushes().empty());
  text->FontSize(40);
  text->Thickness(2);
  text->CharSpacing(1);
  text->LineSpacing(3);
  text->StrokeColorBrush(BrushOf(Color::FromArgb(255, 0, 0, 255)));
  text->BackgroundOpacity(30);
  text->SetBold();
  text->SetItalic();
  text->InputText("Ten changes later");
  text->TextAlignment(ItemOf("right"));
  EXPECT_EQ(text->DxLayer()->Brushes().size(), 1u);
  EXPECT_TRUE(text->IsBold());
  EXPECT_TRUE(text->IsItalic());
  service->Draw();
  EXPECT_TRUE(text->DxLayer()->Brushes().empty());
}

TEST_F(TextSpriteTest, AfterDisposalStylingDoesNothing) {
  auto text = Create(Text("Gone"));
  // Without this frame the brush from set-up would still be waiting, and the empty list expected
  // at the end could not show that the later calls queued nothing.
  service->Draw();
  const auto count = service->GetDXLayersCount();
  text->Dispose();
  EXPECT_EQ(service->GetDXLayersCount(), count - 1);
  EXPECT_FALSE(text->TextBrushInfo());
  EXPECT_FALSE(text->StrokeColorBrush());
  // Callers may still hold the sprite after its disposal, when its record is already null. Each of
  // these calls has to return without touching the record, and the task of SetFont has to complete
  // rather than stay pending.
  EXPECT_NO_THROW({
    text->FontSize(50);
    text->InputText("still here");
    text->SetBold();
    text->OnAlignment(5);
    text->ColorBrush(BrushOf(Color::FromArgb(255, 1, 2, 3)));
    text->TextAlignment(ItemOf("left"));
    Await(text->SetFont(ItemOf("ms-appx:///Assets/Fonts/LiberationSans-Bold.ttf#Liberation Sans")));
  });
  EXPECT_TRUE(text->DxLayer()->Brushes().empty());
  EXPECT_FALSE(text->IsBold());
}

TEST_F(TextSpriteTest, APackagedFontIsLoadedUnderTheIndicatorAndTheLatestChoiceWins) {
  auto text = Create(Text("Faces"));
  Await(text->SetFont(ItemOf("ms-appx:///Assets/Fonts/LiberationSans-Bold.ttf#Bold Face")));
  EXPECT_EQ(text->FontPath(), "ms-appx:///Assets/Fonts/LiberationSans-Bold.ttf");
  EXPECT_EQ(text->TextBrushInfo()->Font(), (package.Path() / "Assets/Fonts/LiberationSans-Bold.ttf").string());
  EXPECT_EQ(text->FontName(), "Liberation Sans");  // the file's own family
  // Set-up resolves its font without showing the indicator, so the one showing belongs to SetFont.
  EXPECT_EQ(indicator->TimesShown(), 1);
  EXPECT_FALSE(indicator->IsShown());

  // A slow download overtaken by a packaged face never shows.
  auto& reply = NewGate();
  Serve("/fonts/slow.ttf", Lumiva::Testing::ReadBytes(regular), &reply);
  // The download is asked for first but its reply is held until the packaged face is in place. It
  // thus finishes last and must still lose, because the order of the choices decides and not the
  // order of arrival.
  auto slow = text->SetFont(ItemOf(Url("/fonts/slow.ttf") + "#Liberation Sans"));
  auto packaged = text->SetFont(ItemOf("ms-appx:///Assets/Fonts/LiberationSans-Regular.ttf#Liberation Sans"));
  Await(packaged);
  reply.Open();
  Await(slow);
  EXPECT_EQ(text->TextBrushInfo()->Font(), (package.Path() / "Assets/Fonts/LiberationSans-Regular.ttf").string());
  EXPECT_EQ(text->FontPath(), "ms-appx:///Assets/Fonts/LiberationSans-Regular.ttf");

  // A font that cannot be had leaves the text's font and is logged.
  for (const std::string& key : {std::string("ms-appx:///Assets/Fonts/None.ttf#X"), std::string("/usr/share/x.ttf#X"),
                                std::string("ms-appdata:///local/Other/x.ttf#X")}) {
    // Counted afresh for each key, so that each failure has to add exactly one entry of its own.
    const auto logged = Logged();
    Await(text->SetFont(ItemOf(key)));
    EXPECT_EQ(text->FontPath(), "ms-appx:///Assets/Fonts/LiberationSans-Regular.ttf") << key;
    EXPECT_EQ(Logged(), logged + 1) << key;
    EXPECT_FALSE(indicator->IsShown());
  }
}

TEST_F(TextSpriteTest, ADownloadedFontIsInstalledOnceUnderItsOwnName) {
  auto text = Create(Text("Web", Url(RegularUrl)));
  const auto installed = Installed(RegularUrl);
  EXPECT_EQ(text->FontPath(), installed.string());
  EXPECT_EQ(text->TextBrushInfo()->Font(), installed.string());
  EXPECT_EQ(text->FontName(), "Liberation Sans");
  const auto inode = InodeOf(installed);

  // Picked again: the installed file is used as it is.
  Await(text->SetFont(ItemOf(Url(RegularUrl) + "#Liberation Sans")));
  EXPECT_EQ(InodeOf(installed), inode);
  // One request covers both the set-up and the second pick, so the second pick was answered from
  // the installed file without asking the server.
  EXPECT_EQ(server.CountRequests(RegularUrl), 1u);
  // A bold face of the same family gets its own file.
  EXPECT_EQ(Await(text->GetFontPath(Url(BoldUrl))), Installed(BoldUrl).string());
  EXPECT_EQ(NamesIn(Fonts()).size(), 2u);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(Installed(BoldUrl)), Lumiva::Testing::ReadBytes(bold));
}

TEST_F(TextSpriteTest, FontAddressesOfOtherFormsAreRefusedBeforeAnythingIsRead) {
  // The file is really on the server, so a count of 0 requests shows that the address was refused
  // for its form and not because a download failed.
  Serve("/fonts/face.woff", {1, 2, 3});
  auto text = Create(Text("Refusals"));
  for (const std::string& url : {Url("/fonts/face.woff"), std::string("file:///etc/x.ttf"), std::string("ftp://x/y.ttf")})
    EXPECT_THROW(Await(text->GetFontPath(url)), Platform::Runtime::ArgumentException) << url;
  EXPECT_EQ(server.CountRequests("/fonts/face.woff"), 0u);

  // A font that cannot be had fails the set-up and leaves no layer.
  const auto count = service->GetDXLayersCount();
  for (const std::string& font : {std::string("file:///etc/x.ttf"), std::string("/usr/share/fonts/x.ttf"),
                                 std::string("ms-appx:///Assets/Fonts/None.ttf"), Url("/fonts/face.woff"),
                                 Url("/fonts/missing.ttf")}) {
    // The last address has an accepted form and fails only at the server, while the others fail
    // earlier. In each case set-up has to take its layer away again, or the count would rise with
    // every failure.
    EXPECT_ANY_THROW(Create(Text("No font", font))) << font;
    EXPECT_EQ(service->GetDXLayersCount(), count) << font;
  }
  EXPECT_TRUE(NamesIn(Fonts()).empty());
}

TEST_F(TextSpriteTest, AFontCopyStoppedHalfWayLeavesNoFile) {
  auto text = Create(Text("Copy"));
  // The download is in the cache; only the copy into "Fonts" is cut short.
  Await(LumivaPro::Network::IGeneralDownloader::Shared()->GetObjectAsync(Url(RegularUrl), {}));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default a write beyond the size limit ends the process with SIGXFSZ. With the signal
  // ignored the write fails with an error instead, which the copy can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, to 65536 bytes, which is less than the font needs. The hard
  // limit stays, so the process may raise the soft one back afterwards.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto copy = text->GetFontPath(Url(RegularUrl));
  // Runs the copy to its end without asking for the result. The exception stays in the task until
  // limit and signal handling are restored, so it cannot skip those two steps.
  dispatcher->RunUntil(copy);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_THROW(copy.Result(), Platform::Runtime::IOException);
  EXPECT_TRUE(NamesIn(Fonts()).empty());

  // A partial file under the final name would be taken for an installed font. The second try must
  // therefore find nothing there and copy the whole file.
  EXPECT_EQ(Await(text->GetFontPath(Url(RegularUrl))), Installed(RegularUrl).string());
  EXPECT_EQ(Lumiva::Testing::ReadBytes(Installed(RegularUrl)), Lumiva::Testing::ReadBytes(regular));
}

TEST_F(TextSpriteTest, APatternFillsTheLettersAndTheLatestWins) {
  auto& reply = NewGate();
  ServePng("/slow.png", Lumiva::Testing::Filled(4, 4, {255, 0, 0, 255}), &reply);
  ServePng("/fill.png", Lumiva::Testing::Filled(6, 6, {0, 255, 0, 255}));
  auto text = Create(Text("Pattern"));
  auto slow = text->SetPattern(Url("/slow.png"));
  text->PatternUrl(Url("/fill.png"));
  // The PatternUrl setter returns no task, so the record itself is watched until it turns to an
  // image fill. The held picture is 4 pixels wide and this one 6, so the width tells which of them
  // arrived.
  dispatcher->RunUntil([&] { return text->TextBrushInfo()->IsImageFill(); });
  const auto fill = text->TextBrushInfo()->FillImage();
  EXPECT_EQ(fill->PixelWidth(), 6);
  reply.Open();
  Await(slow);
  EXPECT_EQ(text->TextBrushInfo()->FillImage(), fill);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(TextSpriteTest, CentredAndJustifiedOutlinedTextMatchTheirGoldenPictures) {
  // A fixed canvas keeps the pictures comparable pixel by pixel. The sprite is rendered at 120,
  // 80, the middle of 240 by 160.
  service->SetUpEngine(CanvasSize(240, 160));
  for (const auto& [alignment, golden] : {std::pair{2, "text_centred"}, std::pair{3, "text_justified"}}) {
    auto text = Create(Text("Text", "",
                            Bag({{ResourceSettings::Opacity, 100.0F},
                                 {ResourceSettings::Color, std::string("#2050A0")},
                                 {ResourceSettings::StrokeColor, std::string("#F0B020")},
                                 {ResourceSettings::Thickness, 20.0F},
                                 {ResourceSettings::Width, 200.0F}}),
                            22));
    text->InputText("The quick brown fox jumps over the lazy dog by the river");
    // The sprite does not store 3, but the number still has to reach the painted text, as the
    // justified picture shows.
    text->SetTextAlignment(alignment);
    text->RenderSprite({120, 80});
    service->Draw();
    EXPECT_TRUE(MatchesGolden(*panel->FrontBuffer(), golden)) << golden;
    text->Dispose();
  }
}
