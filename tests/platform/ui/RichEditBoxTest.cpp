/*
 * Exercises a RichEditBox through its document interface and through simulated keys, text,
 * compositions and pointer input, then compares text, selection, formats and measured rectangles.
 * Positions count characters, with a line break as one, not UTF-8 bytes. The expected geometry
 * rests on a monospaced font at a size that gives simple numbers, so a rectangle can be worked out
 * from column and line. Most tests start from a box shown at a fixed place in the window with
 * keyboard focus, since input goes to the focused element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/text/FontFace.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/popups/FlyoutBase.h"
#include "platform/ui/text/RichEditBox.h"
#include "platform/ui/text/TextCharacterFormat.h"
#include "platform/ui/text/TextRange.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/layout/StackPanel.h"
#include "tests/platform/text/RecordingRenderer.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/AppFolders.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::UI;

namespace {

const std::filesystem::path Fonts = "/usr/share/fonts/truetype/dejavu";
// DejaVu Sans Mono at 20.48: every advance 1233/100, lines (1901 + 483)/100 high.
constexpr double Size = 20.48, Advance = 12.33, LineHeight = 23.84;

class RichEditBoxTest : public Lumiva::Testing::UiTest {
 protected:
  // The margin with left and top alignment puts the box at (10, 20) in the window; the caret,
  // pointer and window rectangle checks add that offset. The family names a font file and, after
  // the #, a face in it.
  std::shared_ptr<RichEditBox> Shown(double width = 200) {
    auto box = std::make_shared<RichEditBox>();
    box->FontFamily((Fonts / "DejaVuSansMono.ttf").string() + "#DejaVu Sans Mono");
    box->FontSize(Size);
    box->Width(width);
    box->Margin({10, 20, 0, 0});
    box->HorizontalAlignment(HorizontalAlignment::Left);
    box->VerticalAlignment(VerticalAlignment::Top);
    Show(box);
    Input().SetFocusedElement(box, FocusState::Keyboard);
    return box;
  }
  void Key(VirtualKey key, VirtualKeyModifiers modifiers = VirtualKeyModifiers::None) {
    // Only Shift is acted on; another modifier passed in has no effect. It goes down before the
    // key and up after it, so the box sees it held.
    const bool shift = (modifiers & VirtualKeyModifiers::Shift) != VirtualKeyModifiers::None;
    if (shift) Input().KeyDown(VirtualKey::Shift);
    Input().KeyDown(key);
    Input().KeyUp(key);
    if (shift) Input().KeyUp(VirtualKey::Shift);
  }
  static std::string Text(const RichEditBox& box) { return box.Document()->GetText(TextGetOptions::UseLf); }
  static Rect RangeRect(const RichEditBox& box, int start, int end, PointOptions options = PointOptions::ClientCoordinates) {
    Rect rect;
    int hit = -1;
    // GetRect answers through its out parameters; the hit value is required by the call but not
    // used here.
    box.Document()->GetRange(start, end)->GetRect(options, rect, hit);
    return rect;
  }
};

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-3);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-3);
  EXPECT_NEAR(actual.Width, expected.Width, 1e-3);
  EXPECT_NEAR(actual.Height, expected.Height, 1e-3);
}

TEST_F(RichEditBoxTest, TextIsReadWithTheLineEndsAskedFor) {
  auto box = Shown();
  // The input mixes CR LF, LF and CR. Reading with None shows a break as a single CR, and the
  // other options rewrite it. In "\r\n\n" there are two breaks, not three.
  const struct {
    const char* set;
    TextGetOptions options;
    const char* expected;
  } cases[] = {
      {"a\r\nb\nc\rd", TextGetOptions::UseCrlf, "a\r\nb\r\nc\r\nd"},
      {"a\r\nb\nc\rd", TextGetOptions::UseLf, "a\nb\nc\nd"},
      {"a\r\nb\nc\rd", TextGetOptions::None, "a\rb\rc\rd"},
      {"\r\n\n", TextGetOptions::UseCrlf, "\r\n\r\n"},
      {"", TextGetOptions::UseCrlf, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    box->Document()->SetText(TextSetOptions::None, c.set);
    EXPECT_EQ(box->Document()->GetText(c.options), c.expected);
  }
  // A CR LF is one character: "a", the break, "b".
  box->Document()->SetText(TextSetOptions::None, "a\r\nb");
  // An end past the text is cut back to it, so 0 to 100 has length 3.
  EXPECT_EQ(box->Document()->GetRange(0, 100)->Length(), 3);
  EXPECT_EQ(box->Document()->GetRange(2, 3)->Text(), "b");
}

TEST_F(RichEditBoxTest, TypingKeysAndACompositionEditTheText) {
  auto box = Shown();
  auto selection = box->Document()->Selection();
  Input().CharacterReceived("h\xc3\xa9llo");
  Key(VirtualKey::Enter);
  // A carriage return arriving as text makes a line break just as the Enter key does.
  Input().CharacterReceived("w\r");
  Input().CharacterReceived("xy");
  EXPECT_EQ(Text(*box), "h\xc3\xa9llo\nw\nxy");
  // Five letters, a break, "w", a break and "xy" make 10 characters, though the é takes two bytes.
  EXPECT_EQ(selection->StartPosition(), 10);
  const struct {
    VirtualKey key;
    VirtualKeyModifiers modifiers;
    int start, end;
  } steps[] = {
      {VirtualKey::Up, {}, 7, 7},                           // the same column a line up
      {VirtualKey::Up, {}, 1, 1},
      {VirtualKey::End, {}, 5, 5},                          // the line's end, before its break
      {VirtualKey::Down, VirtualKeyModifiers::Shift, 5, 7}, // "w" is shorter: its end
      {VirtualKey::Home, {}, 6, 6},
      {VirtualKey::Down, {}, 8, 8},
      {VirtualKey::Down, {}, 10, 10},                        // below the last line: the end
      {VirtualKey::Left, VirtualKeyModifiers::Shift, 9, 10},
  };
  for (const auto& step : steps) {
    Key(step.key, step.modifiers);
    EXPECT_EQ(selection->StartPosition(), step.start) << static_cast<int>(step.key);
    EXPECT_EQ(selection->EndPosition(), step.end) << static_cast<int>(step.key);
  }
  // The last step left "y" selected, so Back removes the selection and not the character before
  // it.
  Key(VirtualKey::Back);
  EXPECT_EQ(Text(*box), "h\xc3\xa9llo\nw\nx");

  // The composition shows in place and is laid out; only its commit enters the document.
  int changes = 0;
  box->TextChanged.add([&](const auto&, auto&) { ++changes; });
  Input().CompositionChanged("\xe3\x81\x8b", 1);
  EXPECT_EQ(Text(*box), "h\xc3\xa9llo\nw\nx");
  // The layout contains the composed character while the document does not.
  EXPECT_EQ(box->Layout()->Text(), "h\xc3\xa9llo\nw\nx\xe3\x81\x8b");
  const Rect caret = Input().FocusedCaretRect();
  // The caret stands on the third line behind "x" and the composed character, each one advance
  // wide.
  EXPECT_NEAR(caret.X, 10 + 2 * Advance, 1e-3);
  EXPECT_NEAR(caret.Y, 20 + 2 * LineHeight, 1e-3);
  // The composition ends first and takes its text away; the commit then arrives as ordinary input.
  // That makes one text change in all, as the counter shows.
  Input().CompositionEnded();
  Input().CharacterReceived("\xe3\x81\x8b");
  EXPECT_EQ(Text(*box), "h\xc3\xa9llo\nw\nx\xe3\x81\x8b");
  EXPECT_EQ(changes, 1);
}

TEST_F(RichEditBoxTest, TheSelectionsFormatIsReadAndSetOverItsCharacters) {
  auto box = Shown();
  box->Document()->SetText(TextSetOptions::None, "abcdef");
  auto selection = box->Document()->Selection();
  // The ends may come in either order: 3 and 1 select positions 1 to 3.
  selection->SetRange(3, 1);
  EXPECT_EQ(selection->Text(), "bc");
  // The format object stays tied to the selection. The same object is used below after the
  // selection has moved, and then reads and sets the new characters.
  auto format = selection->CharacterFormat();
  format->Bold(FormatEffect::On);
  format->Underline(UnderlineType::Single);
  format->Position(4.5f);
  EXPECT_EQ(format->Bold(), FormatEffect::On);
  EXPECT_EQ(format->Italic(), FormatEffect::Off);
  EXPECT_EQ(format->Underline(), UnderlineType::Single);
  EXPECT_EQ(format->Position(), 4.5f);
  // Raised characters make their line taller.
  EXPECT_NEAR(RangeRect(*box, 0, 1).Height, LineHeight + 4.5, 1e-3);

  // Over mixed characters a setting is undefined; a toggle flips each character.
  selection->SetRange(0, 3);
  EXPECT_EQ(format->Bold(), FormatEffect::Undefined);
  EXPECT_EQ(format->Underline(), UnderlineType::Undefined);
  EXPECT_TRUE(std::isnan(format->Position()));
  format->Bold(FormatEffect::Toggle);
  // "a" was not bold and becomes so; "bc" was bold and loses it.
  EXPECT_EQ(box->Document()->GetRange(0, 1)->CharacterFormat()->Bold(), FormatEffect::On);
  EXPECT_EQ(box->Document()->GetRange(1, 3)->CharacterFormat()->Bold(), FormatEffect::Off);

  // Set at a caret, a format goes to the text typed there.
  selection->StartPosition(6);
  EXPECT_EQ(selection->EndPosition(), 6);
  format->Italic(FormatEffect::On);
  // The pending format can be read back before a character carries it. It must not spread to the
  // "f" before the caret.
  EXPECT_EQ(format->Italic(), FormatEffect::On);
  Input().CharacterReceived("gh");
  EXPECT_EQ(Text(*box), "abcdefgh");
  EXPECT_EQ(box->Document()->GetRange(6, 8)->CharacterFormat()->Italic(), FormatEffect::On);
  EXPECT_EQ(box->Document()->GetRange(5, 6)->CharacterFormat()->Italic(), FormatEffect::Off);

  // The layout draws the formats: "a" bold, "bc" underlined, "gh" slanted.
  Platform::Text::Testing::RecordingRenderer drawn;
  box->Layout()->Draw(drawn);
  ASSERT_EQ(drawn.underlines.size(), 1u);
  EXPECT_NEAR(drawn.underlines[0].left, Advance, 1e-3);
  EXPECT_NEAR(drawn.underlines[0].right, 3 * Advance, 1e-3);
  // The runs split where formats differ: "a", "bc", "def" and "gh".
  ASSERT_EQ(drawn.runs.size(), 4u);
  // The file has only the regular face: bold and italic are drawn by simulation.
  using Platform::Text::FontSimulations;
  EXPECT_EQ(drawn.runs[0].run.fontFace->Simulations(), FontSimulations::Bold);
  EXPECT_EQ(drawn.runs[1].run.fontFace->Simulations(), FontSimulations::None);
  EXPECT_EQ(drawn.runs[3].run.fontFace->Simulations(), FontSimulations::Oblique);

  // Typed over a selection, text keeps the format of what it replaces.
  selection->SetRange(0, 2);
  Input().CharacterReceived("Z");
  EXPECT_EQ(Text(*box), "Zcdefgh");
  EXPECT_EQ(box->Document()->GetRange(0, 1)->CharacterFormat()->Bold(), FormatEffect::On);
}

TEST_F(RichEditBoxTest, ARangeMeasuresTheBoxAroundItsLines) {
  // The padding takes 8 of the width, leaving 3 advances + 1: three characters fit on a line and a
  // fourth wraps.
  auto box = Shown(3 * Advance + 9);
  box->Padding({4, 6, 4, 6});
  // Measured at once, before a layout pass, as a text-changed handler does.
  box->Document()->SetText(TextSetOptions::None, "ab\ncd\nefgh");  // "efg" and "h" wrap
  ExpectRect(RangeRect(*box, 0, 10), {4, 6, 3 * Advance, 4 * LineHeight});
  // The range runs from "b" over the break to "c". Their lines are joined into one rectangle from
  // the left edge of "c" to the right edge of "b", two advances wide.
  ExpectRect(RangeRect(*box, 1, 4), {4 + 0, 6, 2 * Advance, 2 * LineHeight});
  // An empty range gives a rectangle of no width at the caret, here between "c" and "d", with the
  // height of its line.
  ExpectRect(RangeRect(*box, 4, 4), {4 + Advance, 6 + LineHeight, 0, LineHeight});
  // Without client coordinates the rectangle is in the window's.
  dispatcher->RunUntilIdle();
  ExpectRect(RangeRect(*box, 0, 2, PointOptions::None), {10 + 4, 20 + 6, 2 * Advance, LineHeight});
  EXPECT_NEAR(box->ActualHeight(), 4 * LineHeight + 12, 0.5);  // rounded to whole pixels
  // Centred text stands in the middle of the box's width.
  box->TextAlignment(TextAlignment::Center);
  // The room inside the padding is 3 advances + 1 = 37.99 and "ab" takes 24.66, so half the rest,
  // 6.665, lies before it.
  ExpectRect(RangeRect(*box, 0, 2), {4 + (3 * Advance + 1 - 2 * Advance) / 2, 6, 2 * Advance, LineHeight});
}

TEST_F(RichEditBoxTest, AFileFamilyUsesThatFilesFaceOnly) {
  Lumiva::Testing::AppFolders folders;
  std::filesystem::create_directories(folders.Local() / "Fonts");
  std::filesystem::copy_file(Fonts / "DejaVuSansMono.ttf", folders.Local() / "Fonts" / "mono.ttf");
  auto box = Shown();
  // Narrow letters tell the faces apart: monospaced "iii" is 3 advances wide, while the
  // proportional face stays below 2.
  box->Document()->SetText(TextSetOptions::None, "iii");
  // The name says DejaVu Sans, a system font, but the file holds only the monospaced face.
  box->FontFamily("ms-appdata:///local/Fonts/mono.ttf#DejaVu Sans");
  EXPECT_NEAR(RangeRect(*box, 0, 3).Width, 3 * Advance, 1e-3);
  Platform::Text::Testing::RecordingRenderer drawn;
  box->Layout()->Draw(drawn);
  ASSERT_EQ(drawn.runs.size(), 1u);
  // The drawn face must come from the copied file, which proves that the app URI was resolved to
  // the local folder.
  EXPECT_EQ(drawn.runs[0].run.fontFace->FilePath(), folders.Local() / "Fonts" / "mono.ttf");

  box->FontFamily("DejaVu Sans");
  EXPECT_LT(RangeRect(*box, 0, 3).Width, 2 * Advance);
  // A file that cannot be read leaves the system's fonts, with a line in the trace.
  Lumiva::Testing::TraceCapture trace;
  box->FontFamily("ms-appdata:///local/Fonts/missing.ttf#DejaVu Sans");
  EXPECT_LT(RangeRect(*box, 0, 3).Width, 2 * Advance);
  EXPECT_EQ(trace.Lines().size(), 1u);
}

TEST_F(RichEditBoxTest, TextChangedIsRaisedForEachTextChangeOnly) {
  auto box = Shown();
  int changes = 0;
  int caret = -1;
  // The caret is read inside the handler, so the test sees the state the box has at the moment of
  // the event.
  box->TextChanged.add([&](const auto& sender, auto&) {
    EXPECT_EQ(sender, box);
    caret = box->Document()->Selection()->EndPosition();
    ++changes;
  });
  // The counts are running totals and the steps build on each other: setting text leaves the caret
  // at 0, so typing "d" moves it to 1, and Home brings it back to 0 so that Back has nothing to
  // delete.
  const struct {
    const char* step;
    std::function<void()> act;
    int changes;
  } steps[] = {
      {"set", [&] { box->Document()->SetText(TextSetOptions::None, "abc"); }, 1},
      {"typed", [&] {
         Input().CharacterReceived("d");
         EXPECT_EQ(caret, 1);  // the caret has followed the typed text
       }, 2},
      {"selection text", [&] { box->Document()->Selection()->Text("xy"); }, 3},
      {"format", [&] { box->Document()->GetRange(0, 2)->CharacterFormat()->Bold(FormatEffect::On); }, 3},
      {"caret", [&] { Key(VirtualKey::Home); }, 3},
      {"nothing deleted", [&] { Key(VirtualKey::Back); }, 3},
      {"same empty text", [&] { box->Document()->Selection()->Text(""); }, 3},
      {"cleared", [&] { box->Document()->SetText(TextSetOptions::None, ""); }, 4},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(changes, s.changes) << s.step;
  }
}

TEST_F(RichEditBoxTest, AHandledContextMenuRequestKeepsTheMenuClosed) {
  auto box = Shown();
  auto flyout = std::make_shared<Flyout>();
  flyout->Content(Box(20, 20));
  box->ContextFlyout(flyout);
  bool handle = true;
  std::vector<std::pair<double, double>> requests;
  box->ContextMenuOpening.add([&](const auto&, ContextMenuEventArgs& args) {
    // Recorded before the request is answered, so suppressed requests are seen as well. Changing
    // handle later alters the answer, as it is captured by reference.
    requests.emplace_back(args.CursorLeft(), args.CursorTop());
    args.Handled(handle);
  });
  Tap({15, 25}, PointerButton::Right);
  Key(VirtualKey::F10, VirtualKeyModifiers::Shift);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(flyout->IsOpen());
  // The tap at (15, 25) in the window is (5, 5) inside the box. A request from the keyboard has no
  // pointer position and reports -1, -1.
  EXPECT_EQ(requests, (std::vector<std::pair<double, double>>{{5, 5}, {-1, -1}}));
  handle = false;
  Tap({15, 25}, PointerButton::Right);
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(flyout->IsOpen());
}

TEST_F(RichEditBoxTest, ThePointerPlacesTheCaretAndDragsASelection) {
  auto box = Shown();
  box->Document()->SetText(TextSetOptions::None, "abcd\nefgh");
  auto selection = box->Document()->Selection();
  // Columns may be fractional, to aim at either half of a character; the added 0.5 aims at the
  // middle of the line.
  const auto at = [](double column, int line) { return Point{10 + column * Advance, 20 + (line + 0.5) * LineHeight}; };
  // Focus is taken away so that the press has to bring it back.
  Input().SetFocusedElement(nullptr, FocusState::Programmatic);
  Press(at(1.6, 1));
  EXPECT_EQ(Input().FocusedElement(), box);
  // Column 1.6 is nearer to 2 than to 1, and the second line starts at 5, which gives 7. That is
  // the anchor; dragging to column 0.4 of the first line rounds to 0 and selects 0 to 7.
  EXPECT_EQ(selection->StartPosition(), 7);
  Move(at(0.4, 0));
  Release(at(0.4, 0));
  EXPECT_EQ(selection->StartPosition(), 0);
  EXPECT_EQ(selection->EndPosition(), 7);
  // Beyond a line's end the caret goes to that end; Shift extends from the anchor.
  Tap(at(9, 0));
  EXPECT_EQ(selection->StartPosition(), 4);
  Input().KeyDown(VirtualKey::Shift);
  Tap(at(9, 1));
  Input().KeyUp(VirtualKey::Shift);
  EXPECT_EQ(selection->StartPosition(), 4);
  EXPECT_EQ(selection->EndPosition(), 9);
  // The anchor, 4, lies before the break, so the break is part of the selection and reads as a
  // single CR.
  EXPECT_EQ(selection->Text(), "\refgh");
}

}  // namespace

TEST_F(RichEditBoxTest, InvalidTextIsMadeValidBeforeItIsLaidOut) {
  auto box = Shown();
  // The UTF-8 form of U+FFFD, the replacement character.
  const std::string replacement = "\xef\xbf\xbd";
  // The length is given because the text contains a NUL, which would otherwise end it. The bad
  // byte and the NUL each turn into one replacement character.
  box->Document()->SetText(TextSetOptions::None, std::string("a\xff\0b", 4));
  EXPECT_EQ(Text(*box), "a" + replacement + replacement + "b");
  box->Document()->Selection()->StartPosition(4);
  // The literal is split because "\x80c" would be read as one longer hex escape.
  Input().CharacterReceived("\x80" "c");
  Input().CompositionChanged("\xc3", 1);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(box->Layout()->Text(), "a" + replacement + replacement + "b" + replacement + "c" + replacement);
  // Four characters plus the two typed make 6. The unfinished composition byte shows up in the
  // layout as a replacement character but does not move the document's caret.
  EXPECT_EQ(box->Document()->Selection()->StartPosition(), 6);
  auto selection = box->Document()->Selection();
  selection->Text(std::string("\0", 1));
  // The NUL is replaced and not dropped, and the inserted character stays selected.
  EXPECT_EQ(selection->Length(), 1);
}

TEST_F(RichEditBoxTest, MarkupStylesTheBox) {
  // The style stands in the panel's resources ahead of the box, since a StaticResource has to be
  // defined before it is used.
  auto root = std::dynamic_pointer_cast<StackPanel>(XamlReader::LoadText(R"(
    <StackPanel xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"
                xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml">
      <StackPanel.Resources>
        <Style x:Key="RichEditBoxStyle" TargetType="RichEditBox">
          <Setter Property="FontSize" Value="30"/>
          <Setter Property="TextAlignment" Value="Center"/>
          <Setter Property="FontFamily" Value="DejaVu Sans Mono"/>
        </Style>
      </StackPanel.Resources>
      <RichEditBox Style="{StaticResource RichEditBoxStyle}" AcceptsReturn="False"/>
    </StackPanel>)", "ms-appx:///Rich.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(root);
  auto box = std::dynamic_pointer_cast<RichEditBox>(root->Children().GetAt(0));
  ASSERT_TRUE(box);
  // Read without showing the box, so the style's values must be in place once the markup is
  // loaded. AcceptsReturn comes from the element's own attribute and not from the style.
  EXPECT_EQ(box->FontSize(), 30);
  EXPECT_EQ(box->TextAlignment(), TextAlignment::Center);
  EXPECT_EQ(box->FontFamily(), "DejaVu Sans Mono");
  EXPECT_FALSE(box->AcceptsReturn());
}
