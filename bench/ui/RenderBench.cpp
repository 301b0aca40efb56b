// Drawing the element tree: a 1920 × 1080 view of about 1,000 elements (panels, borders, texts,
// pictures, shapes) next to issuing the same fills, strokes, bitmaps and texts straight through the
// graphics and text layers (target: within 1.5× of them, under 16 ms); a 64 × 64 damaged region of
// that view redrawn (target: under 1 ms); and a newly presented 1920 × 1080 engine frame drawn in a
// swap-chain panel (target: one blit under 4 ms, with no allocation).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SwapChainPanel.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/text/FilledTextRenderer.h"
#include "platform/text/TextLayout.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/shapes/Ellipse.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/shapes/Rectangle.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/window/Window.h"
#include "bench/support/CountedAllocations.h"

namespace RenderBench {

using namespace Platform::UI;
namespace G = Platform::Graphics;

// The counts give 170 cards, which with the canvas make 170 * 6 + 1 = 1,021 elements. The spacing
// in View is fitted to them: one more column or row would run past the edge of the 1920 × 1080
// window.
constexpr int kColumns = 17;
constexpr int kRows = 10;

G::ColorF ColorF(Color c) { return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f}; }

std::shared_ptr<BitmapImage> Picture(Platform::Threading::Dispatcher& dispatcher) {
  Platform::Imaging::PixelBuffer pixels(64, 48);
  for (std::uint32_t y = 0; y < 48; ++y)
    for (std::uint32_t x = 0; x < 64; ++x) {
      auto* p = pixels.Row(y) + x * 4;
      // The factors keep the gradients inside a byte: 63 * 4 = 252 and 47 * 5 = 235. With alpha at
      // 255 the premultiplied and plain values are the same.
      p[0] = static_cast<std::uint8_t>(x * 4), p[1] = static_cast<std::uint8_t>(y * 5), p[2] = 128, p[3] = 255;
    }
  using namespace Platform::Imaging;
  auto bytes = BitmapEncoder::Encode(ImageFormat::Png, {pixels.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Premultiplied, 96, 96});
  auto picture = std::make_shared<BitmapImage>();
  auto load = picture->SetSourceAsync(std::move(bytes));
  // The load is asynchronous, so the dispatcher runs until it ends; DrawDirectly later reads the
  // decoded pixels from this picture.
  dispatcher.RunUntil(load);
  return picture;
}

// 170 cards of six elements each over a canvas: a framed border holding a stack of a text, a
// picture, an ellipse and a bar.
std::shared_ptr<Canvas> View(const std::shared_ptr<BitmapImage>& picture) {
  auto root = std::make_shared<Canvas>();
  root->Background(std::make_shared<SolidColorBrush>(Color::FromArgb(255, 240, 240, 236)));
  auto frame = std::make_shared<SolidColorBrush>(Color::FromArgb(255, 40, 40, 48));
  auto ink = std::make_shared<SolidColorBrush>(Color::FromArgb(255, 20, 30, 60));
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const int n = row * kColumns + column;
      auto card = std::make_shared<Border>();
      card->Width(106);
      card->Height(100);
      // Stays between 100 and 199, so it fits a byte: card 99 gets 199 and card 100 starts again
      // at 100. DrawDirectly repeats this formula and must change with it.
      card->Background(std::make_shared<SolidColorBrush>(Color::FromArgb(255, static_cast<std::uint8_t>(100 + n % 100), 180, 210)));
      card->BorderBrush(frame);
      card->BorderThickness(Thickness(1));
      // The last column runs from 4 + 16 * 112 = 1796 to 1902 and the last row from 967 to 1067,
      // so all cards lie wholly inside the view.
      Canvas::SetLeft(*card, 4 + column * 112);
      Canvas::SetTop(*card, 4 + row * 107);
      auto stack = std::make_shared<StackPanel>();
      auto text = std::make_shared<TextBlock>();
      text->Text("Card " + std::to_string(n));
      text->FontSize(12);
      text->Foreground(ink);
      auto image = std::make_shared<Image>();
      image->Source(picture);
      image->Width(48);
      image->Height(32);
      auto ellipse = std::make_shared<Ellipse>();
      ellipse->Width(20);
      ellipse->Height(20);
      ellipse->Fill(std::make_shared<SolidColorBrush>(Color::FromArgb(255, 220, 120, 40)));
      ellipse->Stroke(frame);
      ellipse->StrokeThickness(2);
      auto bar = std::make_shared<Rectangle>();
      bar->Width(60);
      bar->Height(8);
      bar->Fill(ink);
      // DrawDirectly takes these children by index, 0 for the text to 3 for the bar, so the order
      // must stay the same.
      stack->Children().Append(text);
      stack->Children().Append(image);
      stack->Children().Append(ellipse);
      stack->Children().Append(bar);
      card->Child(stack);
      root->Children().Append(card);
    }
  }
  return root;
}

