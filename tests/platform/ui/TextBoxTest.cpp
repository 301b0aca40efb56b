/*
 * Sends simulated keys and text to a TextBox, a NumberBox and a PasswordBox and checks what they
 * hold, show and report. Focused comes first in each test, because Input() delivers to the element
 * that has focus. Key then presses editing keys, while CharacterReceived delivers finished text.
 * Both change the same box, so an expectation depends on the steps before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/globalization/DecimalFormatter.h"
#include "platform/ui/controls/NumberBox.h"
#include "platform/ui/text/PasswordBox.h"
#include "platform/ui/text/TextBox.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

class TextBoxTest : public Lumiva::Testing::UiTest {
 protected:
  template <class T>
  std::shared_ptr<T> Focused() {
    auto box = std::make_shared<T>();
    box->Width(100);
    box->Height(30);
    Show(box);
    Input().SetFocusedElement(box, FocusState::Keyboard);
    return box;
  }
  // Modifiers go down before the key and come up after it in reverse order, so the box handles the
  // key while they are held and nothing stays pressed for the next call.
  void Key(VirtualKey key, VirtualKeyModifiers modifiers = VirtualKeyModifiers::None) {
    if ((modifiers & VirtualKeyModifiers::Shift) != VirtualKeyModifiers::None) Input().KeyDown(VirtualKey::Shift);
    if ((modifiers & VirtualKeyModifiers::Control) != VirtualKeyModifiers::None) Input().KeyDown(VirtualKey::Control);
    Input().KeyDown(key);
    Input().KeyUp(key);
    if ((modifiers & VirtualKeyModifiers::Control) != VirtualKeyModifiers::None) Input().KeyUp(VirtualKey::Control);
    if ((modifiers & VirtualKeyModifiers::Shift) != VirtualKeyModifiers::None) Input().KeyUp(VirtualKey::Shift);
  }
};

TEST_F(TextBoxTest, TypingEditingKeysAndShiftSelections) {
  auto box = Focused<TextBox>();
  int changes = 0;
  box->TextChanged.add([&](const auto&, auto&) { ++changes; });
  constexpr auto Shift = VirtualKeyModifiers::Shift;
  // A null typed means the step presses key instead. The steps share one box, so a row starts from
  // the text and selection the row before it left.
  struct Step {
    const char* typed;
    VirtualKey key;
    VirtualKeyModifiers modifiers;
    const char* text;
    // Both count characters, not UTF-8 bytes: the caret after "héllo" is at 5 although the text
    // takes six bytes.
    int start, length;
  };
  const Step steps[] = {
      {"héllo", VirtualKey::None, {}, "héllo", 5, 0},
      {nullptr, VirtualKey::Left, {}, "héllo", 4, 0},
      {nullptr, VirtualKey::Back, {}, "hélo", 3, 0},
      {nullptr, VirtualKey::Home, {}, "hélo", 0, 0},
      {nullptr, VirtualKey::Delete, {}, "élo", 0, 0},
      {nullptr, VirtualKey::Right, Shift, "élo", 0, 1},
      {"E", VirtualKey::None, {}, "Elo", 1, 0},
      {nullptr, VirtualKey::End, Shift, "Elo", 1, 2},
      {nullptr, VirtualKey::Left, Shift, "Elo", 1, 1},
      {nullptr, VirtualKey::Back, {}, "Eo", 1, 0},
      {nullptr, VirtualKey::A, VirtualKeyModifiers::Control, "Eo", 0, 2},
      {"x\ty\n", VirtualKey::None, {}, "xy", 2, 0},
      {nullptr, VirtualKey::Enter, {}, "xy", 2, 0},
  };
  // Shift moves one end of the selection and holds the other. From caret 1 in "Elo", Shift+End
  // selects 1 to 3, Shift+Left pulls the moving end back to 2, and Back then deletes just the "l".
  for (const Step& step : steps) {
    if (step.typed) Input().CharacterReceived(step.typed);
    else Key(step.key, step.modifiers);
    EXPECT_EQ(box->Text(), step.text) << (step.typed ? step.typed : "key");
    EXPECT_EQ(box->SelectionStart(), step.start) << box->Text();
    EXPECT_EQ(box->SelectionLength(), step.length) << box->Text();
  }
  box->Select(0, 1);
  EXPECT_EQ(box->SelectedText(), "x");
  // One for each step that altered the text: "héllo", Back, Delete, "E", Back and "x\ty\n". A
  // typed string counts once however long it is, and moving the caret or selecting counts as no
  // change.
  EXPECT_EQ(changes, 6);
}

TEST_F(TextBoxTest, LimitsReadOnlyAndLineBreaks) {
  auto box = Focused<TextBox>();
  box->MaxLength(3);
  // Text over the limit is cut to fit, not refused as a whole.
  Input().CharacterReceived("abcdé");
  EXPECT_EQ(box->Text(), "abc");
  // Zero lifts the limit; otherwise the line break and "d" would not fit after "abc".
  box->MaxLength(0);
  box->AcceptsReturn(true);
  Key(VirtualKey::Enter);
  Input().CharacterReceived("d");
  EXPECT_EQ(box->Text(), "abc\nd");
  box->IsReadOnly(true);
  Input().CharacterReceived("zz");
  Key(VirtualKey::Back);
  EXPECT_EQ(box->Text(), "abc\nd");
}

TEST_F(TextBoxTest, ACompositionShowsInPlaceAndThenCommits) {
  auto box = Focused<TextBox>();
  Input().CharacterReceived("ab");
  // Puts the caret between "a" and "b", so the composition has text on both sides.
  Key(VirtualKey::Left);
  Input().CompositionStarted();
  Input().CompositionChanged("か", 1);
  EXPECT_EQ(box->DisplayText(), "aかb");
  EXPECT_EQ(box->Text(), "ab");
  Input().CompositionChanged("かな", 2);
  EXPECT_EQ(box->DisplayText(), "aかなb");
  Input().CompositionEnded();
  // Ending the composition does not supply the final text; it arrives as ordinary input and goes
  // in at the caret, which moves from 1 to 3.
  Input().CharacterReceived("仮名");
  EXPECT_EQ(box->Text(), "a仮名b");
  EXPECT_EQ(box->DisplayText(), "a仮名b");
  EXPECT_EQ(box->SelectionStart(), 3);
  EXPECT_EQ(Input().FocusedCaretRect().Height, 30);
}

TEST_F(TextBoxTest, NumberBoxCommitsOnEnterAndFocusLossAndRestoresBadText) {
  auto box = Focused<NumberBox>();
  auto formatter = std::make_shared<Platform::Globalization::DecimalFormatter>("en-US");
  Platform::Globalization::IncrementNumberRounder rounder;
  // Rounding down separates the shown text from the value: 300.7 is displayed as "300" but stays
  // 300.7.
  rounder.Algorithm(Platform::Globalization::RoundingAlgorithm::RoundDown);
  formatter->NumberRounder(rounder);
  box->NumberFormatter(formatter);
  box->Minimum(1);
  box->Maximum(5000);
  std::vector<std::pair<double, double>> changes;
  box->ValueChanged.add([&](const auto&, RangeBaseValueChangedEventArgs& args) {
    changes.emplace_back(args.OldValue(), args.NewValue());
  });
  EXPECT_TRUE(std::isnan(box->Value()));
  EXPECT_EQ(box->Text(), "");

  Input().CharacterReceived("300.7");
  EXPECT_TRUE(std::isnan(box->Value())) << "typing is not a value yet";
  Key(VirtualKey::Enter);
  EXPECT_EQ(box->Value(), 300.7);
  EXPECT_EQ(box->Text(), "300");

  Key(VirtualKey::A, VirtualKeyModifiers::Control);
  Input().CharacterReceived("12x");
  Key(VirtualKey::Enter);
  EXPECT_EQ(box->Value(), 300.7) << "unparsable text leaves the value";
  EXPECT_EQ(box->Text(), "300");

  Key(VirtualKey::A, VirtualKeyModifiers::Control);
  Input().CharacterReceived("9999");
  Input().SetFocusedElement(nullptr, FocusState::Programmatic);
  EXPECT_EQ(box->Value(), 5000) << "focus loss commits, clamped";

  // Empty text commits as NaN, not as the minimum of 1.
  box->Text("");
  box->Commit();
  EXPECT_TRUE(std::isnan(box->Value()));
  // NaN is unequal to itself, so a plain comparison of old and new value would report a fourth
  // change here.
  box->Commit();
  ASSERT_EQ(changes.size(), 3u);
  // The first and last changes contain NaN, so comparing those pairs for equality would fail; this
  // one can be compared whole.
  EXPECT_EQ(changes[1], std::make_pair(300.7, 5000.0));
  EXPECT_TRUE(std::isnan(changes[2].second));
}

TEST_F(TextBoxTest, APasswordBoxShowsOnlyMaskCharacters) {
  auto box = Focused<PasswordBox>();
  int changed = 0;
  box->PasswordChanged.add([&](const auto&, auto&) { ++changed; });
  Input().CharacterReceived("pä55");
  EXPECT_EQ(box->Password(), "pä55");
  // Four masks for four characters, although "ä" takes two bytes in the password.
  EXPECT_EQ(box->DisplayText(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
  EXPECT_EQ(box->ToString(), "PasswordBox");
  box->PasswordChar("*");
  Key(VirtualKey::Back);
  EXPECT_EQ(box->DisplayText(), "***");
  // Typing and Back count; changing the mask character does not.
  EXPECT_EQ(changed, 2);
}

}  // namespace
