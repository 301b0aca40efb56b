// Starts from the start screen, to the view model's "Navigate". Targets, on one core: the plain
// editor from one 12-megapixel JPEG under 500 ms, with its steps (recents, the 4K reduction, the
// size) reported beside it; a template start with every file already cached under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "bench/support/CameraPicture.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "foundation/io/VFile.h"
#include "network/records/Template.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/BitmapFrame.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "platform/threading/Dispatcher.h"
#include "shell/AppModel.h"
#include "shell/services/CommonServices.h"
#include "shell/services/ImageService.h"
#include "shell/services/MessageService.h"
#include "start/RecentItemsManager.h"
#include "start/ResourceDownloader.h"
#include "start/landing/LandingProViewModel.h"
#include "tests/support/HttpTestServer.h"

namespace {

using Lumiva::ViewModels::LandingProViewModel;
using LumivaPro::EditorStartedContext::Contexts::StartContext;

// The start screen's model on this thread, with the recents open, in folders of its own, and a
// count of the contexts it published.
struct LandingBenchScene {
  // The order matters here: the folder variables are set before the application model and the
  // recents are opened, so anything these read from the variables already points into this scene's
  // own folders.
  LandingBenchScene() {
    UseFolders();
    // A thread that already has a dispatcher keeps it, because another benchmark on the same
    // thread may have made one first.
    dispatcher = Platform::Threading::Dispatcher::ForCurrentThread();
    if (!dispatcher) dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
    // CurrentModel throwing is taken to mean that no application model exists yet. Catching the
    // exception lets this scene share a model made by an earlier benchmark and create one only
    // when needed.
    try {
      ::AppModel::AppModel::CurrentModel();
    } catch (const Platform::Runtime::Exception&) {
      ::AppModel::AppModel::Init(std::make_shared<Platform::Runtime::Object>(), Platform::Runtime::PlatformKind::Windows);
    }
    // Init returns a task, and running the dispatcher until it ends means the recents are open
    // before the view model is made or a benchmark asks for their instance.
    auto opening = Lumiva::AppManager::Recents::RecentItemsManager::Init();
    dispatcher->RunUntil(opening);
    auto bus = std::make_shared<Lumiva::Services::MessageService>();
    model = std::make_shared<LandingProViewModel>(std::make_shared<Lumiva::Services::CommonServices>(bus));
    // The handler captures this, so the scene must stay at one address for as long as the bus can
    // call it.
    bus->Subscribe<LandingProViewModel>(
        page, [this](const auto&, const std::string&, const Platform::Runtime::Value& payload) {
          // Messages without a start context, or with a null one, are ignored, so the count rises
          // only for a context that was really published.
          if (payload.As<std::shared_ptr<StartContext>>()) ++navigations;
        });
  }
  void UseFolders() const {
    ::setenv("LUMIVA_CACHE_DIR", (folders.Root() / "cache").c_str(), 1);
    ::setenv("LUMIVA_DATA_DIR", (folders.Root() / "data").c_str(), 1);
  }
  std::filesystem::path Temp() const { return folders.Root() / "cache" / "Temp"; }

  Lumiva::Bench::BenchFolders folders;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<LandingProViewModel> model;
  // Stands for the subscriber on the message bus; its number is not read here.
  std::shared_ptr<int> page = std::make_shared<int>(0);
  // Runs on across benchmarks, since they share one scene. A reader must either reset it first or
  // compare it with an earlier value.
  std::size_t navigations = 0;
};

// The folders are set again on every call because LandingFoldersInUse puts the earlier values back
// after each benchmark, while the constructor runs only once.
LandingBenchScene& TheLandingScene() {
  // Never deleted, so the dispatcher, the model and the subscription's pointer to the scene stay
  // valid until the process ends.
  static LandingBenchScene* scene = new LandingBenchScene;
  scene->UseFolders();
  return *scene;
}

// The other benchmarks of the program keep their own folders: each of these points the
// application at the start screen's folders while it runs and puts the earlier ones back after.
class LandingFoldersInUse {
 public:
  // The variables must be saved before the scene is first asked for, as making it overwrites them.
  // Benchmarks therefore declare this guard first and reach the scene through it.
  LandingFoldersInUse() : cache_(Saved("LUMIVA_CACHE_DIR")), data_(Saved("LUMIVA_DATA_DIR")) {}
  ~LandingFoldersInUse() {
    Restore("LUMIVA_CACHE_DIR", cache_);
    Restore("LUMIVA_DATA_DIR", data_);
  }
  // A copy would restore the variables a second time, perhaps while another benchmark is using its
  // own.
  LandingFoldersInUse(const LandingFoldersInUse&) = delete;
  LandingFoldersInUse& operator=(const LandingFoldersInUse&) = delete;

