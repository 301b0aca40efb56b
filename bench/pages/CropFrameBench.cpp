// The crop frame over a photo sprite of 800 × 600 view units in a 1920 × 1080 window, one render
// thread (run it on one core): one step of a crop handle dragged through the window's input,
// with the frame's redraw (the damaged region drawn by the element renderer). Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>

#include "bench/support/BenchFolders.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/views/CameraControlView.h"
#include "editor/workspace/views/NewTransformSpriteView.h"
#include "editor/workspace/views/SwapChainHost.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/BitmapFrame.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/security/Guid.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/rendering/Region.h"
#include "platform/ui/window/Window.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

namespace {

using namespace LumivaPro::Editor;
namespace UI = Platform::UI;

constexpr float CropBoardWidth = 1920, CropBoardHeight = 1080;

// Everything one crop drag needs: the sprite model with one photo, the frame view over it, the
// window that shows them and the bitmap they are drawn to. Members with initialisers exist before
// the constructor body runs; the body fills in the others in the order they depend on each other,
// and leaves a finished first frame behind.
struct CropScene {
  CropScene() {
    // A thread's existing dispatcher is reused, since another benchmark in the same process may
    // already have created one.
    dispatcher = Platform::Threading::Dispatcher::ForCurrentThread();
    if (!dispatcher) dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
    window = UI::Window::Create({CropBoardWidth, CropBoardHeight});
    Platform::Graphics::RenderThreads::Count(1);
    CanvasValues::SwapChainScaleStatic(1.0F);
    ImageSpriteViewModel::RegisterKind();
    service->SetUpEngine(panel, CanvasSize(CropBoardWidth, CropBoardHeight), {});
    model = std::make_shared<SpritesModel>(service, common);

    // A photo-like 1600 × 1200 picture in the local folder.
    const auto data = folders.Root() / "data";
    std::filesystem::create_directories(data);
    Platform::Imaging::PixelBuffer picture(1600, 1200);
    for (std::uint32_t y = 0; y < 1200; ++y)
      for (std::uint32_t x = 0; x < 1600; ++x) {
        auto* pixel = picture.Row(y) + 4 * x;
        // Slow gradients with a small repeating ripple. The largest values are 199 + 6, 199 + 4
        // and 2798 / 12 = 233, so no channel wraps round in its byte.
        pixel[0] = static_cast<std::uint8_t>(x / 8 + (x * y) % 7);
        pixel[1] = static_cast<std::uint8_t>(y / 6 + (x + y) % 5);
        pixel[2] = static_cast<std::uint8_t>((x + y) / 12);
        pixel[3] = 255;
      }
    Platform::Imaging::BitmapFrame frame;
    frame.Pixels = std::as_const(picture).View();
    Platform::Imaging::BitmapEncoder::EncodeToFile(data / "crop.png", Platform::Imaging::ImageFormat::Png, frame);
    auto item = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    item->ResourceItemType = ResourceItemType::Photo;
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    // Just the name, which has to match the file written to the data folder above.
    item->ItemVFile = std::make_shared<Lumiva::IO::VFile>("crop.png");
    auto resource = std::make_shared<GroupResource>();
    resource->ResourceItems = {item};
    auto generated = model->GenerateSprite(resource);
    // Sprite generation may need work done on this thread, so the loop keeps running the
    // dispatcher instead of blocking. When nothing is queued it waits at most 2 ms before looking
    // again, so a completion that queues nothing here is still noticed.
    while (!generated.IsCompleted())
      if (!dispatcher->RunOne()) dispatcher->WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(2));
    generated.Wait();

