/*
 * Checks the frame that lets a text sprite be edited in place. A double tap copies the sprite's
 * text into a rich edit box, hides the drawn layer and switches the sprite's gestures off; typing
 * can raise the sprite's height; clicking out stores the text and turns the gestures back on. The
 * frame reacts to events of both the sprite and the box, so loading it again and releasing the
 * sprite are tested too. The closing test measures rendered text to prove that font paths reach
 * the box as real faces.
 */
#include "editor/workspace/views/TextTransformSpriteView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "CanvasTesting.h"
#include "tests/platform/text/FontFiles.h"
#include "editor/document/TextSpriteViewModel.h"
#include "engine/core/Layer.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/text/RichEditBox.h"
#include "platform/ui/text/TextDocument.h"
#include "platform/ui/text/TextRange.h"
#include "tests/support/TempDirectory.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Workspace::Testing;
using LumivaPro::Views::TextTransformSpriteView;
using Platform::UI::ManipulationModes;
using Platform::UI::RichEditBox;
using Platform::UI::TextGetOptions;
using Platform::UI::TextSetOptions;

namespace fs = std::filesystem;

namespace {

class TextTransformSpriteViewTest : public FrameTest {
 protected:
  std::shared_ptr<TextTransformSpriteView> Overlay(const std::shared_ptr<SpriteViewModelBase>& sprite) {
    return Show(TextTransformSpriteView::Create(), sprite);
  }
  // Raises the event on the grid directly, without going through pointer input, so these tests do
  // not depend on tap timing or hit testing.
  void DoubleTap(TextTransformSpriteView& frame) {
    Platform::UI::DoubleTappedRoutedEventArgs args({10, 10}, Platform::UI::PointerDeviceType::Mouse);
    frame.SpriteGrid()->DoubleTapped(frame.SpriteGrid(), args);
  }
  // Gives a sprite that is already placed and selected, ready to be edited by a double tap.
  std::shared_ptr<TextSpriteViewModel> Text(std::string text = "Hello world") {
    auto sprite = std::dynamic_pointer_cast<TextSpriteViewModel>(AddText(std::move(text)));
    EXPECT_TRUE(sprite);
    sprite->IsPlaced(true);
    sprite->IsEnabled(true);
    return sprite;
  }
  // Asks for plain line feeds, so the expected strings can be written with \n whatever the
  // document uses inside.
  static std::string BoxText(const RichEditBox& box) { return box.Document()->GetText(TextGetOptions::UseLf); }
};

}  // namespace

TEST_F(TextTransformSpriteViewTest, ADoubleTapPutsTheTrimmedTextInTheBoxAndHidesTheLayer) {
  auto text = Text();
  auto frame = Overlay(text);
  auto box = frame->TextBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(frame->AdvancedContentControl()->Content().As<std::shared_ptr<RichEditBox>>(), box);
  EXPECT_EQ(BoxText(*box), "");
  // No text has been typed yet, so the double tap below must take what it shows from the sprite's
  // original text and not from InputText.
  ASSERT_FALSE(text->InputText());

  DoubleTap(*frame);
  EXPECT_EQ(BoxText(*box), "Hello world");
  // The caret goes behind the last character: "Hello world" has 11.
  EXPECT_EQ(box->Document()->Selection()->StartPosition(), 11);
  EXPECT_TRUE(text->EditMode());
  EXPECT_FALSE(text->CanExpandBtn());
  EXPECT_FALSE(text->MiddleManipulation());
  EXPECT_FALSE(text->CanAlignBtn());
  EXPECT_EQ(text->ManipulationMode(), ManipulationModes::None);
  EXPECT_TRUE(text->IsAdvancedContent());
  EXPECT_EQ(box->Visibility(), Platform::UI::Visibility::Visible);
  EXPECT_DOUBLE_EQ(box->Width(), text->Width());
  // The layer is made fully transparent while the box shows the same text, otherwise both would be
  // seen on top of each other.
  EXPECT_FLOAT_EQ(text->DxLayer()->Alpha(), 0);
  EXPECT_EQ(box->FontFamily(), TextTransformSpriteView::FontFamilyFor(text->FontPath(), text->FontName()));
  // The box is not scaled with the layer, so the sprite's scale has to be worked into the font
  // size.
  EXPECT_DOUBLE_EQ(box->FontSize(), text->FontSize() * text->ScaleX());

  // Typed text with white space around it: the box shows it trimmed, the caret goes as far as
  // the untrimmed text reaches (the box's end).
  frame->OnClickOut();
  text->InputText("  typed  ");
  DoubleTap(*frame);
  EXPECT_EQ(BoxText(*box), "typed");
  // The untrimmed text has 9 characters but the box holds only 5, so a caret set at 9 is held at
  // 5.
  EXPECT_EQ(box->Document()->Selection()->StartPosition(), 5);
}

