/*
 * Tests the desktop clipboard against a real second program, xclip, in both directions: text and
 * images copied here are read by it, and what it offers is read here. Content from outside arrives
 * asynchronously, so the tests wait for a change notice and for the expected format before they
 * read. The fixture puts the clipboard under test in place for each test and restores the previous
 * one afterwards.
 */
#include "platform/host/DesktopClipboard.h"

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/text/TextBox.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::UI;

namespace {

// Installs a DesktopClipboard for the length of a test and counts its change notices in `changes`,
// which the waits compare with an earlier value.
class DesktopClipboardTest : public Lumiva::Testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Install hands back the clipboard it replaces, which TearDown puts back.
    previous = Clipboard::Install(std::make_shared<Platform::Host::DesktopClipboard>());
    changed = Clipboard::ContentChanged().add([this](const auto&, const auto&) { ++changes; });
  }
  void TearDown() override {
    // The handler captures this fixture, so it is removed before the fixture goes away.
    Clipboard::ContentChanged().remove(changed);
    Clipboard::Install(previous);
    DesktopTest::TearDown();
  }

  // Another program takes the clipboard with `bytes` as `type`, and keeps serving it.
  void Offer(const std::vector<std::uint8_t>& bytes, const std::string& type) {
    auto file = folder.Path() / "offered";
    Lumiva::Testing::WriteBytes(file, bytes);
    // Whatever a program offered before is gone once we hold the clipboard: a bitmap seen after
    // this is the new offer.
    auto ours = std::make_shared<DataPackage>();
    ours->SetText("ours");
    Clipboard::SetContent(ours);
    // Waiting until no bitmap is offered makes sure the wait at the end cannot be met by an image
    // from an earlier offer.
    ASSERT_TRUE(WaitFor([&] { return !Clipboard::GetContent()->Contains(StandardDataFormats::Bitmap); }));
    // The count is taken after our own text has settled, so the notices already received for it do
    // not pass for the new offer.
    int before = changes;
    // xclip leaves a background process behind that serves the selection. Its output goes to
    // /dev/null so that it holds none of the caller's output open.
    ASSERT_EQ(Run({"sh", "-c", "xclip -selection clipboard -t " + type + " -i '" + file.string() + "' >/dev/null 2>&1"}), 0);
    ASSERT_TRUE(WaitFor([&] { return changes > before && Clipboard::GetContent()->Contains(StandardDataFormats::Bitmap); }));
  }

  template <class T>
  T Read(Platform::Threading::Task<T> task) {
    // An ASSERT would return without a value, which a function returning T cannot do, so this is
    // an EXPECT.
    EXPECT_TRUE(WaitFor([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  Lumiva::Testing::TempDirectory folder;
  std::shared_ptr<IClipboard> previous;
  Platform::Runtime::EventToken changed;
  int changes = 0;
};

TEST_F(DesktopClipboardTest, TextCopiedFromATextBoxIsReadByAnotherProgram) {
  auto box = std::make_shared<TextBox>();
  box->Width(200);
  box->Height(32);
  page->Children().Append(box);
  window->Content(page);
  Settle();
  // The keys below go to the focused element, so the box needs the focus before the copy.
  ASSERT_TRUE(box->Focus(FocusState::Programmatic));
  // The literal is split before the "e" because that letter is a hex digit and would be taken into
  // the escape \x9F.
  box->Text("gr\xC3\xBC\xC3\x9F" "e");
  box->SelectAll();
  window->Input().KeyDown(VirtualKey::Control);
  window->Input().KeyDown(VirtualKey::C);
  window->Input().KeyUp(VirtualKey::C);
  window->Input().KeyUp(VirtualKey::Control);
  std::string read;
  // The X selection's data stays with its owner, here this process, and is handed over only when
  // xclip asks for it.
  ASSERT_EQ(Run({"xclip", "-o", "-selection", "clipboard"}, &read, {}, Serve::Yes), 0);
  EXPECT_EQ(read, "gr\xC3\xBC\xC3\x9F" "e");
}

TEST_F(DesktopClipboardTest, TextFromAnotherProgramIsReadWithoutBlocking) {
  int before = changes;
  ASSERT_EQ(Run({"sh", "-c", "printf 'from outside' | xclip -selection clipboard -i >/dev/null 2>&1"}), 0);
  // A change notice alone does not say what is offered, so the wait also asks for the text format.
  ASSERT_TRUE(WaitFor([&] { return changes > before && Clipboard::GetContent()->Contains(StandardDataFormats::Text); }));
  auto content = Clipboard::GetContent();
  EXPECT_FALSE(content->Contains(StandardDataFormats::Bitmap));
  EXPECT_EQ(Read(content->GetTextAsync()), "from outside");
}

TEST_F(DesktopClipboardTest, AnImageFromAnotherProgramIsReadAsAPremultipliedBitmap) {
  auto picture = Lumiva::Testing::Gradient(7, 5, 128);
  Offer(Lumiva::Testing::Encoded(picture, Platform::Imaging::ImageFormat::Png), "image/png");
  auto bitmap = Read(Clipboard::GetContent()->GetBitmapAsync());
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->PixelSize(), (Platform::Graphics::SizeU{7, 5}));
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 7; ++x) {
      // Rows are stepped by the stride, which may be larger than the 7 * 4 = 28 bytes of pixels in
      // a row.
      const auto* pixel = bitmap->Bits() + y * bitmap->Stride() + x * 4;
      EXPECT_EQ((Lumiva::Testing::Pixel{pixel[0], pixel[1], pixel[2], pixel[3]}), Lumiva::Testing::PixelAt(picture, x, y))
          << x << "," << y;
    }
}

TEST_F(DesktopClipboardTest, AnImageThatCannotBeConvertedGivesNoBitmapAndATraceLine) {
  // The capture starts before the offer, so a line traced at any point from there on is seen.
  Lumiva::Testing::TraceCapture trace;
  // The offer is labelled as PNG but its bytes are none. Offer still sees a bitmap announced; the
  // failure shows only when the content is read.
  Offer({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, "image/png");
  EXPECT_EQ(Read(Clipboard::GetContent()->GetBitmapAsync()), nullptr);
  // The whole list is compared, so a second trace line would fail the test too.
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"clipboard: the image (image/png) cannot be converted to a bitmap"}));
}

TEST_F(DesktopClipboardTest, ABitmapWeCopyIsOfferedAsPngAndReadBack) {
  auto picture = Lumiva::Testing::Gradient(4, 3, 200);
  auto bitmap = Platform::Graphics::Bitmap::Create({4, 3}, picture.Bytes(), static_cast<std::uint32_t>(picture.Stride()));
  auto package = std::make_shared<DataPackage>();
  package->SetBitmap(bitmap);
  Clipboard::SetContent(package);
  std::string png;
  // Asking for the image/png target makes the owner supply the bitmap in encoded form.
  ASSERT_EQ(Run({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"}, &png, {}, Serve::Yes), 0);
  auto decoded = Lumiva::Testing::Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
  // The width is asserted first because the next line reads column 3; (3, 2) is the last pixel of
  // the 4 by 3 picture.
  ASSERT_EQ(decoded.Width, 4u);
  EXPECT_EQ(Lumiva::Testing::PixelAt(decoded.Pixels, 3, 2), Lumiva::Testing::PixelAt(picture, 3, 2));
}

}  // namespace
