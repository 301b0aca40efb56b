/*
 * Checks what a desktop window really paints, by reading its pixels back from the X server and by
 * counting the pixels it painted. The fixture builds one page at fixed positions, so that tests
 * can name regions and expected damage by number. A damage test brings the window to rest with
 * Drawn, notes a counter, makes one change, waits until the counter moves and calls Drawn again
 * before it reads the difference. Pictures are compared with golden files or with a fresh render
 * of the whole window. DesktopEvents counts the display's frames, which shows whether the window
 * still asks for them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TestPictures.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/IFrameSurface.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/window/DisplayInformation.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/popups/MenuFlyout.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "platform/ui/text/TextBox.h"
#include "tests/platform/host/DesktopEvents.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/platform/host/XServer.h"

using namespace Platform::UI;
using Lumiva::Testing::DesktopEvents;
using Platform::Graphics::Bitmap;
using namespace std::chrono_literals;
using Platform::Runtime::Value;

namespace {

// A surface that presents when told, as the drawing engine's swap chain does.
class TestSurface : public Platform::Graphics::IFrameSurface {
 public:
  std::shared_ptr<const Bitmap> FrontBuffer() const override { return front; }
  Platform::Runtime::Event<>& Presented() override { return presented; }
  // Each call fills a new bitmap, so whoever still holds the previous front buffer keeps an
  // unchanged picture. The event is raised last, when FrontBuffer already gives the new frame.
  void Present(Color color) {
    auto frame = Bitmap::Create(Platform::Graphics::SizeU{64, 48});
    for (std::uint32_t y = 0; y < 48; ++y)
      for (std::uint32_t x = 0; x < 64; ++x) {
        auto* pixel = frame->Bits() + y * frame->Stride() + x * 4;
        // The bytes lie as blue, green, red, alpha, and alpha is 255 whatever the colour's own A
        // is: Color{255, 10, 200, 90} is stored as 90, 200, 10, 255.
        pixel[0] = color.B, pixel[1] = color.G, pixel[2] = color.R, pixel[3] = 255;
      }
    frame->MarkDirty();
    front = frame;
    presented();
  }
  std::shared_ptr<const Bitmap> front;
  Platform::Runtime::Event<> presented;
};

// A page of buttons, a text box, a list and a swap-chain panel, with a menu open over it.
class HostDrawingTest : public Lumiva::Testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Nothing under the pointer changes its look while the test watches.
    MoveTo(1200, 700);
    page->Background(Brush(32, 36, 40));
    page->Width(1280);
    page->Height(720);
    int at = 20;
    for (const char* caption : {"Open", "Save"}) {
      auto button = Place(std::make_shared<Button>(), at, 20, 100, 36);
      button->Background(Brush(70, 80, 90));
      button->Content(Value(std::string(caption)));
      buttons.push_back(button);
      // A width of 100 and a gap of 20: the buttons stand at 20 and 140.
      at += 120;
    }
    auto box = Place(std::make_shared<TextBox>(), 20, 76, 220, 32);
    box->Background(Brush(240, 240, 240));
    box->Text("Hello");
    auto items = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
    for (int i = 0; i < 8; ++i) items->Add(Value("Layer " + std::to_string(i)));
    auto list = Place(std::make_shared<ListView>(), 280, 20, 180, 160);
    list->ItemsSource(Value(std::static_pointer_cast<Platform::Runtime::Object>(items)));
    // The dot touches no other element, so a change to it damages only its own surroundings. Tests
    // compute the expected damage from this size of 20 by 10.
    dot = Place(std::make_shared<Border>(), 400, 250, 20, 10);
    dot->Background(Brush(200, 40, 40));
    // The panel has the size of the surface's frames, 64 by 48, so a frame fills it without being
    // stretched at scale 1.
    panel = Place(std::make_shared<SwapChainPanel>(), 300, 200, 64, 48);
    surface = std::make_shared<TestSurface>();
    // No frame exists yet: FrontBuffer gives null until a test calls Present.
    panel->Surface(surface);
    window->Content(page);
    Settle();
  }

  // The same region as the renderer draws the whole window from nothing.
  std::shared_ptr<Bitmap> Redrawn(int x, int y, int width, int height) {
    int s = Scale();
    auto whole = Bitmap::Create({static_cast<std::uint32_t>(1280 * s), static_cast<std::uint32_t>(720 * s)});
    // A renderer made for this one picture knows nothing of the window's earlier paints, so a
    // region the window forgot to repaint shows up as a difference.
    ElementRenderer renderer;
    renderer.Draw(*window, whole, s);
    auto part = Bitmap::Create({static_cast<std::uint32_t>(width * s), static_cast<std::uint32_t>(height * s)});
    // The source is given by its edges in device pixels, not by its size: x 380 and width 60 at
    // scale 2 run from 760 to 880.
    part->CopyFromBitmap({0, 0}, *whole,
                         Platform::Graphics::RectU{static_cast<std::uint32_t>(x * s), static_cast<std::uint32_t>(y * s),
                                                   static_cast<std::uint32_t>((x + width) * s),
                                                   static_cast<std::uint32_t>((y + height) * s)});
    return part;
  }

  // A frame of the display's that the test asked for: what the window had scheduled (a paint, a
  // tick) has happened by its end.
  void OneFrame(DesktopEvents& display) {
    // The count is read before the request, so the end of the requested frame cannot be missed.
    auto ended = display.FramesEnded();
    display.RequestFrame();
    ASSERT_TRUE(WaitFor([&] { return display.FramesEnded() > ended; }));
  }

  // Each scale has golden pictures of its own, "_x1" or "_x2", because text and edges differ in
  // device pixels.
  std::string Suffix() const { return "_x" + std::to_string(Scale()); }

  void ExpectShownAsRedrawn(int x, int y, int width, int height) {
    auto shown = Screen(x, y, width, height);
    auto redrawn = Redrawn(x, y, width, height);
    // Equal sizes are a precondition of the loop below, which takes its row count from the shown
    // picture alone.
    ASSERT_EQ(shown->PixelSize(), redrawn->PixelSize());
    for (std::uint32_t row = 0; row < shown->PixelSize().height; ++row)
      ASSERT_EQ(0, std::memcmp(shown->Bits() + row * shown->Stride(), redrawn->Bits() + row * redrawn->Stride(),
                               shown->Stride()))
          << "row " << row;
  }

  std::vector<std::shared_ptr<Button>> buttons;
  std::shared_ptr<Border> dot;
  std::shared_ptr<SwapChainPanel> panel;
  std::shared_ptr<TestSurface> surface;
};

TEST_F(HostDrawingTest, ThePageWithAnOpenMenuMatchesItsGoldenRegions) {
  auto menu = std::make_shared<MenuFlyout>();
  for (const char* text : {"Cut", "Copy", "Paste"}) {
    auto item = std::make_shared<MenuFlyoutItem>();
    item->Text(text);
    menu->Items().push_back(item);
  }
  // The menu opens from the button at the top left, so that it falls into the region compared
  // below.
  menu->ShowAt(buttons[0]);
  Drawn();
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*Screen(0, 0, 480, 300), "host_page" + Suffix(), 0));
}

TEST_F(HostDrawingTest, WhatTheScreenShowsAfterAChangeIsAWholeRedraw) {
  dot->Background(Brush(40, 200, 40));
  // The button moves from 140 to 150, so the strip it leaves must show the page again. The golden
  // file fixes the look; the comparison with a full render finds leftovers of the old place.
  Canvas::SetLeft(*buttons[1], 150);
  Drawn();
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*Screen(0, 0, 480, 300), "host_page_changed" + Suffix(), 0));
  ExpectShownAsRedrawn(0, 0, 480, 300);
}

TEST_F(HostDrawingTest, ChangingOneSmallElementPaintsOnlyItsRegion) {
  Drawn();
  auto before = host->PaintedPixels();
  dot->Background(Brush(40, 40, 200));
  // Waiting for the first change of the counter alone would miss a second, needless paint; the
  // Drawn that follows lets it happen, and the exact count then fails.
  ASSERT_TRUE(WaitFor([&] { return host->PaintedPixels() != before; }));
  Drawn();
  // The damage keeps a view pixel around the element for its antialiased edges.
  EXPECT_EQ(host->PaintedPixels() - before, static_cast<std::uint64_t>(22 * 12 * Scale() * Scale()));
}

TEST_F(HostDrawingTest, AnIdleWindowPaintsNothingAndAsksForNoFrames) {
  Drawn();
  DesktopEvents display(host->NativeId());
  auto paints = host->PaintCount();
  // The test's own frame gives the window an occasion to paint. That frame moves FramesEnded but
  // must leave Frames at 0, since the window asked for none.
  OneFrame(display);
  EXPECT_EQ(host->PaintCount(), paints);
  EXPECT_EQ(display.Frames(), 0);
}

TEST_F(HostDrawingTest, APresentedEngineFramePaintsOnlyThePanelFromTheEnginesBuffer) {
  Drawn();
  auto before = host->PaintedPixels();
  surface->Present(Color{255, 10, 200, 90});
  ASSERT_TRUE(WaitFor([&] { return host->PaintedPixels() != before; }));
  Drawn();
  // The panel's 64 by 48 grows by one on each side, as the dot does: 3300 view pixels.
  EXPECT_EQ(host->PaintedPixels() - before, static_cast<std::uint64_t>(66 * 50 * Scale() * Scale()));
  auto shown = Screen(300, 200, 64, 48);
  auto pixel = Platform::Graphics::Testing::PixelAt(*shown, 5, 5);
  EXPECT_EQ(pixel, (Platform::Graphics::Testing::Bgra{90, 200, 10, 255}));
}

TEST_F(HostDrawingTest, FramesFollowTheDisplayOnlyWhileSomeoneListens) {
  int frames = 0;
  auto token = window->Rendering.add([&](const auto&, const RenderingEventArgs&) { ++frames; });
  // Nothing on the page changes here, so three frames in a row come from the listener alone.
  EXPECT_TRUE(WaitFor([&] { return frames >= 3; }));
  window->Rendering.remove(token);
  int seen = frames;
  // Counting starts after the listener is gone, so its earlier frames are not in the count.
  DesktopEvents display(host->NativeId());
  OneFrame(display);
  EXPECT_EQ(frames, seen);
  EXPECT_EQ(display.Frames(), 0);
}

TEST_F(HostDrawingTest, AStoryboardAdvancesOnTheDisplaysFramesUntilItEnds) {
  Drawn();
  DesktopEvents display(host->NativeId());
  auto fade = std::make_shared<DoubleAnimation>();
  fade->From(1.0);
  fade->To(0.0);
  fade->Duration(Duration(200ms));
  Storyboard::SetTarget(*fade, dot);
  Storyboard::SetTargetProperty(*fade, "Opacity");
  auto storyboard = std::make_shared<Storyboard>();
  storyboard->Children().push_back(fade);
  bool completed = false;
  storyboard->Completed.add([&](const auto&, const auto&) { completed = true; });
  auto painted = host->PaintedPixels();

  storyboard->Begin();
  EXPECT_TRUE(window->FramesWanted());
  // The animation is measured by the test's clock: 100 of 200 ms takes the opacity from 1 to 0.5.
  // The clock then stands still, so the wait below can compare with exactly 0.5 however many
  // frames pass.
  clock->Advance(100ms);
  dispatcher->RunUntilIdle();
  // No timer moves it: the display's next frame does.
  EXPECT_EQ(dot->Opacity(), 1.0);
  auto frames = display.Frames();
  ASSERT_TRUE(WaitFor([&] { return dot->Opacity() == 0.5; }));
  EXPECT_GT(display.Frames(), frames);
  Drawn();
  // Exactly one paint of the dot: frames that find the opacity unchanged at 0.5 add no damage.
  EXPECT_EQ(host->PaintedPixels() - painted, static_cast<std::uint64_t>(22 * 12 * Scale() * Scale()));
  // The region leaves 20 view pixels around the dot, so paint spilled outside its damage is seen
  // too.
  ExpectShownAsRedrawn(380, 230, 60, 50);

  clock->Advance(100ms);
  ASSERT_TRUE(WaitFor([&] { return completed; }));
  EXPECT_EQ(dot->Opacity(), 0.0);
  EXPECT_FALSE(window->FramesWanted());
  Drawn();
  ExpectShownAsRedrawn(380, 230, 60, 50);
  // Nothing animates any more: the display runs no frames for the window and nothing is painted.
  auto paints = host->PaintCount();
  frames = display.Frames();
  OneFrame(display);
  EXPECT_EQ(host->PaintCount(), paints);
  EXPECT_EQ(display.Frames(), frames);
}

TEST_F(HostDrawingTest, AMoveToAScreenOfAnotherScaleRedrawsEverythingInItsDevicePixels) {
  Drawn();
  int before = Scale(), after = before == 1 ? 2 : 1;
  int dpiChanges = 0;
  window->Display()->DpiChanged.add([&](const auto&, const auto&) { ++dpiChanges; });
  auto painted = host->PaintedPixels();
  // The forced scale outlives the test's window. The destructor puts the old one back even when an
  // ASSERT below leaves the test early.
  struct Restore {
    int scale;
    ~Restore() { DesktopEvents::ForceScale(scale); }
  } restore{before};
  DesktopEvents::ForceScale(after);
  ASSERT_TRUE(WaitFor([&] { return Scale() == after; }));
  EXPECT_EQ(dpiChanges, 1);
  EXPECT_EQ(window->Display()->RawPixelsPerViewPixel(), after);
  EXPECT_EQ(window->Display()->LogicalDpi(), 96.0 * after);
  // The size in view pixels stays, while the number of device pixels changes.
  EXPECT_EQ(window->Bounds(), (Rect{0, 0, 1280, 720}));
  ASSERT_TRUE(WaitFor([&] { return host->PaintedPixels() != painted; }));
  Drawn();
  // The whole window is painted once: at scale 2, 1280 by 720 view pixels are 3686400 device
  // pixels.
  EXPECT_EQ(host->PaintedPixels() - painted, static_cast<std::uint64_t>(1280 * 720 * after * after));
  ExpectShownAsRedrawn(0, 0, 480, 300);
}

}  // namespace