TEST_F(TextTransformSpriteViewTest, TypingGrowsTheHeightAndDeletingKeepsIt) {
  auto text = Text("Hi");
  auto frame = Overlay(text);
  DoubleTap(*frame);
  auto box = frame->TextBox();
  const float before = text->Height();
  box->Document()->SetText(TextSetOptions::None, "one\ntwo\nthree");
  // The height is read only after the dispatcher has run, so that the change of text and the
  // layout it causes are both handled.
  dispatcher->RunUntilIdle();
  const float grown = text->Height();
  EXPECT_GT(grown, before);
  Platform::UI::Rect rect;
  int hit = 0;
  // The text is 3 + 1 + 3 + 1 + 5 = 13 characters long with its two line breaks, so the range 0 to
  // 13 covers all three lines.
  box->Document()->GetRange(0, 13)->GetRect(Platform::UI::PointOptions::Start, rect, hit);
  EXPECT_FLOAT_EQ(grown, static_cast<float>(rect.Height)) << "the height of the three lines";
  box->Document()->SetText(TextSetOptions::None, "");
  dispatcher->RunUntilIdle();
  // Height only grows during editing: emptying the box leaves the sprite as tall as the three
  // lines made it.
  EXPECT_FLOAT_EQ(text->Height(), grown);
}

TEST_F(TextTransformSpriteViewTest, LeavingStoresCrlfTextAndGivesTheBodyBackItsGestures) {
  auto text = Text();
  auto frame = Overlay(text);
  DoubleTap(*frame);
  auto box = frame->TextBox();
  box->Document()->SetText(TextSetOptions::None, "one\ntwo");
  // Fires the sprite's own event instead of calling the frame's method, which also proves that the
  // frame subscribed when it loaded.
  text->ClickOutEventHandler()();
  // The box works with single line feeds, but the sprite stores CR LF, so each break is converted
  // on the way out.
  EXPECT_EQ(text->InputText(), std::optional<std::string>("one\r\ntwo"));
  EXPECT_FALSE(text->EditMode());
  EXPECT_EQ(static_cast<int>(text->ManipulationMode()), 51);
  EXPECT_TRUE(text->CanExpandBtn());
  EXPECT_FALSE(text->MiddleManipulation());
  EXPECT_TRUE(text->CanAlignBtn());
  EXPECT_EQ(BoxText(*box), "");
  EXPECT_EQ(box->Visibility(), Platform::UI::Visibility::Collapsed);
}

TEST_F(TextTransformSpriteViewTest, AFrameOfAnotherKindIgnoresDoubleTapsAndClickOuts) {
  auto photo = Framed(0, 0, 100, 100);
  // A mode that differs both from None, set on entering the edit, and from the value restored on
  // leaving, so a change by either path would show.
  photo->ManipulationMode(ManipulationModes::TranslateX);
  auto frame = Overlay(photo);
  DoubleTap(*frame);
  frame->OnClickOut();
  EXPECT_FALSE(photo->IsAdvancedContent());
  EXPECT_EQ(photo->ManipulationMode(), ManipulationModes::TranslateX);
  EXPECT_EQ(BoxText(*frame->TextBox()), "");
}

TEST_F(TextTransformSpriteViewTest, EachLoadAttachesEachHandlerOnceAndAReleasedSpriteThrowsNothing) {
  auto text = Text();
  auto frame = Overlay(text);
  // Together with the first showing this makes three loads. Handlers that were not removed on
  // unload would be counted three times below.
  Reattach(frame);
  Reattach(frame);
  EXPECT_EQ(text->ClickOutEventHandler().HandlerCount(), 1u);
  ASSERT_TRUE(frame->TextBox());
  EXPECT_EQ(frame->TextBox()->TextChanged.HandlerCount(), 1u);
  EXPECT_EQ(frame->PointerEntered.HandlerCount(), 1u);

  // After the release, the event, a reload and a refresh must each cope with a sprite that has
  // given up its resources.
  text->DisposeAdditionalResources();
  EXPECT_NO_THROW(text->ClickOutEventHandler()());
  EXPECT_NO_THROW(Reattach(frame));
  EXPECT_NO_THROW(frame->UpdateSpriteView());
}

