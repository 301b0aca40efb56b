// The editor's own work, on one core (run under taskset, render threads set to one):
// - A tool switch between the photo and text tools in a 30-sprite document: the tool box's
//   message, the editor's protocol, ToolChanged and the panels, up to the switch's end; beside it
//   the two tools' Start and Finish alone. Goal: the switch under 16 ms besides the tools' work.
// - Entering and leaving eraser mode on a 1920 × 1080 photo, the eraser made; beside it the
//   eraser's making alone. Goal: under 16 ms besides the eraser.
// - Save of a 4096 × 4096 document as PNG through a scripted picker, beside its two steps alone:
//   the drawing service's SaveAsFileAsync, then SaveOnDevice of that file. Goal: within 1.1 × the
//   two steps.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <unistd.h>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/WorkspaceServices.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "platform/storage/FilePicker.h"
#include "platform/storage/ScriptedFilePicker.h"
#include "platform/storage/StorageFile.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

// Overrides Kind() and leaves the rest to ToolModelBase. Configure instantiates it for six kinds,
// none of them the photo or text tool that the switch benchmark measures.
template <ToolKind K>
class ElsewhereTool : public ToolModelBase {
 public:
  ToolKind Kind() const override { return K; }
};

// The start: the photo and text tools offered, the photo tool selected.
class BenchStart : public LumivaPro::EditorStartedContext::Contexts::StartContext {
 public:
  // The resource has to exist before the base constructor runs, so a lambda called at once builds
  // it inside the initializer list. Visit passes the board's side for both width and height.
  BenchStart(float width, float height)
      : StartContext([&] {
          auto resource = std::make_shared<LumivaPro::EditorStartedContext::Contexts::StartResourceContext>();
          resource->Width = width;
          resource->Height = height;
          resource->Items.emplace();
          return resource;
        }()) {
    // With the photo tool selected from the start, the switch benchmark's first step, to the text
    // tool, is a real change of tool.
    SelectedToolType(ToolKind::PhotoToolModel);
  }

 protected:
  // Both tools the switch benchmark alternates between must stay in this selection; a third kind
  // added here would also be offered to the editor being measured.
  LumivaPro::EditorStartedContext::Contexts::ToolSelection SelectTools(
      std::shared_ptr<const LumivaPro::EditorStartedContext::Contexts::ToolList> tools) const override {
    return ToolsOf(std::move(tools), {ToolKind::PhotoToolModel, ToolKind::TextToolModel});
  }
};

// The function-local static gives the process one CommonServices, so the singleton registered in
// Configure and the one passed to each visit's SpritesModel are the same object.
std::shared_ptr<Lumiva::Services::ICommonServices> EditorCommon() {
  static const auto common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  return common;
}

// The document and engine of the visit being measured; the scope's rows hand them out.
struct Visit;
// Services are configured once per process while visits come and go, so the service factories read
// this pointer instead of capturing a visit. It is set first in Visit's constructor and cleared
// last in its destructor. Keep one Visit alive at a time: a second would redirect the factories
// and then leave the pointer null.
Visit* g_visit = nullptr;