  LandingBenchScene& Scene() const { return TheLandingScene(); }

 private:
  // The text is copied because a later setenv may invalidate the pointer getenv returns. An unset
  // variable gives nullopt, which stays distinct from one set to an empty string.
  static std::optional<std::string> Saved(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }

  std::optional<std::string> cache_;
  std::optional<std::string> data_;
};

// A 4000 x 3000 camera-like JPEG, written once; each start gets a fresh copy, since the 4K
// reduction rewrites the file it is given.
const std::filesystem::path& TwelveMegapixelJpeg(const LandingBenchScene& scene) {
  // Made on the first call only, with that call's scene; later calls return the same path without
  // encoding again.
  static const std::filesystem::path source = [&] {
    std::filesystem::create_directories(scene.Temp());
    // Must live until the encoder has run, since the frame is given only a view of these pixels.
    const Platform::Imaging::PixelBuffer picture = Lumiva::Bench::CameraPicture(4000, 3000);
    Platform::Imaging::BitmapFrame frame;
    frame.Pixels = std::as_const(picture).View();
    const auto path = scene.Temp() / "camera-source.jpg";
    Platform::Imaging::BitmapEncoder::EncodeToFile(path, Platform::Imaging::ImageFormat::Jpeg, frame);
    return path;
  }();
  return source;
}

// A fresh copy of the picture, as the chooser hands one over.
std::shared_ptr<Lumiva::IO::VFile> FreshCopy(const LandingBenchScene& scene) {
  // Counts across all benchmarks in the process, so the names run camera-1.jpg, camera-2.jpg and
  // so on, and no start meets a file that an earlier one has rewritten.
  static int copies = 0;
  const std::string name = "camera-" + std::to_string(++copies) + ".jpg";
  // The source path is evaluated before the copy starts, and its first evaluation also creates the
  // Temp folder that the copy is written to.
  std::filesystem::copy_file(TwelveMegapixelJpeg(scene), scene.Temp() / name,
                             std::filesystem::copy_options::overwrite_existing);
  auto file = std::make_shared<Lumiva::IO::VFile>("Temp\\" + name);
  file->Type("Photo");
  return file;
}

void BM_PlainEditorStartFromA12MegapixelJpeg(benchmark::State& state) {
  const LandingFoldersInUse inUse;
  auto& scene = inUse.Scene();
  // The library may call this function several times with different iteration counts, and the
  // scene outlives each call, so the count starts again from zero.
  scene.navigations = 0;
  for (auto _ : state) {
    // Copying the picture, and encoding it the first time, stays outside the measured time.
    state.PauseTiming();
    auto photos = std::make_shared<Lumiva::ViewModels::ChooserItemViewModel::FileList>();
    photos->Add(FreshCopy(scene));
    state.ResumeTiming();
    auto started = scene.model->PhotoToEditorNavigate(photos);
    scene.dispatcher->RunUntil(started);
  }
  // Each iteration must publish exactly one context: after 10 iterations the count has to be 10,
  // otherwise the time reported would be that of starts that failed.
  if (scene.navigations != static_cast<std::size_t>(state.iterations())) state.SkipWithError("the editor was not opened");
}
BENCHMARK(BM_PlainEditorStartFromA12MegapixelJpeg)->Unit(benchmark::kMillisecond);

// The plain editor start's steps, one by one.
void BM_PlainEditorStartStepRecents(benchmark::State& state) {
  const LandingFoldersInUse inUse;
  auto& scene = inUse.Scene();
  // Asked for after the scene, whose constructor has run the recents' Init to its end.
  const auto recents = Lumiva::AppManager::Recents::RecentItemsManager::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    auto photo = FreshCopy(scene);
    state.ResumeTiming();
    auto adding = recents->AddToRecent(photo, nullptr);
    scene.dispatcher->RunUntil(adding);
    adding.Result();
  }
}
BENCHMARK(BM_PlainEditorStartStepRecents)->Unit(benchmark::kMillisecond);

void BM_PlainEditorStartStep4KReduction(benchmark::State& state) {
  const LandingFoldersInUse inUse;
  auto& scene = inUse.Scene();
  for (auto _ : state) {
    state.PauseTiming();
    auto photo = FreshCopy(scene);
    state.ResumeTiming();
    auto reducing = Lumiva::Services::ImageService::ResizeBigImageTo4k(photo);
    scene.dispatcher->RunUntil(reducing);
    // A false result means the picture was left as it was, and the time would then be that of a
    // check and not of a reduction.
    if (!reducing.Result()) state.SkipWithError("the picture was not reduced");
  }
}
BENCHMARK(BM_PlainEditorStartStep4KReduction)->Unit(benchmark::kMillisecond);

