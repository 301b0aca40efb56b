// The settings panel over a 1920 × 1080 board, one render thread (run it on one core):
// - One slider step through the page's binding to the sprite, then the drawing service's Draw:
//   a photo's contrast and a text's size. Goal: under 16.7 ms.
// - Switching a photo's settings group, the page built afresh and laid out. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SettingsGroup.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/TextSpriteViewModel.h"
#include "editor/workspace/panels/SettingsViewModel.h"
#include "editor/workspace/views/SettingsView.h"
#include "editor/workspace/views/SliderExtended.h"
#include "engine/core/SwapChainPanel.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/runtime/Type.h"
#include "platform/security/Guid.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/window/Window.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using namespace Platform::UI;

namespace {

// BoardPhoto writes its picture at these same dimensions, so the photo covers the board pixel for
// pixel; change both together.
constexpr float BoardWidth = 1920, BoardHeight = 1080;

// A board with the settings panel in a window beside it, this thread the user-interface thread.
struct Panel {
  Panel() : dispatcher(Bench::PrepareProcess()) {
    Bench::UseThreads(1);
    CanvasValues::SwapChainScaleStatic(1.0F);
    CanvasValues::SwapChainActualSize(CanvasSize(BoardWidth, BoardHeight));
    service->SetUpEngine(panel, CanvasSize(BoardWidth, BoardHeight), {});
    service->SetUpSwapChainSize(CanvasSize(BoardWidth, BoardHeight));
    // Both kinds must be registered before Create asks SpriteFactory for a sprite.
    ImageSpriteViewModel::RegisterKind();
    TextSpriteViewModel::RegisterKind();
    model = std::make_shared<SpritesModel>(service, common);
    settings = std::make_shared<SettingsViewModel>(model);
    view = LumivaPro::Views::SettingsView::Create();
    // The view gets its view model before it enters the window, and the drain then runs the work
    // this queues, so that benchmarks begin with a settled panel.
    view->ViewModel(settings);
    window->Content(view);
    dispatcher->RunUntilIdle();
  }
  // The view leaves the window before the sprite and model behind it are disposed, and the drain
  // runs what the removal has queued. The sprite is null if Create was never called, hence the
  // test.
  ~Panel() {
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    if (sprite) sprite->Dispose();
    model->Dispose();
    service->Dispose();
  }
  // Not copyable: the members are shared pointers, so a copy's destructor would dispose the same
  // sprite, model and service a second time.
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // Call once per Panel, before Show: the destructor disposes the one sprite held here, and Show
  // uses it without a null test.
  void Create(std::shared_ptr<ResourceContext> resource) {
    resource->ResourceGroupId = Platform::Security::Guid::NewGuid();
    auto task = SpriteFactory::CreateSprite(std::move(resource), common, service, std::nullopt);
    dispatcher->RunUntil(task);
    sprite = task.Result();
    // Placed as the canvas places a sprite: a photo filling the board, anything else inside it.
    if (sprite->ResourceContext()->ResourceItemType == ResourceItemType::Photo) {
      sprite->Width(BoardWidth);
      sprite->Height(BoardHeight);
      sprite->RenderSprite({0.0, 0.0});
    } else {
      sprite->RenderSprite({200.0, 200.0});
    }
    // Draws the new sprite now, so its first frame is not charged to the first measured step.
    service->Draw();
  }
  // The group is set on the sprite before the sprite goes to the settings model. Draining then
  // runs the queued work of building the page, and UpdateLayout comes last so that the finished
  // page is the one laid out. The group-switch benchmark times this whole method.
  void Show(const std::string& groupKey) {
    auto group = std::make_shared<SettingsGroup>();
    group->GroupKey = groupKey;
    sprite->CurrentSettingsGroup(group);
    settings->CurrentSettings(sprite);
    dispatcher->RunUntilIdle();
    window->UpdateLayout();
  }
  // The slider of the page's row titled `title`.
  std::shared_ptr<LumivaPro::Views::SliderExtended> SliderOf(const std::string& title) const {
    // Walks the page's visual tree for a panel with exactly two children, a text block reading
    // `title` followed by the slider. The first matching label decides: if its neighbour is not a
    // SliderExtended the result is null, as it is when no row matches. The page must have been
    // shown first.
    for (const auto& element : VisualTreeHelper::GetDescendants(*view->SettingsContent())) {
      // Qualified in full because plain Panel means the benchmark's own struct here.
      auto row = std::dynamic_pointer_cast<Platform::UI::Panel>(element);
      if (!row || row->Children().Size() != 2) continue;
      auto label = std::dynamic_pointer_cast<TextBlock>(row->Children().GetAt(0));
      if (label && label->Text() == title)
        return std::dynamic_pointer_cast<LumivaPro::Views::SliderExtended>(row->Children().GetAt(1));
    }
    return nullptr;
  }