struct Visit {
  // The order of steps matters. g_visit is set before a factory can run, the scope exists before
  // the editor is resolved from it, the engine has its size before sprites are generated, and the
  // document is filled before the editor is created over it.
  Visit(std::uint32_t photoWidth, std::uint32_t photoHeight, int photos, float board)
      : dispatcher(Bench::PrepareProcess()) {
    g_visit = this;
    Configure();
    Present();
    dispatcher->RunUntilIdle();
    // Each visit gets a scope of its own, so the scoped document, plugins and drawing service are
    // resolved afresh from the current g_visit. The destructor disposes this scope.
    LumivaPro::ServiceLocator::Current()->CreateScope();
    CanvasValues::SwapChainScaleStatic(1.0F);
    CanvasValues::SwapChainActualSize(CanvasSize(board, board));
    service->SetUpEngine(panel, CanvasSize(board, board), {});
    service->SetUpSwapChainSize(CanvasSize(board, board));
    // Every visit registers its maker again because the lambda captures this visit and its
    // service. The pre-increment gives each photo its own seed: 1 to 30 in the tool benchmarks,
    // just 1 where there is a single photo.
    SpriteFactory::Register("ImageSpriteViewModel",
                            [this, photoWidth, photoHeight](ToolType, auto services, auto) -> SpriteFactory::Sprite {
                              return std::make_shared<Bench::PhotoSprite>(services, service, ++seed, photoWidth,
                                                                          photoHeight);
                            });
    document = std::make_shared<SpritesModel>(service, EditorCommon());
    for (int i = 0; i < photos; ++i) {
      auto item = std::make_shared<ResourceContext>();
      item->ResourceItemType = ResourceItemType::Photo;
      item->ResourceGroupId = Platform::Security::Guid::NewGuid();
      auto group = std::make_shared<GroupResource>();
      // Each photo travels in a group of one, under a fresh group id, and Run finishes it before
      // the loop makes the next, so the photos are generated one after another.
      group->ResourceItems = {item};
      Run(document->GenerateSprite(group));
    }
    // Resolved only now because the SpritesModel factory returns g_visit->document as it stands at
    // that moment, and the document is null until it is assigned above.
    editor = LumivaPro::ServiceLocator::Current()->GetService<EditorViewModel>();
    editor->Initialize(std::make_shared<BenchStart>(board, board));
    // Work queued by Initialize is drained here, so that it does not fall into the first measured
    // iteration.
    dispatcher->RunUntilIdle();
  }
  // Teardown runs from user to used: the editor goes before the document, and the document before
  // the drawing service it was built on. The last drain runs whatever disposal has queued while
  // the members are still alive, and g_visit stays valid until that is over.
  ~Visit() {
    editor->Dispose();
    editor.reset();
    document->Dispose();
    service->Dispose();
    LumivaPro::ServiceLocator::Current()->DisposeCurrentScope();
    dispatcher->RunUntilIdle();
    g_visit = nullptr;
  }

  // Pumps the dispatcher on this thread until the task ends, so that continuations queued to this
  // thread can run; a plain blocking wait would hold them up. Result() is called for void tasks
  // too, after the task has ended.
  template <class T>
  T Run(const Platform::Threading::Task<T>& task) {
    dispatcher->RunUntil(task);
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return task.Result();
    }
  }

  // The static's initializer runs once per process, on the first visit, however many benchmarks
  // follow. Anything that differs between visits must therefore go through g_visit and not be
  // captured here.
  static void Configure() {
    static const bool configured = [] {
      Workspace::ProvideServices();
      Platform::Runtime::ServiceCollection services;
      services.AddSingleton<Lumiva::Services::ICommonServices>(EditorCommon());
      // A templated lambda whose K cannot be deduced from arguments, hence the explicit operator()
      // calls below. Each call both registers the tool type for its kind and adds it as a scoped
      // service.
      const auto add = [&]<ToolKind K>() {
        ToolModelBase::Register<ElsewhereTool<K>>(K);
        services.AddScoped<ElsewhereTool<K>>();
      };
      add.template operator()<ToolKind::TemplateToolModel>();
      add.template operator()<ToolKind::CanvasEffectToolModel>();
      add.template operator()<ToolKind::StyleTransferToolModel>();
      add.template operator()<ToolKind::PersonCutOutToolModel>();
      add.template operator()<ToolKind::CollageGridToolModel>();
      add.template operator()<ToolKind::CollageTemplateToolModel>();
      // These factories read g_visit when a service is resolved, not when it is added. During the
      // first visit's Configure the document is still null, so nothing here may resolve it early.
      services.AddScoped<SpritesModel>([](Platform::Runtime::IServiceProvider&) { return g_visit->document; });
      services.AddScoped<PluginTools>([](Platform::Runtime::IServiceProvider&) { return g_visit->plugins; });
      // The cast turns the concrete service into its interface while sharing ownership with the
      // visit's own pointer, so the editor draws through the same service the benchmarks call
      // directly.
      services.AddScoped<IDrawingServices>([](Platform::Runtime::IServiceProvider&) {
        return std::static_pointer_cast<IDrawingServices>(g_visit->service);
      });
      LumivaPro::ServiceLocator::Configure(services);
      return true;
    }();
    (void)configured;
  }

  // The shell presented in a window, for the loading indicator.
  static void Present() {
    // Made on the first visit and kept for the process, so later visits reuse the window and the
    // application is launched once.
    static const auto window = [] {
      auto made = Platform::UI::Window::Create({400, 300});
      ::AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
      ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
      return made;
    }();
    (void)window;
  }

  // Declared first so that PrepareProcess runs before the panel, service and plugins below are
  // constructed, and so that the dispatcher is the last member released.
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<SpritesModel> document;
  std::shared_ptr<PluginTools> plugins = std::make_shared<PluginTools>();
  std::shared_ptr<EditorViewModel> editor;
  int seed = 0;
};