void BM_PlainEditorStartStepSize(benchmark::State& state) {
  const LandingFoldersInUse inUse;
  auto& scene = inUse.Scene();
  // One file serves all iterations, as measuring its size does not call for a fresh copy; the
  // figure is therefore that of repeated calls on the same object.
  auto photo = FreshCopy(scene);
  for (auto _ : state) {
    auto measuring = photo->GetSize();
    scene.dispatcher->RunUntil(measuring);
    benchmark::DoNotOptimize(measuring.Result());
  }
}
BENCHMARK(BM_PlainEditorStartStepSize)->Unit(benchmark::kMicrosecond);

void BM_TemplateStartWithEveryFileCached(benchmark::State& state) {
  const LandingFoldersInUse inUse;
  auto& scene = inUse.Scene();
  Lumiva::Testing::HttpTestServer server;
  const std::string files = server.BaseUrl() + "/files/";
  // The quotation mark just before each inserted address belongs to the JSON and opens its string,
  // which the next piece closes after the file name. The background, the cell and the sticker each
  // name one of the three files served below.
  const std::string templateJson =
      R"({"status":"success","response":{"_id":"tpl-1","type":"template","data":{"status":"ok","data":{"actions":[)"
      R"({"type":"collage","destination_size":{"w":1080,"h":1920},"collage":{"collage_layout":{"width":1080,)"
      R"("height":1920,"paths":["M0 0 L1080 0 L1080 1920 Z"]},"background":{"result_image":")" + files +
      R"(background.jpg"},"collage_images":[{"blendmode":"normal","opacity":1,"rotation":0,"position":{"x":0,"y":0},)"
      R"("cell_index":0,"result_image":")" + files + R"(cell.jpg"}]},"added_objects":[)"
      R"({"type":"sticker","blendmode":"normal","opacity":1,"rotation":0,"rect":{"x":10,"y":20,"w":300,"h":150},)"
      R"("result_sticker":")" + files + R"(star.png"}]}]}}}})";
  server.Handle("GET", "/templates/tpl-1", [templateJson](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
    reply.set_content(templateJson, "application/json");
  });
  // These 307,200 bytes are not a picture. They give the downloads a realistic length, and a start
  // is judged below only by the context it publishes.
  const std::string picture(300 * 1024, 'x');
  // The loop variable is a std::string so that the path can be joined with +, which two character
  // pointers do not allow.
  for (const std::string name : {"background.jpg", "cell.jpg", "star.png"}) {
    server.Handle("GET", "/files/" + name, [picture](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      reply.set_content(picture, "application/octet-stream");
    });
  }
  const auto data = scene.folders.Root() / "data";
  std::filesystem::create_directories(data);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Reload reads the settings.
  std::ofstream(data / "config.json") << R"({"Backend": {"BaseUrl": ")" << server.BaseUrl() << R"(/"}})";
  Platform::Storage::AppConfig::Reload();
  LumivaPro::Network::IGeneralDownloader::Shared(std::make_shared<Lumiva::AppManager::ResourceDownloader>());
  auto entry = std::make_shared<LumivaPro::Network::Template>();
  entry->Id = "tpl-1";
  const auto& browser = scene.model->TemplateViewModel();
  // Navigate takes no argument and works on this selection, so it must be set before the first
  // start.
  browser->SelectedItem(entry);
  // Navigate hands back nothing to wait for, so the end of a start is seen by IsStarting turning
  // false. This relies on the flag being up when Navigate returns, unless the start is already
  // over. Success is exactly one more context: with 4 before, there must be 5 after.
  auto start = [&] {
    const std::size_t before = scene.navigations;
    browser->Navigate();
    scene.dispatcher->RunUntil([&] { return !scene.model->IsStarting(); });
    return scene.navigations == before + 1;
  };
  if (!start()) state.SkipWithError("the template did not start");  // fills the caches
  for (auto _ : state)
    if (!start()) state.SkipWithError("the template did not start");
  // The server goes away with this function, so its address is taken out of the settings. The
  // reload comes while the variables still point at the scene's folders, because the guard,
  // declared first, is destroyed last.
  std::filesystem::remove(data / "config.json");
  Platform::Storage::AppConfig::Reload();
}
BENCHMARK(BM_TemplateStartWithEveryFileCached)->Unit(benchmark::kMillisecond);

}  // namespace