  // The sprite's value of the property named `title`, read through its reflection.
  float Written(const std::string& title) const {
    // Gives -1 when the sprite has no such property. The sliders are stepped between 10 and 40 or
    // 60 and 90, so -1 can never pass the check in Steps.
    const auto* property = Platform::Runtime::Type::Of(*sprite).GetProperty(title);
    return property ? property->GetValue(*sprite).As<float>() : -1.0F;
  }

  // First member, so PrepareProcess runs before the panel, service and window are made.
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  std::shared_ptr<SpritesModel> model;
  std::shared_ptr<SettingsViewModel> settings;
  std::shared_ptr<LumivaPro::Views::SettingsView> view;
  std::shared_ptr<Window> window = Window::Create({400, 1400});
  // Null until Create succeeds.
  std::shared_ptr<SpriteViewModelBase> sprite;
};

std::shared_ptr<ResourceContext> BoardPhoto() {
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Photo;
  resource->ItemVFile = Bench::WritePhotoJpeg("Photos/board.jpg", 1920, 1080, 3);
  return resource;
}

// Steps the slider between two values, each step drawn.
void Steps(benchmark::State& state, Panel& panel, const std::string& title, double low, double high) {
  // The title does double duty: it finds the row by its label here and names the sprite's property
  // in Written, so it must be the same text in both places.
  const auto slider = panel.SliderOf(title);
  if (!slider) {
    state.SkipWithError("no slider");
    return;
  }
  // Frames presented during set-up are subtracted, leaving those of the loop.
  const std::uint64_t presentedBefore = panel.panel->PresentCount();
  bool up = true;
  for (auto _ : state) {
    // Alternating between two different values makes every iteration a real change. The sprites
    // start elsewhere or at the low value, and the first step goes to the high one.
    slider->Value(up ? high : low);
    panel.service->Draw();
    up = !up;
  }
  // Proves that the last value went through the binding. The slider's double is narrowed to float
  // because Written returns one; whole numbers such as 40 or 90 survive this exactly.
  if (panel.Written(title) != static_cast<float>(slider->Value())) state.SkipWithError("the step missed the sprite");
  const auto presented = static_cast<benchmark::IterationCount>(panel.panel->PresentCount() - presentedBefore);
  // At least one frame per iteration is required; a Draw that found nothing to present would
  // otherwise pass as a very quick step.
  if (presented < state.iterations()) state.SkipWithError("a step presented no frame");
}

void BM_SettingsSliderStep_PhotoContrast(benchmark::State& state) {
  Panel panel;
  panel.Create(BoardPhoto());
  panel.Show("PHOTO_ADJUST");
  Steps(state, panel, "Contrast", 10, 40);
}
// Wall time is used because the main thread's processor time would leave out work done on other
// threads.
BENCHMARK(BM_SettingsSliderStep_PhotoContrast)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettingsSliderStep_TextFontSize(benchmark::State& state) {
  Panel panel;
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Text;
  resource->Text = "The settings panel writes every step";
  // A packaged font, as the text tool's default is.
  resource->FontPath = "ms-appx:///Assets/Fonts/localttf/font_1.ttf";
  resource->FontName = "DejaVu Sans";
  // Equal to the low end of the steps below, so the first step, to 90, already changes the size.
  resource->FontSize = 60;
  panel.Create(resource);
  panel.Show("TEXT_FONTS");
  Steps(state, panel, "FontSize", 60, 90);
}
BENCHMARK(BM_SettingsSliderStep_TextFontSize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettingsGroupSwitch_Photo(benchmark::State& state) {
  Panel panel;
  panel.Create(BoardPhoto());
  bool adjust = true;
  for (auto _ : state) {
    // Starts with the adjust page and then alternates, so each iteration asks for a different
    // group from the one on show. No Draw follows: the time covers the page, not the board.
    panel.Show(adjust ? "PHOTO_ADJUST" : "PHOTO_POSITION");
    adjust = !adjust;
  }
}
BENCHMARK(BM_SettingsGroupSwitch_Photo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