void BM_EditorToolSwitch_30Sprites(benchmark::State& state) {
  Bench::UseThreads(1);
  Visit visit(256, 256, 30, 1920);
  auto& toolBox = *visit.editor->ToolBoxViewModel();
  // Both tools are resolved before the loop, which keeps the lookup out of the timing.
  const auto photo = ToolModelBase::Resolve(ToolKind::PhotoToolModel);
  const auto text = ToolModelBase::Resolve(ToolKind::TextToolModel);
  bool toText = true;
  for (auto _ : state) {
    toolBox.SelectedTool(toText ? text : photo);
    // The drain belongs to the measured time: the switch goes on in queued work after the setter
    // returns, and one iteration must include its end.
    visit.dispatcher->RunUntilIdle();
    toText = !toText;
  }
  // Checked once, after the loop, so it costs the measurement nothing. The editor's current tool
  // must match the tool box's last selection; otherwise the times would describe switches that
  // never completed.
  if (visit.editor->CurrentTool() != toolBox.SelectedTool()) state.SkipWithError("the switch did not end");
  state.SetLabel("threads:1 sprites:30");
}
BENCHMARK(BM_EditorToolSwitch_30Sprites)->Unit(benchmark::kMicrosecond);

// The same switch's tool side alone: the new tool's Start and the old one's Finish.
void BM_EditorToolSwitch_ToolsAlone(benchmark::State& state) {
  Bench::UseThreads(1);
  Visit visit(256, 256, 30, 1920);
  const auto photo = ToolModelBase::Resolve(ToolKind::PhotoToolModel);
  const auto text = ToolModelBase::Resolve(ToolKind::TextToolModel);
  bool toText = true;
  for (auto _ : state) {
    // With toText true, next is the text tool and previous the photo tool; the following iteration
    // swaps them, so each Start is matched by a Finish one iteration later.
    const auto& next = toText ? text : photo;
    const auto& previous = toText ? photo : text;
    // The two calls run one after the other, each to its end, so an iteration's time is the sum of
    // both.
    visit.Run(next->Start(visit.editor));
    visit.Run(previous->Finish(visit.editor));
    toText = !toText;
  }
  state.SetLabel("threads:1 sprites:30");
}
BENCHMARK(BM_EditorToolSwitch_ToolsAlone)->Unit(benchmark::kMicrosecond);

void BM_EraserMode_EnterAndLeave(benchmark::State& state) {
  Bench::UseThreads(1);
  // One photo of 1920 × 1080 on a 1920 × 1920 board, the same visit as in the eraser-alone
  // benchmark, so that the two results can be subtracted.
  Visit visit(1920, 1080, 1, 1920);
  const auto& eraserTool = *visit.plugins->EraserTool();
  for (auto _ : state) {
    visit.editor->CurrentMode(Modes::EraserMode);
    // Entering counts as done when the tool holds an eraser, so its making is part of this time.
    // Leaving before that point would measure an unfinished entry.
    visit.dispatcher->RunUntil([&] { return eraserTool.Eraser() != nullptr; });
    visit.editor->CurrentMode(Modes::ObjectMode);
    // Drains what leaving the mode has queued, so the next iteration does not pay for it.
    visit.dispatcher->RunUntilIdle();
  }
  state.SetLabel("threads:1 photo:1920x1080");
}
BENCHMARK(BM_EraserMode_EnterAndLeave)->Unit(benchmark::kMicrosecond);

