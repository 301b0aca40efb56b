// A template chosen in the template tool, to the presented frame at 1920 × 1080: its reply from a
// backend on 127.0.0.1, its parse, a blank canvas, a background, four photo windows and twenty
// objects (twelve stickers and eight photos) whose pictures are all in the downloader's disk
// cache, each decoded and set up in the document, then the engine's Draw. One render thread (run
// it on one core). Goal: under 1.5 s.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/WindowSpriteViewModel.h"
#include "editor/workspace/tools/TemplateToolModel.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "network/records/Template.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/MemoryStream.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/ResourceDownloader.h"
#include "tests/support/HttpTestServer.h"

using namespace LumivaPro::Editor;

namespace {

// One blank canvas, one background, four photo windows and twenty objects: 26 sprites.
constexpr std::size_t TemplateSprites = 1 + 1 + 4 + 20;

// Used both for the addresses in the reply and for the cache entries. The two must match exactly,
// or a picture would not be found in the cache.
std::string TemplateFileAddress(const std::string& name) { return "https://cdn.bench.test/files/" + name; }

// The template's reply, naming the pictures it needs in `files`.
std::string TemplateReply(std::vector<std::string>& files) {
  // Has a side effect: it records the name in `files` while returning its quoted address. Every
  // picture in the reply goes through it, so the list of files to cache cannot drift from the
  // reply. The result is 25 names: four cells, twenty objects, then the background.
  const auto named = [&](const std::string& name) {
    files.push_back(name);
    return "\"" + TemplateFileAddress(name) + "\"";
  };
  std::string paths, cells, objects;
  for (int cell = 0; cell < 4; ++cell) {
    // The remainder picks the column and the quotient the row of a 2 × 2 grid. Cell 2 has x from 0
    // to 0.5 and y from 0.5 to 1, giving "0,0.5 0.5,0.5 0.5,1 0,1".
    const std::string x0 = cell % 2 ? "0.5" : "0", x1 = cell % 2 ? "1" : "0.5", y0 = cell / 2 ? "0.5" : "0",
                      y1 = cell / 2 ? "1" : "0.5";
    paths += std::string(cell ? "," : "") + "\"" + x0 + "," + y0 + " " + x1 + "," + y0 + " " + x1 + "," + y1 + " " + x0 +
             "," + y1 + "\"";
    // cell_index ties each picture to the path at the same position in `paths`, so both strings
    // are built in one loop.
    cells += std::string(cell ? "," : "") + R"({"blendmode":"normal","opacity":1,"rotation":0,"cell_index":)" +
             std::to_string(cell) + R"(,"result_image":)" + named("cell-" + std::to_string(cell) + ".jpg") + "}";
  }
  for (int i = 0; i < 20; ++i) {
    // Every fifth object is a photo: 4, 9, 14 and 19. The other sixteen are stickers, and the two
    // kinds carry their address under different keys.
    const bool photo = i % 5 == 4;
    // Objects step 40 to the right and overlap, being 240 wide. The last one starts at 20 + 40 ×
    // 19 = 780 and ends at 1020 before rotation, inside the 1080-wide template; its rotation is 19
    // × 7 = 133.
    objects += std::string(i ? "," : "") + R"({"type":")" + (photo ? "photo" : "sticker") +
               R"(","blendmode":"normal","opacity":0.9,"rotation":)" + std::to_string(i * 7) +
               R"(,"rect":{"x":)" + std::to_string(20 + 40 * i) + R"(,"y":60,"w":240,"h":180},)" +
               (photo ? R"("result_image":)" : R"("result_sticker":)") +
               named((photo ? "photo-" : "sticker-") + std::to_string(i) + ".jpg") + "}";
  }
  // The destination and the collage layout have the same size, 1080 × 1350. The background's name
  // is recorded here, after the loops above have recorded theirs.
  return R"({"status":"success","response":{"_id":"bench","data":{"status":"ok","data":{"actions":[{"type":"template",)"
         R"("destination_size":{"w":1080,"h":1350},"collage":{"collage_layout":{"width":1080,"height":1350,"paths":[)" +
         paths + R"(]},"background":{"result_image":)" + named("background.jpg") + R"(},"collage_images":[)" + cells +
         R"(]},"added_objects":[)" + objects + "]}]}}}}";
}