TEST_F(TextTransformSpriteViewTest, TheAlignHandleDragsTheTextsWidth) {
  auto text = Text();
  auto frame = Overlay(text);
  const float width = text->Width();
  frame->OnAlign(10);
  EXPECT_NE(text->Width(), width);
}

namespace {

// DejaVu Sans Mono at 20.48: every advance is 12.33 wide.
constexpr double MonoSize = 20.48, MonoAdvance = 12.33;

class OverlayFontTest : public TextTransformSpriteViewTest {
 protected:
  // Measures three narrow letters in the given family, or in the default face when there is none.
  // In a monospaced face an "i" is as wide as any letter, so the width tells whether the font was
  // really loaded.
  double WidthOfThreeIs(const std::optional<std::string>& family) {
    auto box = std::make_shared<RichEditBox>();
    if (family) box->FontFamily(*family);
    box->FontSize(MonoSize);
    // Wide enough to keep the text on one line: three advances come to 36.99.
    box->Width(300);
    host->Children().Append(box);
    dispatcher->RunUntilIdle();
    box->Document()->SetText(TextSetOptions::None, "iii");
    dispatcher->RunUntilIdle();
    Platform::UI::Rect rect;
    int hit = 0;
    box->Document()->GetRange(0, 3)->GetRect(Platform::UI::PointOptions::ClientCoordinates, rect, hit);
    return rect.Width;
  }
};

}  // namespace

TEST_F(OverlayFontTest, PackagedDownloadedAndOutsideFontsGiveTheBoxTheirFace) {
  // One font file is copied to three places, so any difference in the results comes from the
  // location alone.
  const fs::path mono = Platform::Text::Testing::DejaVu("DejaVuSansMono.ttf");
  fs::copy_file(mono, package.Path() / "Assets/Fonts/mono.ttf");
  fs::create_directories(folders.Local() / "Fonts");
  fs::copy_file(mono, folders.Local() / "Fonts" / "downloaded.ttf");
  Lumiva::Testing::TempDirectory outside;
  fs::copy_file(mono, outside.Path() / "mono.ttf");
  const std::optional<std::string> name = "DejaVu Sans Mono";

  const auto packaged = TextTransformSpriteView::FontFamilyFor("ms-appx:///Assets/Fonts/mono.ttf", name);
  ASSERT_TRUE(packaged);
  // Three advances of 12.33 make 36.99. A family name that did not lead to the file would fall
  // back to another face and miss this width.
  EXPECT_NEAR(WidthOfThreeIs(packaged), 3 * MonoAdvance, 1e-3);

  const auto downloaded = TextTransformSpriteView::FontFamilyFor((folders.Local() / "Fonts" / "downloaded.ttf").string(), name);
  ASSERT_TRUE(downloaded);
  EXPECT_NEAR(WidthOfThreeIs(downloaded), 3 * MonoAdvance, 1e-3);

  // The file exists and is a working font, so only its place outside the package and the local
  // folder can be the reason for getting no family.
  EXPECT_FALSE(TextTransformSpriteView::FontFamilyFor((outside.Path() / "mono.ttf").string(), name));
  // Guards the measurements above: the default face must stay under 24.66, well short of the 36.99
  // expected from the monospaced one.
  EXPECT_LT(WidthOfThreeIs(std::nullopt), 2 * MonoAdvance) << "the default face is no monospaced one";

  // An empty path and paths that climb out of their root with ".." yield no family, even though a
  // font name is supplied.
  for (const char* refused : {"", "ms-appx:///../outside.ttf", "Fonts/../../x.ttf"})
    EXPECT_FALSE(TextTransformSpriteView::FontFamilyFor(std::string(refused), name)) << refused;
  EXPECT_FALSE(TextTransformSpriteView::FontFamilyFor(std::nullopt, name));
  EXPECT_EQ(TextTransformSpriteView::FontFamilyFor("Fonts\\downloaded.ttf", name), downloaded)
      << "a path relative to the local folder, in either separator";
}