struct Scene {
  // The order matters: loading the picture needs the dispatcher, the view needs the picture, and
  // the layout pass gives the offsets, sizes and text layouts that DrawDirectly reads.
  Scene() {
    dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
    picture = Picture(*dispatcher);
    window = Window::Create({1920, 1080});
    window->Content(View(picture));
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
    target = G::Bitmap::Create({1920, 1080});
  }
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<BitmapImage> picture;
  std::shared_ptr<Window> window;
  std::shared_ptr<G::Bitmap> target;
  // Shared by DrawView and RedrawDamagedRegion, so what it keeps from one frame can serve the
  // next.
  ElementRenderer renderer;
};

// Kept to the end of the process: an element tree must not outlive its thread's dispatcher,
// which goes before static objects do.
Scene& TheScene() {
  static Scene* scene = new Scene;
  return *scene;
}

std::size_t ElementCount(UIElement& element) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < element.VisualChildrenCount(); ++i) count += ElementCount(*element.VisualChild(i));
  return count;
}

void DrawView(benchmark::State& state) {
  auto& scene = TheScene();
  for (auto _ : state) scene.renderer.Draw(*scene.window, scene.target, 1);
  // Counted after the loop, so the walk through the tree adds nothing to the frame time.
  state.counters["elements"] = static_cast<double>(ElementCount(*scene.window->Content()));
}
BENCHMARK(DrawView)->Unit(benchmark::kMillisecond);

// The same view drawn by a renderer that has kept nothing yet: every text and shape rasterised.
void DrawViewFirstFrame(benchmark::State& state) {
  auto& scene = TheScene();
  for (auto _ : state) {
    ElementRenderer renderer;
    renderer.Draw(*scene.window, scene.target, 1);
  }
}
BENCHMARK(DrawViewFirstFrame)->Unit(benchmark::kMillisecond);

// The same drawing written by hand: one call per fill, stroke, picture and text.
void DrawDirectly(benchmark::State& state) {
  auto& scene = TheScene();
  auto context = G::DeviceContext::Create();
  // The calls are prepared once from the laid-out view and replayed each frame, so reading the
  // tree and creating brushes stay outside the timing. They capture by value because x, y, fill
  // and the like end with their turn of the loop, before the calls run.
  std::vector<std::function<void(G::DeviceContext&)>> calls;
  auto background = G::SolidColorBrush::Create(ColorF(Color::FromArgb(255, 240, 240, 236)));
  auto frame = G::SolidColorBrush::Create(ColorF(Color::FromArgb(255, 40, 40, 48)));
  auto ink = G::SolidColorBrush::Create(ColorF(Color::FromArgb(255, 20, 30, 60)));
  auto orange = G::SolidColorBrush::Create(ColorF(Color::FromArgb(255, 220, 120, 40)));
  auto pixels = scene.picture->Pixels();
  auto bitmap = G::Bitmap::Create({pixels->Width(), pixels->Height()}, pixels->Bytes(), static_cast<std::uint32_t>(pixels->Stride()));
  calls.push_back([=](G::DeviceContext& dc) {
    dc.Transform(G::Matrix3x2::Identity());
    dc.FillRectangle({0, 0, 1920, 1080}, *background);
  });
  // The casts rely on the tree View builds: a reference cast throws std::bad_cast when an element
  // has another type.
  auto& root = dynamic_cast<Canvas&>(*scene.window->Content());
  int n = 0;
  for (const auto& child : root.Children()) {
    auto& card = dynamic_cast<Border&>(*child);
    const float x = static_cast<float>(card.VisualOffset().X), y = static_cast<float>(card.VisualOffset().Y);
    // n counts the children in the order View appended them, so card 5 gets red 105 here as there.
    auto fill = G::SolidColorBrush::Create(ColorF(Color::FromArgb(255, static_cast<std::uint8_t>(100 + n++ % 100), 180, 210)));
    calls.push_back([=](G::DeviceContext& dc) {
      dc.Transform(G::Matrix3x2::Translation(x, y));
      // Rectangles are given by their edges, so this fills 104 × 98 inside a frame 1 wide. The
      // side strips run only from 1 to 99, between the top and bottom ones, so no corner is
      // painted twice.
      dc.FillRectangle({1, 1, 105, 99}, *fill);
      dc.FillRectangle({0, 0, 106, 1}, *frame);
      dc.FillRectangle({0, 99, 106, 100}, *frame);
      dc.FillRectangle({0, 1, 1, 99}, *frame);
      dc.FillRectangle({105, 1, 106, 99}, *frame);
    });
    auto& stack = dynamic_cast<StackPanel&>(*card.Child());
    auto text = std::dynamic_pointer_cast<TextBlock>(stack.Children().GetAt(0));
    auto layout = text->Layout();
    // These elements sit inside the stack, so their place comes from the whole chain up to the
    // root. Only the offset is kept, which is enough as long as the view holds no scaling or
    // rotation.
    auto at = [&](const UIElement& element) {
      const Matrix m = element.TransformToRoot();
      return G::Matrix3x2::Translation(static_cast<float>(m.OffsetX), static_cast<float>(m.OffsetY));
    };
    const auto textAt = at(*text), imageAt = at(*stack.Children().GetAt(1)), ellipseAt = at(*stack.Children().GetAt(2)),
               barAt = at(*stack.Children().GetAt(3));
    const auto size = stack.Children().GetAt(1)->RenderSize();
    calls.push_back([=](G::DeviceContext& dc) {
      dc.Transform(textAt);
      Platform::Text::FilledTextRenderer renderer(dc, *ink);
      layout->Draw(renderer);
      dc.Transform(imageAt);
      dc.DrawBitmap(*bitmap, G::RectF{0, 0, static_cast<float>(size.Width), static_cast<float>(size.Height)});
      dc.Transform(ellipseAt);
      // A stroke of 2 lies half on each side of its line, so the radius is 10 - 1 = 9 and the
      // outer edge just fills the 20 × 20 box.
      dc.FillEllipse({{10, 10}, 9, 9}, *orange);
      dc.DrawEllipse({{10, 10}, 9, 9}, *frame, 2);
      dc.Transform(barAt);
      dc.FillRectangle({0, 0, 60, 8}, *ink);
    });
  }
  context->Target(scene.target);
  for (auto _ : state) {
    context->BeginDraw();
    context->Clear();
    for (const auto& call : calls) call(*context);
    context->EndDraw();
  }
  context->Target(nullptr);
}
BENCHMARK(DrawDirectly)->Unit(benchmark::kMillisecond);