// Runs the dispatcher until `task` ends; this thread may not wait on it.
template <class Task>
void PumpUntilDone(Platform::Threading::Dispatcher& dispatcher, const Task& task) {
  // RunOne returns false when it had nothing to run. The wait is capped at one millisecond, so a
  // task finished on another thread is noticed even if nothing is posted here. Wait() is called
  // after completion and so does not block.
  while (!task.IsCompleted())
    if (!dispatcher.RunOne()) dispatcher.WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
  task.Wait();
}

void BM_TemplateTool_Background4Cells20Objects_ToFrame(benchmark::State& state) {
  const auto dispatcher = Bench::PrepareProcess();
  Bench::UseThreads(1);
  Platform::Graphics::RenderThreads::Count(1);
  Lumiva::Testing::HttpTestServer server;
  std::vector<std::string> files;
  const std::string reply = TemplateReply(files);
  // The handler holds `reply` by reference, so the string must stay alive and unchanged while
  // requests can arrive.
  server.Handle("GET", "/templates/bench", [&reply](const Lumiva::Testing::RecordedRequest&, httplib::Response& answer) {
    answer.set_content(reply, "application/json");
  });
  ::setenv("LUMIVA_CONFIG_BACKEND_BASEURL", server.BaseUrl().c_str(), 1);
  // Reloaded after the variable is set, so that the configuration picks up the local server's
  // address before the tool is made.
  Platform::Storage::AppConfig::Reload();

  auto downloader = std::make_shared<Lumiva::AppManager::ResourceDownloader>();
  // The shared downloader is process-wide; it is put in place before the tool runs and reset to
  // null after the loop.
  LumivaPro::Network::IGeneralDownloader::Shared(downloader);
  int seed = 0;
  for (const auto& name : files) {
    // rfind with position 0 tests for a prefix. The background and the cells get 1600 × 1200
    // pictures, the objects 480 × 360.
    const bool large = name.rfind("background", 0) == 0 || name.rfind("cell", 0) == 0;
    const auto written = Bench::WritePhotoJpeg("Photos/template-" + name, large ? 1600 : 480, large ? 1200 : 360, ++seed);
    std::ifstream in(written->FileFullPath(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each copy is finished before the next file is written, so the cache is complete before the
    // timed loop begins.
    PumpUntilDone(*dispatcher, downloader->Disk()->CopyToCacheAsync(
                                   TemplateFileAddress(name), std::make_shared<Platform::Storage::MemoryStream>(bytes), {}));
  }

  auto panel = std::make_shared<Inkora::SwapChainPanel>();
  auto service = std::make_shared<DXDrawingService>();
  auto common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  // The template yields photos, a canvas and windows, so all three sprite kinds are registered
  // before the first one is chosen.
  ImageSpriteViewModel::RegisterKind();
  CanvasSpriteViewModel::RegisterKind();
  WindowSpriteViewModel::RegisterKind();
  CanvasValues::SwapChainScaleStatic(1.0F);
  CanvasValues::SwapChainActualSize(CanvasSize(1920, 1080));
  service->SetUpEngine(panel, CanvasSize(1920, 1080), {});
  auto tool = std::make_shared<TemplateToolModel>();
  auto summary = std::make_shared<LumivaPro::Network::Template>();
  // Matches the last part of the path the server answers.
  summary->Id = "bench";

  for (auto _ : state) {
    // Built anew each time so that the sprite count starts from nothing; the item carries just the
    // summary, and the layers come from the reply.
    auto document = std::make_shared<SpritesModel>(service, common);
    auto item = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    item->TemplateItem = summary;
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {item};
    // Covers the request, the parse and every layer's set-up; the Draw after it completes the
    // measured path.
    PumpUntilDone(*dispatcher, tool->OnResourceItemSelected(document, group));
    service->Draw();
    state.PauseTiming();
    // Checked with the clock stopped. A picture or layer that failed would make the run look
    // faster, so any count other than 26 is reported as an error.
    if (document->Sprites()->Count() != TemplateSprites) state.SkipWithError("the template did not make every layer");
    document->Dispose();
    // Runs the work that disposal has queued before the clock restarts, keeping it out of the next
    // iteration.
    dispatcher->RunUntilIdle();
    state.ResumeTiming();
  }
  LumivaPro::Network::IGeneralDownloader::Shared(nullptr);
  service->Dispose();
}
// Wall time, since the main thread's processor time would miss the waiting and the work on other
// threads, the local server's among them.
BENCHMARK(BM_TemplateTool_Background4Cells20Objects_ToFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
