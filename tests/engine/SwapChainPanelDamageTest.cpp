// A frame the engine presents redraws the swap-chain panel's part of the window and nothing else.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/SwapChainPresenter.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "platform/ui/window/Window.h"
#include "tests/support/DispatcherTest.h"

using namespace Inkora;
using namespace Inkora::Testing;
using Platform::UI::Canvas;
using Platform::UI::Rect;

namespace {

// Presents engine frames to a panel laid out in a window, then reads which rectangles the window
// wants repainted. Engine and element share one surface: the engine presents to it and the element
// shows what arrives. Damage from the first layout has to be taken and dropped before a frame is
// presented, or it would be mixed into the result.
class SwapChainPanelDamageTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(SwapChainPanelDamageTest, APresentedFrameDamagesThePanelsAreaOnly) {
  auto surface = std::make_shared<Inkora::SwapChainPanel>();
  auto engine =
      std::make_shared<DrawEngine>(std::make_shared<SwapChainPresenter>(surface, Platform::Graphics::Size{40, 30}));
  engine->AddLayer(std::make_shared<Layer>(FilledImage(engine->DrawContext(), 40, 30, Bgra{0, 0, 255, 255}), false));

  auto panel = std::make_shared<Platform::UI::SwapChainPanel>();
  panel->Width(40);
  panel->Height(30);
  Canvas::SetLeft(*panel, 30);
  Canvas::SetTop(*panel, 20);
  // A sibling clear of the panel. If a present damaged the whole canvas or window, the list of
  // rectangles would differ from the panel's own.
  auto neighbour = std::make_shared<Platform::UI::Border>();
  neighbour->Width(20);
  neighbour->Height(20);
  neighbour->Background(std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color{255, 0, 128, 0}));
  Canvas::SetLeft(*neighbour, 100);
  Canvas::SetTop(*neighbour, 60);
  auto canvas = std::make_shared<Canvas>();
  canvas->Children().Append(panel);
  canvas->Children().Append(neighbour);
  panel->Surface(surface);
  auto window = Platform::UI::Window::Create({160, 120});
  window->Content(canvas);
  dispatcher->RunUntilIdle();
  window->TakeDamage();

  // With the pixel of antialiasing the renderer may paint around it.
  const std::vector<Rect> panelArea{{29, 19, 42, 32}};
  engine->Draw();
  dispatcher->RunUntilIdle();
  // The panel lies at (30, 20) and is 40 by 30; one pixel more on each side gives left 29, top 19,
  // width 42 and height 32.
  EXPECT_EQ(window->TakeDamage().Rects(), panelArea);

  // Presented elsewhere: the damage comes with the frame, on the user-interface thread.
  std::thread([&] { surface->Present(); }).join();
  EXPECT_TRUE(window->TakeDamage().IsEmpty());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(window->TakeDamage().Rects(), panelArea);
  // Taking the damage also empties it, so a second read with no new frame finds nothing.
  EXPECT_TRUE(window->TakeDamage().IsEmpty());
}

}  // namespace