void RedrawDamagedRegion(benchmark::State& state) {
  auto& scene = TheScene();
  // A full frame comes first, outside the timing, so the region is redrawn over a complete picture
  // by a renderer that has already drawn the view.
  scene.renderer.Draw(*scene.window, scene.target, 1);
  // With 800, 300 the region spans y 300 to 364: the foot of a card in row 2, which ends at 318,
  // and the top of the one in row 3, which starts at 325. The other position, 900, 500, also cuts
  // two cards.
  const Rect damaged[] = {{static_cast<double>(state.range(0)), static_cast<double>(state.range(1)), 64, 64}};
  for (auto _ : state) scene.renderer.DrawRegion(*scene.window, scene.target, 1, damaged);
}
BENCHMARK(RedrawDamagedRegion)->Args({800, 300})->Args({900, 500})->Unit(benchmark::kMicrosecond);

// An engine frame presented, then drawn: only the panel's area was damaged.
void DrawPresentedEngineFrame(benchmark::State& state) {
  auto& scene = TheScene();
  // Two classes share this name: the Inkora one is the surface that frames are presented to, the
  // Platform::UI one the element that shows it in the window.
  auto surface = std::make_shared<Inkora::SwapChainPanel>();
  surface->SetSwapChain({1920, 1080});
  auto panel = std::make_shared<Platform::UI::SwapChainPanel>();
  panel->Surface(surface);
  auto window = Window::Create({1920, 1080});
  window->Content(panel);
  window->UpdateLayout();
  scene.dispatcher->RunUntilIdle();
  auto target = G::Bitmap::Create({1920, 1080});
  ElementRenderer renderer;
  const Rect damaged[] = {{0, 0, 1920, 1080}};
  // One frame is presented and drawn before counting starts, so allocations made only at the first
  // draw stay out of the figure.
  surface->Present();
  renderer.DrawRegion(*window, target, 1, damaged);
  std::size_t allocations = 0;
  for (auto _ : state) {
    surface->Present();
    // Read after Present, so only the drawing is counted, though the time covers both. The counter
    // is process-wide, so allocations by other threads during the draw are included.
    const std::size_t before = Lumiva::Bench::AllocationsInProcess();
    renderer.DrawRegion(*window, target, 1, damaged);
    allocations += Lumiva::Bench::AllocationsInProcess() - before;
  }
  state.counters["allocations per frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(DrawPresentedEngineFrame)->Unit(benchmark::kMillisecond);

}  // namespace RenderBench
