/*
 * Tests the render timer, the panel's buffers, the frame renderer and the page that joins them.
 * Time comes from a counter moved by hand, so the number of steps and the leftover time are exact.
 * A panel's size, scale and orientation go into the device resources, and the tests read back the
 * buffer and the rotation that result. The renderer needs an update that counts a frame before it
 * draws, and the frame can be read once it has been presented.
 */
#include "engine/core/DirectXPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/EngineException.h"
#include "platform/runtime/Exceptions.h"

using namespace Inkora;
using Platform::Graphics::SizeF;
using Platform::Graphics::SizeU;

namespace {

// A counter the test moves by hand, 10 MHz so counts and ticks agree.
struct ManualCounter {
  std::uint64_t now = 1'000'000;
  // The timer's function captures this object by pointer, so the counter must outlive the timer
  // and must not be moved meanwhile.
  RenderStepTimer Timer() {
    return RenderStepTimer([this] { return now; }, RenderStepTimer::TicksPerSecond);
  }
};

// Notes the callbacks in the order they arrive. The resources are given a plain pointer to it, so
// it must live as long as they may call it.
class Recorder final : public IDeviceNotify {
 public:
  void OnDeviceLost() override { calls.push_back("lost"); }
  void OnDeviceRestored() override { calls.push_back("restored"); }
  std::vector<std::string> calls;
};

// Uses one scale for both directions and a fixed 96 DPI, so a test states just what it varies.
PanelInfo Panel(SizeF size, float scale = 1, DisplayOrientations native = DisplayOrientations::Landscape,
                DisplayOrientations current = DisplayOrientations::Landscape) {
  return {size, scale, scale, 96, native, current};
}

std::uint32_t PixelOf(const Platform::Graphics::Bitmap& bitmap, std::uint32_t x, std::uint32_t y) {
  std::uint32_t p;
  // Copies the four bytes as they lie in memory. On a little-endian machine blue ends up in the
  // lowest byte and alpha in the highest, the 0xAARRGGBB order used for the expected colour.
  std::memcpy(&p, bitmap.Bits() + std::size_t{bitmap.Stride()} * y + 4 * std::size_t{x}, 4);
  return p;
}

}  // namespace

