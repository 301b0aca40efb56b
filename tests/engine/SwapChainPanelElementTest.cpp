// The engine's frames shown through the element tree's swap-chain panel.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/SwapChainPresenter.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "tests/support/DispatcherTest.h"

using namespace Inkora;
using namespace Inkora::Testing;
using Platform::Graphics::Testing::PixelAt;

namespace {

class SwapChainPanelElementTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(SwapChainPanelElementTest, APresentReachesTheElementOnTheUserInterfaceThread) {
  auto surface = std::make_shared<Inkora::SwapChainPanel>();
  auto engine = std::make_shared<DrawEngine>(std::make_shared<SwapChainPresenter>(surface, Platform::Graphics::Size{4, 4}));
  engine->AddLayer(std::make_shared<Layer>(FilledImage(engine->DrawContext(), 4, 4, Bgra{0, 0, 255, 255}), false));

  auto element = std::make_shared<Platform::UI::SwapChainPanel>();
  element->Surface(surface);
  const auto uiThread = std::this_thread::get_id();
  std::vector<std::thread::id> deliveries;
  std::vector<std::shared_ptr<const Platform::Graphics::Bitmap>> frames;
  element->FramePresented.add([&](const auto& sender, const auto&) {
    EXPECT_EQ(sender, element);
    deliveries.push_back(std::this_thread::get_id());
    frames.push_back(element->Frame());
  });

  // Presented on the user-interface thread: handed over at once.
  engine->Draw();
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0], uiThread);
  ASSERT_TRUE(frames[0]);
  EXPECT_EQ(frames[0], surface->FrontBuffer()) << "the engine's front buffer itself, not a copy";
  EXPECT_EQ(PixelAt(*frames[0], 2, 2), (Bgra{0, 0, 255, 255}));

  // Presented elsewhere: handed over when the user-interface thread runs.
  std::thread([&] { surface->Present(); }).join();
  EXPECT_EQ(deliveries.size(), 1u);
  dispatcher->RunUntilIdle();
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(deliveries[1], uiThread);
  EXPECT_EQ(frames[1], surface->FrontBuffer());

  // A surface given up no longer reaches the element, even with a present already on its way.
  std::thread([&] { surface->Present(); }).join();
  element->Surface(nullptr);
  engine->Draw();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(element->Frame(), nullptr);
}

}  // namespace
