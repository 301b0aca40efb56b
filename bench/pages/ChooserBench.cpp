// The image chooser. Targets, on one core: Next with ten photos already in the downloader's cache,
// from the click to the message that hands them on, under 50 ms; the web-address pattern on a
// 2,048-character hostile text under 10 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "platform/threading/Dispatcher.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/ResourceDownloader.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "start/chooser/ImageURLViewModel.h"
#include "tests/support/HttpTestServer.h"

namespace {

using Lumiva::ViewModels::ChooserItemViewModel;
using Lumiva::ViewModels::ImageChooserViewModel;

std::shared_ptr<Platform::Threading::Dispatcher> ChooserBenchDispatcher() {
  auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread();
  return dispatcher ? dispatcher : Platform::Threading::Dispatcher::CreateForCurrentThread();
}

void BM_ChooserNextWithTenCachedPhotos(benchmark::State& state) {
  // One set of folders for the process: the downloader's cache lives there.
  static Lumiva::Bench::BenchFolders folders;
  auto dispatcher = ChooserBenchDispatcher();
  Lumiva::Testing::HttpTestServer server;
  const std::string body(200 * 1024, 'x');
  std::vector<Platform::Runtime::Value> selection;
  for (int i = 0; i < 10; ++i) {
    const std::string path = "/photo" + std::to_string(i) + ".jpg";
    server.Handle("GET", path, [body](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      reply.set_content(body, "image/jpeg");
    });
    selection.emplace_back(server.BaseUrl() + path);
  }
  auto bus = std::make_shared<Lumiva::Services::MessageService>();
  auto chooser = std::make_shared<ImageChooserViewModel>(std::make_shared<Lumiva::Services::CommonServices>(bus), 1,
                                                         10, std::nullopt);
  auto downloader = std::make_shared<Lumiva::AppManager::ResourceDownloader>();
  auto entry = (*chooser->MenuCollection())[3];
  entry->Page()->PhotoDownloader(downloader);
  chooser->SelectedModel(entry);
  auto target = std::make_shared<int>(0);
  std::size_t handedOn = 0;
  bus->Subscribe<ImageChooserViewModel, ChooserItemViewModel::FileList>(
      target, [&](const auto&, const std::string&, const auto& files) { handedOn += files->Count(); });
  auto next = [&] {
    chooser->ShownPage()->AddToCollection(selection);
    auto clicked = chooser->NextBtnClick();
    dispatcher->RunUntil(clicked);
    clicked.Result();
  };
  next();  // Fills the cache.
  handedOn = 0;
  for (auto _ : state) next();
  if (handedOn != 10 * static_cast<std::size_t>(state.iterations())) state.SkipWithError("photos were not handed on");
}
BENCHMARK(BM_ChooserNextWithTenCachedPhotos)->Unit(benchmark::kMillisecond);

void BM_ImageAddressPatternOnHostileText(benchmark::State& state) {
  // Nested repeats that almost match: the worst a typed address can ask of the pattern.
  std::string hostile = "https://";
  while (hostile.size() + 4 < 2048) hostile += "a-b.";
  hostile.resize(2048, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(Lumiva::ViewModels::ImageURLViewModel::MatchesImageAddress(hostile));
}
BENCHMARK(BM_ImageAddressPatternOnHostileText)->Unit(benchmark::kMillisecond);

void BM_ImageAddressPatternOnHostilePath(benchmark::State& state) {
  std::string hostile = "https://example.org";
  while (hostile.size() + 3 < 2048) hostile += "/a ";
  hostile.resize(2048, '/');
  for (auto _ : state) benchmark::DoNotOptimize(Lumiva::ViewModels::ImageURLViewModel::MatchesImageAddress(hostile));
}
BENCHMARK(BM_ImageAddressPatternOnHostilePath)->Unit(benchmark::kMillisecond);

}  // namespace