    // The new sprite is taken from the end of the model's list.
    photo = std::dynamic_pointer_cast<ImageSpriteViewModel>(model->Sprites()->Items().back());
    photo->IsPlaced(true);
    photo->IsEnabled(true);
    // The photo covers 200 to 1000 across and 150 to 750 down, well inside the board. 800 × 600
    // keeps the picture's 4:3 shape at half its size.
    photo->CanvasLeft(200);
    photo->CanvasTop(150);
    photo->Width(800);
    photo->Height(600);
    photo->IsCropeMode(true);
    host->Width(CropBoardWidth);
    host->Height(CropBoardHeight);
    host->HorizontalAlignment(UI::HorizontalAlignment::Left);
    host->VerticalAlignment(UI::VerticalAlignment::Top);
    LumivaPro::Views::SwapChainHost::SetIsHost(*host, true);
    frameView = LumivaPro::Views::NewTransformSpriteView::Create();
    frameView->ViewModel(photo);
    frameView->SpritesModel(model);
    host->Children().Append(frameView);
    window->Content(host);
    // Work queued while the tree was put together runs before the first drawing, so it does not
    // spill into the timed steps.
    dispatcher->RunUntilIdle();
    // The whole window is drawn once because the timed steps repaint only damaged rectangles and
    // rely on the rest of the target being there already.
    renderer.Draw(*window, target, 1);
    // The result is dropped on purpose: damage from building the scene has just been drawn and
    // must not be charged to the first step.
    window->TakeDamage();
  }

  Lumiva::Bench::BenchFolders folders;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<UI::Window> window;
  std::shared_ptr<UI::Grid> host = std::make_shared<UI::Grid>();
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  std::shared_ptr<SpritesModel> model;
  std::shared_ptr<ImageSpriteViewModel> photo;
  std::shared_ptr<LumivaPro::Views::NewTransformSpriteView> frameView;
  UI::ElementRenderer renderer;
  // The same size as the window, as drawing is at scale 1. It is kept from frame to frame, which
  // is what makes partial redraws possible.
  std::shared_ptr<Platform::Graphics::Bitmap> target = Platform::Graphics::Bitmap::Create({1920, 1080});
};

// Kept to the end of the process: an element tree must not outlive its thread's dispatcher.
CropScene& TheCropScene() {
  // Built on the first call, outside the timed loop. The benchmark library may call the function
  // several times to settle its iteration count, and every call then gets this same scene.
  static CropScene* scene = new CropScene;
  return *scene;
}

void BM_CropHandleDeltaWithRedraw(benchmark::State& state) {
  auto& scene = TheCropScene();
  auto& handle = *UI::XamlReader::GetPart<UI::FrameworkElement>(*scene.frameView->CropControl(), "RightMiddle");
  auto& input = scene.window->Input();
  // A point 6 units inside the handle, turned into window coordinates because the input is fed at
  // window level. It is worked out before the drag, as the handle moves with the cell.
  const UI::Point pressed = handle.TransformToVisual(nullptr)->TransformPoint({6, 6});
  UI::Point at = pressed;
  input.PointerPressed({1, UI::PointerDeviceType::Mouse, at, UI::PointerButton::Left});
  // Past the tap slop: the drag has begun, and its first delta is behind it.
  at.X -= 10;
  input.PointerMoved({1, UI::PointerDeviceType::Mouse, at, UI::PointerButton::None});
  // The pointer swings between 10 and 13 units left of the press: the first step goes to -13, the
  // second back to -10, and so on. Each step is a real change of 3 units, so there is something to
  // redraw every time.
  double step = -3;
  for (auto _ : state) {
    // Back and forth, so the cell keeps its size over the run.
    at.X += step;
    step = -step;
    input.PointerMoved({1, UI::PointerDeviceType::Mouse, at, UI::PointerButton::None});
    // Taking the damage also empties it, so the next step starts from nothing and draws only what
    // its own move touched.
    const auto damage = scene.window->TakeDamage();
    scene.renderer.DrawRegion(*scene.window, scene.target, 1, damage.Rects());
  }
  // Back where the drag began, so the next run finds the cell as this one did.
  input.PointerMoved({1, UI::PointerDeviceType::Mouse, pressed, UI::PointerButton::None});
  // Released at the press point, after the move back. An odd number of steps would otherwise leave
  // the edge 13 units in, an even number 10.
  input.PointerReleased({1, UI::PointerDeviceType::Mouse, pressed, UI::PointerButton::Left});
  // Work set off by the release finishes here, before the width is read and before another run
  // presses the handle again.
  scene.dispatcher->RunUntilIdle();
  // Read after the drag has been undone, so a figure that differs between runs shows that the cell
  // did not return to its starting size.
  state.counters["cell_width"] = scene.frameView->CropControl()->CroppingCell()->Width();
}
BENCHMARK(BM_CropHandleDeltaWithRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