TEST(RenderStepTimerTest, CountsVariableStepsAndClampsStalls) {
  ManualCounter counter;
  RenderStepTimer timer = counter.Timer();
  int updates = 0;
  counter.now += 166'000;
  timer.Tick([&] { ++updates; });
  EXPECT_EQ(timer.ElapsedTicks(), 166'000u);
  EXPECT_EQ(timer.FrameCount(), 1u);
  // A five-second stall counts as a tenth of a second.
  counter.now += 50'000'000;
  timer.Tick([&] { ++updates; });
  // The total grows by the clamped step, 166,000 + 1,000,000, not by the time that really went by.
  EXPECT_EQ(timer.ElapsedTicks(), 1'000'000u);
  EXPECT_EQ(timer.TotalTicks(), 1'166'000u);
  EXPECT_EQ(updates, 2);
  // The frames of the last full second become the rate.
  EXPECT_EQ(timer.FramesPerSecond(), 2u);
}

TEST(RenderStepTimerTest, FixedStepsRunWhatHasBuiltUp) {
  ManualCounter counter;
  RenderStepTimer timer = counter.Timer();
  timer.IsFixedTimeStep(true);
  int updates = 0;
  // Within a quarter millisecond of 1/60 s: exactly one frame, nothing left over.
  counter.now += 165'000;
  timer.Tick([&] { ++updates; });
  EXPECT_EQ(updates, 1);
  // One step is 10,000,000 / 60 = 166,666 ticks. The 165,000 that passed are 1,666 short, within
  // the 2,500 ticks of a quarter millisecond, so they count as a full step.
  EXPECT_EQ(timer.TotalTicks(), 166'666u);
  counter.now += 100'000;
  timer.Tick([&] { ++updates; });
  EXPECT_EQ(updates, 1);
  counter.now += 240'000;  // 340,000 built up: two frames
  timer.Tick([&] { ++updates; });
  // Two steps take 333,332 of the 340,000 ticks, which leaves 6,668 for later. Together with the
  // first frame that makes three updates.
  EXPECT_EQ(updates, 3);
  // The elapsed time stays that of a single step even when one Tick runs two of them.
  EXPECT_EQ(timer.ElapsedTicks(), 166'666u);
  EXPECT_EQ(timer.FrameCount(), 3u);
}

// Buffers are logical size × composition scale, at least one pixel, turned with the display.
TEST(DeviceResourcesTest, BuffersFollowThePanelAndTheDisplay) {
  using O = DisplayOrientations;
  struct Case {
    PanelInfo panel;
    DisplayRotation rotation;
    SizeU buffer;
  };
  // Quarter turns swap width and height, a half turn keeps them. Scaled sizes are rounded to the
  // nearest pixel, 10.4 to 10 and 10.6 to 11, and an empty panel still gets a 1 × 1 buffer.
  const Case cases[] = {
      {Panel({0, 0}), DisplayRotation::Identity, {1, 1}},
      {Panel({1280, 720}, 1.5f), DisplayRotation::Identity, {1920, 1080}},
      {Panel({1280, 720}, 1, O::Landscape, O::Portrait), DisplayRotation::Rotate270, {720, 1280}},
      {Panel({1280, 720}, 1, O::Landscape, O::PortraitFlipped), DisplayRotation::Rotate90, {720, 1280}},
      {Panel({1280, 720}, 1, O::Landscape, O::LandscapeFlipped), DisplayRotation::Rotate180, {1280, 720}},
      {Panel({300, 200}, 1, O::Portrait, O::Landscape), DisplayRotation::Rotate90, {200, 300}},
      {Panel({300, 200}, 1, O::Portrait, O::LandscapeFlipped), DisplayRotation::Rotate270, {200, 300}},
      {Panel({300, 200}, 1, O::Portrait, O::PortraitFlipped), DisplayRotation::Rotate180, {300, 200}},
      {Panel({10.4f, 10.6f}), DisplayRotation::Identity, {10, 11}},
  };
  for (const Case& c : cases) {
    DeviceResources resources;
    resources.SetSwapChainPanel(c.panel);
    EXPECT_EQ(resources.Rotation(), c.rotation);
    EXPECT_EQ(resources.BackBuffer()->PixelSize(), c.buffer) << c.panel.actualSize.width;
    // The context must draw into the new buffer, not into one from before the size was set.
    EXPECT_EQ(resources.Context()->Target(), resources.BackBuffer());
  }
}

TEST(DeviceResourcesTest, RebuildsOnlyForChangesAndRefusesBadSizes) {
  DeviceResources resources;
  resources.SetSwapChainPanel(Panel({200, 100}, 1.25f));
  const auto buffer = resources.BackBuffer();
  // These four calls repeat the values already set, so the buffer must remain the same object and
  // its content is not thrown away.
  resources.SetCompositionScale(1.25f, 1.25f);
  resources.SetLogicalSize({200, 100});
  resources.SetDpi(96);
  resources.SetCurrentOrientation(DisplayOrientations::Landscape);
  EXPECT_EQ(resources.BackBuffer(), buffer);
  resources.SetCompositionScale(2, 2);
  EXPECT_NE(resources.BackBuffer(), buffer);
  EXPECT_EQ(resources.BackBuffer()->PixelSize(), (SizeU{400, 200}));

  EXPECT_THROW(resources.SetLogicalSize({-1, 10}), Platform::Runtime::ArgumentException);
  EXPECT_THROW(DeviceResources().SetSwapChainPanel(Panel({10, -1})), Platform::Runtime::ArgumentException);
  // The refused size must leave the earlier one in force.
  EXPECT_EQ(resources.LogicalSize(), (SizeF{200, 100}));
  EXPECT_THROW(resources.SetCurrentOrientation(DisplayOrientations::None), EngineException);
}

// Drawing in the panel's orientation lands on the turned buffer.
TEST(DeviceResourcesTest, TheOrientationTransformTurnsOntoTheBuffer) {
  DeviceResources resources;
  resources.SetSwapChainPanel(Panel({300, 200}, 1, DisplayOrientations::Landscape, DisplayOrientations::PortraitFlipped));
  // The turned buffer is 200 × 300, so the panel's top left corner lands on the buffer's top right
  // corner.
  const auto p = resources.OrientationTransform2D().TransformPoint({0, 0});
  EXPECT_NEAR(p.x, 200, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST(DeviceResourcesTest, ALostDeviceIsMadeAgainWithNoticeBeforeAndAfter) {
  DeviceResources resources;
  Recorder recorder;
  // Registered before the panel is set, which shows that setting up a panel sends no notice: the
  // two recorded calls come from the loss alone.
  resources.RegisterDeviceNotify(&recorder);
  resources.SetSwapChainPanel(Panel({64, 32}));
  const auto context = resources.Context();
  resources.HandleDeviceLost();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"lost", "restored"}));
  EXPECT_NE(resources.Context(), context);
  // The panel's size survives the loss, so nobody has to set the panel again.
  EXPECT_EQ(resources.BackBuffer()->PixelSize(), (SizeU{64, 32}));
}

// Nothing is drawn before the timer has counted a frame; then the frame is cornflower blue.
TEST(InkoraMainTest, RendersCornflowerBlueOnceAFrameIsCounted) {
  auto resources = std::make_shared<DeviceResources>();
  resources->SetSwapChainPanel(Panel({8, 4}));
  ManualCounter counter;
  InkoraMain main(resources, counter.Timer());
  EXPECT_FALSE(main.Render());
  // Just one frame's worth of time; Update passes it to the timer, and Render then finds a counted
  // frame.
  counter.now += 166'666;
  main.Update();
  ASSERT_TRUE(main.Render());
  resources->Present();
  const auto frame = resources->PresentedFrame();
  ASSERT_TRUE(frame);
  // The last pixel of the 8 × 4 buffer, so the colour must have reached the far corner.
  EXPECT_EQ(PixelOf(*frame, 7, 3), 0xFF6495EDu);
}

TEST(DirectXPageTest, StartsAndStopsItsLoopAndRefusesCallsOnceDisposed) {
  auto page = std::make_shared<DirectXPage>(Panel({0, 0}));
  EXPECT_EQ(page->Resources()->BackBuffer()->PixelSize(), (SizeU{1, 1}));
  DirectXPage::PropertySet state;
  page->SaveInternalState(state);
  EXPECT_TRUE(state.empty());
  page->LoadInternalState(state);
  page->OnVisibilityChanged(false);
  EXPECT_FALSE(page->IsWindowVisible());
  // Size and scale are followed while the window is hidden: 30 × 20 at scale 2 gives 60 × 40.
  page->OnSizeChanged({30, 20});
  page->OnCompositionScaleChanged(2, 2);
  EXPECT_EQ(page->Resources()->RenderTargetSize(), (SizeF{60, 40}));
  page->OnVisibilityChanged(true);
  // Disposed while visible, and then once more: the second call must do nothing rather than raise
  // as the other calls do.
  page->Dispose();
  page->Dispose();
  EXPECT_THROW(page->Resources(), Platform::Runtime::ObjectDisposedException);
  EXPECT_THROW(page->SaveInternalState(state), Platform::Runtime::ObjectDisposedException);
}