// The eraser's own making and disposal, which the mode change waits for.
void BM_EraserMode_EraserAlone(benchmark::State& state) {
  Bench::UseThreads(1);
  Visit visit(1920, 1080, 1, 1920);
  const auto& eraserTool = visit.plugins->EraserTool();
  // The document holds a single photo, so the current sprite is the one the eraser is made for.
  const auto photo = visit.document->CurrentSprite();
  for (auto _ : state) {
    visit.Run(eraserTool->CreateEraser(photo));
    eraserTool->DisposeEraser();
    // Disposal's queued work is run within the iteration, as it is in the mode benchmark above.
    visit.dispatcher->RunUntilIdle();
  }
  state.SetLabel("threads:1 photo:1920x1080");
}
BENCHMARK(BM_EraserMode_EraserAlone)->Unit(benchmark::kMicrosecond);

// Used for the photo's sides and for the board's, so both save benchmarks work on 4096 × 4096 =
// 16,777,216 pixels.
constexpr std::uint32_t SaveSide = 4096;

// The process id keeps two simultaneous runs from writing the same file. Within one process both
// save benchmarks share the name, so each removes the file before every iteration and once at the
// end.
std::filesystem::path SaveTarget() {
  return std::filesystem::temp_directory_path() / ("lumiva-editor-bench-" + std::to_string(::getpid()) + ".png");
}

void BM_Save_4096Png(benchmark::State& state) {
  Bench::UseThreads(1);
  Visit visit(SaveSide, SaveSide, 1, static_cast<float>(SaveSide));
  auto picker = std::make_shared<Platform::Storage::ScriptedFilePicker>();
  // The picker service is process-wide, so it is replaced before the first Save and reset to null
  // after the loop, where this benchmark's picker must not outlast its use.
  Platform::Storage::FilePickers::SetService(picker);
  const auto target = SaveTarget();
  for (auto _ : state) {
    // Removing the old file and scripting the picker's answer stay outside the timing. Each save
    // then creates a new file, and an answer is supplied for every Save.
    state.PauseTiming();
    std::filesystem::remove(target);
    picker->AnswerSave(target);
    state.ResumeTiming();
    if (!visit.Run(visit.editor->Save())) state.SkipWithError("nothing was written");
  }
  std::filesystem::remove(target);
  Platform::Storage::FilePickers::SetService(nullptr);
  state.SetLabel("threads:1 document:4096x4096");
}
BENCHMARK(BM_Save_4096Png)->Unit(benchmark::kMillisecond);

// Save's two steps alone: the flattened picture as a temporary PNG, then that file re-encoded
// into the chosen one.
void BM_Save_4096Png_StepsAlone(benchmark::State& state) {
  Bench::UseThreads(1);
  Visit visit(SaveSide, SaveSide, 1, static_cast<float>(SaveSide));
  const auto target = SaveTarget();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    // The file object is prepared while the clock is stopped, leaving just the two steps inside
    // the timing.
    const auto chosen = Platform::Storage::StorageFile::FromPath(target);
    state.ResumeTiming();
    const auto flattened = visit.Run(visit.service->SaveAsFileAsync(Inkor::ImageType::Png));
    // The null test comes first, so a failed first step ends in the error and not in a call
    // through a null file.
    if (!flattened || !visit.Run(flattened->SaveOnDevice(chosen))) state.SkipWithError("nothing was written");
  }
  std::filesystem::remove(target);
  state.SetLabel("threads:1 document:4096x4096");
}
BENCHMARK(BM_Save_4096Png_StepsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
