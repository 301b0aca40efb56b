/*
 * Checks cut, copy and paste by key chords in two text boxes and a password box stacked in one
 * panel. The clipboard is reached through static functions, so SetUp resets it and counts its
 * change events, and TearDown detaches the counter. A chord acts on the focused box, so a test
 * moves the focus before it turns to another box.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/Exceptions.h"

#include "platform/ui/input/Clipboard.h"
#include "platform/ui/text/PasswordBox.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/text/TextBox.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/GlobalSlots.h"

using namespace Platform::UI;

namespace {

class ClipboardTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // With nothing installed, the clipboard still keeps what is put into it, as the tests rely on.
    Clipboard::Install(nullptr);
    token = Clipboard::ContentChanged().add([this](const auto&, const auto&) { ++changes; });
    auto panel = std::make_shared<StackPanel>();
    // The password box is converted by hand because a braced list needs one element type.
    for (const std::shared_ptr<TextBox>& box : {first, second, std::shared_ptr<TextBox>(password)}) {
      box->Width(200);
      box->Height(30);
      panel->Children().Append(box);
    }
    Show(panel);
  }
  void TearDown() override {
    // The event outlives the fixture; a handler left on it would count into a destroyed object.
    Clipboard::ContentChanged().remove(token);
    UiTest::TearDown();
  }

  void Chord(VirtualKey key) {
    Input().KeyDown(VirtualKey::Control);
    Input().KeyDown(key);
    Input().KeyUp(key);
    Input().KeyUp(VirtualKey::Control);
    // Clipboard text is read asynchronously, so a paste may need the dispatcher before it shows.
    dispatcher->RunUntilIdle();
  }

  Lumiva::Testing::RestoreGlobalSlots slots;
  std::shared_ptr<TextBox> first = std::make_shared<TextBox>();
  std::shared_ptr<TextBox> second = std::make_shared<TextBox>();
  std::shared_ptr<PasswordBox> password = std::make_shared<PasswordBox>();
  Platform::Runtime::EventToken token{};
  int changes = 0;
};

TEST_F(ClipboardTest, CutCopyAndPasteBetweenTwoTextBoxes) {
  first->Text("hello world");
  ASSERT_TRUE(first->Focus(FocusState::Keyboard));
  first->Select(6, 5);
  Chord(VirtualKey::C);
  EXPECT_EQ(first->Text(), "hello world");
  EXPECT_EQ(Await(Clipboard::GetContent()->GetTextAsync()), "world");
  EXPECT_EQ(changes, 1);

  ASSERT_TRUE(second->Focus(FocusState::Keyboard));
  Chord(VirtualKey::V);
  EXPECT_EQ(second->Text(), "world");

  ASSERT_TRUE(first->Focus(FocusState::Keyboard));
  // Start and length: takes "hello " with its space, so pasting before "world" gives "hello
  // world".
  first->Select(0, 6);
  Chord(VirtualKey::X);
  EXPECT_EQ(first->Text(), "world");
  ASSERT_TRUE(second->Focus(FocusState::Keyboard));
  second->Select(0, 0);
  Chord(VirtualKey::V);
  EXPECT_EQ(second->Text(), "hello world");
  // The copy and the cut each count once; the two pastes do not.
  EXPECT_EQ(changes, 2);
}

TEST_F(ClipboardTest, APasswordBoxNeitherCutsNorCopiesButTakesAPaste) {
  auto package = std::make_shared<DataPackage>();
  package->SetText("kept");
  // The clipboard takes the text as it is now: the later change to the package does not show in
  // what is read back.
  Clipboard::SetContent(package);
  package->SetText("changed later");
  password->Password("secret");
  ASSERT_TRUE(password->Focus(FocusState::Keyboard));
  password->SelectAll();
  Chord(VirtualKey::C);
  Chord(VirtualKey::X);
  EXPECT_EQ(password->Password(), "secret");
  EXPECT_EQ(Await(Clipboard::GetContent()->GetTextAsync()), "kept");
  // Selects the whole text so that the paste replaces "secret" instead of adding to it.
  password->SelectAll();
  Chord(VirtualKey::V);
  EXPECT_EQ(password->Password(), "kept");
}

TEST_F(ClipboardTest, AnEmptyClipboardHasNothingToPasteAndSaysSo) {
  Clipboard::Clear();
  auto view = Clipboard::GetContent();
  EXPECT_TRUE(view->AvailableFormats().empty());
  // The view itself exists when the clipboard is empty; the error comes from asking it for
  // content.
  EXPECT_THROW(Await(view->GetTextAsync()), Platform::Runtime::InvalidOperationException);
  EXPECT_THROW(Await(view->GetBitmapAsync()), Platform::Runtime::InvalidOperationException);
  first->Text("same");
  ASSERT_TRUE(first->Focus(FocusState::Keyboard));
  Chord(VirtualKey::V);
  EXPECT_EQ(first->Text(), "same");
}

}  // namespace
