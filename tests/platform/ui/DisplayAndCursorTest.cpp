/*
 * Covers what a window shows beyond its elements: the display's scale, the pointer's shape, cache
 * modes read from markup, and frames drawn by an outside surface. Most tests set a state, count
 * the change events, and repeat the same state to show that no event follows. Threads matter in
 * two places: display information depends on the calling thread, and a surface may present from a
 * thread other than the panel's. In both, the worker is joined before the test reads what it
 * wrote.
 */
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "platform/graphics/IFrameSurface.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/media/CacheMode.h"
#include "platform/ui/input/CoreCursor.h"
#include "platform/ui/window/DisplayInformation.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/text/PasswordBox.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/markup/XamlReader.h"
#include "tests/platform/ui/UiTest.h"

namespace Lumiva::Testing {
namespace {

using namespace Platform::UI;

class DisplayAndCursorTest : public UiTest {};

TEST_F(DisplayAndCursorTest, TheHostReportsTheDisplaysScale) {
  auto display = DisplayInformation::GetForCurrentView();
  ASSERT_EQ(display, window->Display());
  EXPECT_EQ(display->LogicalDpi(), 96);
  EXPECT_EQ(display->RawPixelsPerViewPixel(), 1);

  int changes = 0;
  display->DpiChanged.add([&](const auto& sender, const auto&) {
    EXPECT_EQ(sender, display);
    ++changes;
  });
  // Takes the DPI and the raw pixels per view pixel together. Both change here, yet there is a
  // single event; further down, a change of the scale alone from 2 to 1.5 raises the second.
  display->Update(192, 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(DisplayInformation::GetForCurrentView()->LogicalDpi(), 192);
  EXPECT_EQ(display->RawPixelsPerViewPixel(), 2);
  display->Update(192, 2);
  EXPECT_EQ(changes, 1) << "no change, no event";
  display->Update(192, 1.5);
  EXPECT_EQ(changes, 2);

  // Each bad number is tried in either place beside a good one, to show that both are checked. The
  // good half must not be stored either: after the loop the DPI is still 192, not 96, and no event
  // has been raised.
  for (double bad : {0.0, -96.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(display->Update(bad, 1), Platform::Runtime::ArgumentException);
    EXPECT_THROW(display->Update(96, bad), Platform::Runtime::ArgumentException);
  }
  EXPECT_EQ(display->LogicalDpi(), 192);
  EXPECT_EQ(changes, 2);

  // A thread without a window sees the defaults, whatever this window's display says.
  double elsewhere = 0;
  // Joined at once, so the result is written before it is read. The thread has no window and gets
  // 96, while this window's display says 192.
  std::thread([&] { elsewhere = DisplayInformation::GetForCurrentView()->LogicalDpi(); }).join();
  EXPECT_EQ(elsewhere, 96);
}

TEST_F(DisplayAndCursorTest, TheWindowsPointerCursor) {
  ASSERT_TRUE(window->PointerCursor());
  EXPECT_EQ(window->PointerCursor()->Type(), CoreCursorType::Arrow);
  int changes = 0;
  window->PointerCursorChanged.add([&](const auto&, const auto&) { ++changes; });

  // Pins the numeric value of each cursor type. The numbers are not consecutive, so adding or
  // reordering enum members without explicit values would break this table.
  struct Case {
    CoreCursorType type;
    int number;
  };
  const Case cases[] = {{CoreCursorType::Arrow, 0},
                        {CoreCursorType::Cross, 1},
                        {CoreCursorType::Hand, 3},
                        {CoreCursorType::IBeam, 5},
                        {CoreCursorType::SizeAll, 6},
                        {CoreCursorType::SizeNortheastSouthwest, 7},
                        {CoreCursorType::SizeNorthSouth, 8},
                        {CoreCursorType::SizeNorthwestSoutheast, 9},
                        {CoreCursorType::SizeWestEast, 10},
                        {CoreCursorType::Wait, 13}};
  for (const auto& c : cases) {
    // A new object each time. The first case is an arrow like the cursor the window starts with,
    // but it still counts as a change because it is another object, which is how ten cases make
    // ten events.
    auto cursor = std::make_shared<CoreCursor>(c.type, 0);
    EXPECT_EQ(static_cast<int>(cursor->Type()), c.number);
    window->PointerCursor(cursor);
    EXPECT_EQ(window->PointerCursor(), cursor);
  }
  EXPECT_EQ(changes, 10);
  window->PointerCursor(window->PointerCursor());
  EXPECT_EQ(changes, 10) << "the same cursor again is no change";
  // Null is a valid state that hides the pointer, and going to it counts as the eleventh change.
  window->PointerCursor(nullptr);
  EXPECT_EQ(window->PointerCursor(), nullptr) << "hidden";
  EXPECT_EQ(changes, 11);
}

TEST_F(DisplayAndCursorTest, TextBoxesShowTheIBeamWhileThePointerIsOverThem) {
  // Backgrounds make them take hits, as their look will.
  auto white = std::make_shared<SolidColorBrush>(Color{255, 255, 255, 255});
  auto grid = std::make_shared<Grid>();
  auto box = std::make_shared<TextBox>();
  box->Background(white);
  box->Width(100);
  box->Height(30);
  box->HorizontalAlignment(HorizontalAlignment::Left);
  box->VerticalAlignment(VerticalAlignment::Top);
  auto password = std::make_shared<PasswordBox>();
  password->Background(white);
  password->Width(100);
  password->Height(30);
  password->HorizontalAlignment(HorizontalAlignment::Left);
  password->VerticalAlignment(VerticalAlignment::Top);
  // The top margin puts the password box at heights 100 to 130, below the text box at 0 to 30. So
  // (20, 10) is over the first, (20, 110) over the second, and (300, 250) over neither.
  password->Margin({0, 100, 0, 0});
  grid->Children().Append(box);
  grid->Children().Append(password);
  Show(grid);
  // A shape other than the default arrow, so that giving back the earlier cursor can be told from
  // resetting to the default.
  auto cross = std::make_shared<CoreCursor>(CoreCursorType::Cross, 1);
  window->PointerCursor(cross);

  Move({300, 250});
  EXPECT_EQ(window->PointerCursor(), cross);
  Move({20, 10});
  ASSERT_TRUE(window->PointerCursor());
  EXPECT_EQ(window->PointerCursor()->Type(), CoreCursorType::IBeam);
  // A second move inside the same box must not take the I-beam for the earlier cursor, or leaving
  // would give back an I-beam instead of the cross.
  Move({40, 15});
  EXPECT_EQ(window->PointerCursor()->Type(), CoreCursorType::IBeam);
  Move({300, 250});
  EXPECT_EQ(window->PointerCursor(), cross) << "the shape before is given back";
  Move({20, 110});
  EXPECT_EQ(window->PointerCursor()->Type(), CoreCursorType::IBeam);
  // Ends the hover without a move onto another element; the cross has to come back this way too.
  Input().PointerLeft(1);
  EXPECT_EQ(window->PointerCursor(), cross);

  // A shape set while the pointer is over the box stays when it leaves.
  Move({20, 10});
  // Set by the program during the hover. On leaving, the box must notice that the current cursor
  // is no longer its own and leave it alone, so neither the cross nor the I-beam returns.
  auto wait = std::make_shared<CoreCursor>(CoreCursorType::Wait, 0);
  window->PointerCursor(wait);
  Move({300, 250});
  EXPECT_EQ(window->PointerCursor(), wait);
}

TEST_F(DisplayAndCursorTest, CacheModeIsAcceptedFromMarkup) {
  auto grid = std::dynamic_pointer_cast<Grid>(XamlReader::LoadText(
      R"(<Grid xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" CacheMode="BitmapCache">
           <Grid><Grid.CacheMode><BitmapCache/></Grid.CacheMode></Grid>
         </Grid>)",
      "ms-appx:///Cache.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(grid);
  // The outer grid names its cache mode in an attribute, which needs a conversion from text; the
  // inner one gives it as an element. Both must end as a BitmapCache object.
  EXPECT_TRUE(std::dynamic_pointer_cast<BitmapCache>(grid->CacheMode()));
  auto inner = std::dynamic_pointer_cast<Grid>(grid->Children().GetAt(0));
  ASSERT_TRUE(inner);
  EXPECT_TRUE(std::dynamic_pointer_cast<BitmapCache>(inner->CacheMode()));
  EXPECT_EQ(std::make_shared<Grid>()->CacheMode(), nullptr);
  // An unknown name is an error in the markup; it is not ignored or read as null.
  EXPECT_THROW(XamlReader::LoadText(
                   R"(<Grid xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" CacheMode="Everything"/>)",
                   "ms-appx:///Cache.xaml", XamlReader::Scope::Application),
               XamlParseException);
}

// A surface that presents when told, on whatever thread tells it.
class TestSurface : public Platform::Graphics::IFrameSurface {
 public:
  std::shared_ptr<const Platform::Graphics::Bitmap> FrontBuffer() const override { return front; }
  Platform::Runtime::Event<>& Presented() override { return presented; }
  // Replaces the buffer before raising the event, so a handler that asks for the front buffer gets
  // the new frame. Each call makes a new bitmap, which lets a test compare frames by pointer. The
  // handlers run on the calling thread.
  void Present() {
    front = Platform::Graphics::Bitmap::Create(Platform::Graphics::SizeU{2, 2});
    presented();
  }
  std::shared_ptr<const Platform::Graphics::Bitmap> front;
  Platform::Runtime::Event<> presented;
};

TEST_F(DisplayAndCursorTest, ASwapChainPanelShowsItsSurfacesFrames) {
  auto panel = std::dynamic_pointer_cast<SwapChainPanel>(XamlReader::LoadText(
      R"(<SwapChainPanel xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"><Grid/></SwapChainPanel>)",
      "ms-appx:///Panel.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Children().Size(), 1u) << "children sit over the frames";
  EXPECT_EQ(panel->Frame(), nullptr);
  auto surface = std::make_shared<TestSurface>();
  panel->Surface(surface);
  int shown = 0;
  // The check inside the handler holds for frames from either thread: the event must reach
  // listeners on the dispatcher's thread.
  panel->FramePresented.add([&](const auto&, const auto&) {
    EXPECT_TRUE(dispatcher->HasThreadAccess());
    ++shown;
  });
  // Presented on the panel's own thread, the frame is shown at once, without running the
  // dispatcher.
  surface->Present();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(panel->Frame(), surface->front);
  // Presented from a worker, the frame is queued: the count stays 1 after the join and becomes 2
  // once the dispatcher has run.
  std::thread([&] { surface->Present(); }).join();
  EXPECT_EQ(shown, 1);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(shown, 2);

  // A panel that goes away leaves the surface with nothing to call.
  std::thread([&] { surface->Present(); }).join();
  // The worker's frame is still queued when the test lets go of the panel. Running the dispatcher
  // then must neither touch the dead panel nor raise its event, so the count stays 2.
  panel.reset();
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(surface->presented.HasHandlers());
  surface->Present();
  EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace Lumiva::Testing
