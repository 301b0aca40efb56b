// The engine's frames as the element tree's renderer draws them.
#include <gtest/gtest.h>

#include <vector>

#include "EngineTestSupport.h"
#include "TestPictures.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/SwapChainPresenter.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "platform/ui/window/Window.h"
#include "tests/support/DispatcherTest.h"

using namespace Inkora;
using namespace Inkora::Testing;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Builds a 60 by 60 window whose canvas holds a 40 by 40 panel at (10, 10), and has the element
// renderer draw it into a bitmap for comparison. The engine presents to the shared surface, the
// panel takes its frame from there, and Drawn renders the whole window at a chosen scale. SetUp
// adds the layer but draws no frame, so a test that wants one has to call the engine's Draw first.
class SwapChainPanelDrawingTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    // Four quadrants of colour, so that a frame drawn turned or shifted shows.
    std::vector<Bgra> pixels;
    // Rows form the outer loop because ImageOf takes the pixels row by row, 40 to a row.
    for (std::uint32_t y = 0; y < 40; ++y)
      for (std::uint32_t x = 0; x < 40; ++x)
        pixels.push_back(x < 20 ? (y < 20 ? Bgra{0, 0, 220, 255} : Bgra{0, 200, 0, 255})
                                : (y < 20 ? Bgra{210, 0, 0, 255} : Bgra{0, 180, 180, 255}));
    engine->AddLayer(std::make_shared<Layer>(ImageOf(engine->DrawContext(), 40, pixels), false));

    window = Platform::UI::Window::Create({60, 60});
    auto canvas = std::make_shared<Platform::UI::Canvas>();
    canvas->Background(std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color::FromArgb(255, 240, 236, 228)));
    panel->Width(40);
    panel->Height(40);
    Platform::UI::Canvas::SetLeft(*panel, 10);
    Platform::UI::Canvas::SetTop(*panel, 10);
    panel->Surface(surface);
    // A child over the frame, as a page puts its controls over the canvas.
    auto badge = std::make_shared<Platform::UI::Border>();
    badge->Width(10);
    badge->Height(10);
    // Alpha 192 of 255 lets about a quarter of the frame show through, so the golden pictures
    // record the blending as well as the order.
    badge->Background(std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color::FromArgb(192, 255, 255, 255)));
    badge->HorizontalAlignment(Platform::UI::HorizontalAlignment::Left);
    badge->VerticalAlignment(Platform::UI::VerticalAlignment::Top);
    panel->Children().Append(badge);
    canvas->Children().Append(panel);
    window->Content(canvas);
    dispatcher->RunUntilIdle();
  }

  std::shared_ptr<Platform::Graphics::Bitmap> Drawn(double scale) {
    // Scale 2 gives a target 120 pixels on a side; a fraction of a pixel is cut off, not rounded.
    const auto side = static_cast<std::uint32_t>(60 * scale);
    auto target = Platform::Graphics::Bitmap::Create({side, side});
    renderer.Draw(*window, target, scale);
    return target;
  }

  // Has to stay above engine, whose initialiser reads it: members are initialised in the order of
  // their declaration.
  std::shared_ptr<Inkora::SwapChainPanel> surface = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DrawEngine> engine =
      std::make_shared<DrawEngine>(std::make_shared<SwapChainPresenter>(surface, Platform::Graphics::Size{40, 40}));
  std::shared_ptr<Platform::UI::SwapChainPanel> panel = std::make_shared<Platform::UI::SwapChainPanel>();
  std::shared_ptr<Platform::UI::Window> window;
  Platform::UI::ElementRenderer renderer;
};

}  // namespace

TEST_F(SwapChainPanelDrawingTest, APresentedEngineFrameIsDrawnWithTheChildrenOverIt) {
  engine->Draw();
  // The present happened on this thread, so the panel has its frame at once and the dispatcher
  // need not run.
  ASSERT_TRUE(panel->Frame());
  EXPECT_TRUE(MatchesGolden(*Drawn(1), "swap_chain_panel_frame_x1", 0));
  EXPECT_TRUE(MatchesGolden(*Drawn(2), "swap_chain_panel_frame_x2", 0));
}

TEST_F(SwapChainPanelDrawingTest, TheFrameIsDrawnFromTheEnginesOwnBuffer) {
  engine->Draw();
  const auto front = surface->FrontBuffer();
  ASSERT_EQ(panel->Frame(), front);
  // Less the panel's offset of 10, window pixel (45, 45) is frame pixel (35, 35), in the lower
  // right quadrant.
  EXPECT_EQ(PixelAt(*Drawn(1), 45, 45), (Bgra{0, 180, 180, 255}));
  // Written straight into the engine's front buffer, with no present: the next drawing shows it,
  // so nothing was copied out of that buffer on the way.
  auto& buffer = const_cast<Platform::Graphics::Bitmap&>(*front);
  for (std::uint32_t y = 30; y < 40; ++y)
    for (std::uint32_t x = 30; x < 40; ++x) {
      // Rows lie Stride() bytes apart, which may be more than the 160 bytes that 40 pixels fill.
      std::uint8_t* pixel = buffer.Bits() + y * buffer.Stride() + x * 4;
      pixel[0] = 10, pixel[1] = 20, pixel[2] = 30, pixel[3] = 255;
    }
  buffer.MarkDirty();
  EXPECT_EQ(PixelAt(*Drawn(1), 45, 45), (Bgra{10, 20, 30, 255}));
}

TEST_F(SwapChainPanelDrawingTest, WithoutAFrameOnlyThePanelsChildrenShow) {
  const auto picture = Drawn(1);
  // Bgra lists blue first, so the background set as red 240, green 236, blue 228 reads back as
  // 228, 236, 240.
  EXPECT_EQ(PixelAt(*picture, 45, 45), (Bgra{228, 236, 240, 255})) << "the canvas's background";
}
