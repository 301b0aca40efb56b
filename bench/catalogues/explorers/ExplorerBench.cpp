// What a user waits for in the element explorers, on one core (taskset -c N):
// - a click on a sticker whose 1024 × 1024 PNG the downloader has cached, until the editor's
//   handler has it and the recents row is reloaded: goal under 60 ms;
// - a text template of 20 boxes, from its reply's text to the group handed over: goal under 5 ms;
// - a Discover page of 30 stickers appended to its list on the user-interface thread, with one
//   listener as a list view has: goal under 4 ms;
// - a template page of 30 appended to the template explorer's list the same way: goal under 4 ms;
// - a click on a three-layer mask whose 1024 × 1024 PNGs the downloader has cached, until the
//   editor's handler has the group and the recents row is reloaded: goal under 120 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/catalogues/explorers/ExplorerBenchProcess.h"
#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "editor/workspace/categories/Detail.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "editor/document/GroupResource.h"
#include "foundation/io/VFile.h"
#include "network/paging/PageAppending.h"
#include "network/paging/PagingRequestController.h"
#include "network/records/TextTemplateItem.h"
#include "network/replies/ResponseHandler.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/storage/MemoryStream.h"
#include "platform/threading/Dispatcher.h"
#include "start/RecentItemsManager.h"
#include "start/ResourceDownloader.h"

namespace {

using Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel;
using Lumiva::ViewModels::ItemsExplorers::TemplateExplorerViewModel;
using Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel;
using LumivaPro::Network::StickerItemModel;

// Fetches the shared bench dispatcher. The first call also makes the fresh application folders, so
// a benchmark that touches the cache or the recents calls this before anything else.
std::shared_ptr<Platform::Threading::Dispatcher> Process() { return Lumiva::Bench::ExplorerBenchDispatcher(); }

template <class T>
T Wait(const std::shared_ptr<Platform::Threading::Dispatcher>& dispatcher, const Platform::Threading::Task<T>& task) {
  // This thread is the one that serves the dispatcher, so it has to pump the queue here. Blocking
  // in Result() straight away would leave work queued for this thread with nobody to run it.
  dispatcher->RunUntil(task);
  return task.Result();
}

// A sticker-like picture: soft edges over a transparent ground.
std::vector<std::uint8_t> StickerPng(std::uint32_t side) {
  Platform::Imaging::PixelBuffer picture(side, side);
  for (std::uint32_t y = 0; y < side; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (std::uint32_t x = 0; x < side; ++x) {
      // The coordinates are unsigned, so x - side / 2 wraps round left of the centre, yet its
      // square comes out right modulo 2^32. For side 1024 and x = 0 the wrapped -512 squares to
      // 262144. The limit is 1048576 / 5 = 209715, a disc with a radius of about 457 pixels.
      const bool inside = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < side * side / 5;
      const std::uint8_t alpha = inside ? 255 : 0;
      // Each colour is a ramp scaled by alpha, which keeps the pixel premultiplied: outside the
      // disc all channels are 0, and inside none exceeds 255. At x = 512 of 1024 this channel is
      // 512 * 255 / 1024 = 127.
      row[4 * x] = static_cast<std::uint8_t>(x * alpha / side);
      row[4 * x + 1] = static_cast<std::uint8_t>(y * alpha / side);
      row[4 * x + 2] = static_cast<std::uint8_t>((x + y) * alpha / (2 * side));
      row[4 * x + 3] = alpha;
    }
  }
  // The frame takes a view of the picture's pixels, so the picture has to stay alive until Encode
  // has returned. The alpha mode has to agree with the scaled colours written above.
  Platform::Imaging::BitmapFrame frame{picture.View(), Platform::Imaging::BitmapPixelFormat::Bgra8,
                                       Platform::Imaging::BitmapAlphaMode::Premultiplied, 96, 96};
  return Platform::Imaging::BitmapEncoder::Encode(Platform::Imaging::ImageFormat::Png, frame);
}

// The cache, the recents and the explorer are prepared once, outside the timed loop. A pass then
// selects the same sticker and pumps the dispatcher until the explorer has cleared its selection,
// so the time covers the whole handling of a click and not just the setter.
void BM_CachedStickerClick_1024(benchmark::State& state) {
  auto dispatcher = Process();
  Wait(dispatcher, Lumiva::AppManager::Recents::RecentItemsManager::Init());
  auto downloader = std::make_shared<Lumiva::AppManager::ResourceDownloader>();
  // Shared before the explorer is made, so that a click looks for the file in the same cache that
  // is filled below.
  LumivaPro::Network::IGeneralDownloader::Shared(downloader);
  // Nothing listens at this address: only the cache can give the file.
  const std::string url = "http://127.0.0.1:9/stickers/round.png";
  auto source = std::make_shared<Lumiva::IO::VFile>("Temp\\round.png");
  const auto path = std::filesystem::path(source->FileFullPath());
  // An ofstream does not create missing folders; without this the write below would fail without a
  // word and there would be no picture to cache.
  std::filesystem::create_directories(path.parent_path());
  {
    const auto bytes = StickerPng(1024);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the cache copies it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // The cache files the picture under the url, and the sticker below carries the same string. If
  // the two differed, the click would turn to the address where nothing answers.
  Wait(dispatcher, downloader->Disk()->CopyToCacheAsync(url, source, {}));
  auto explorer = std::make_shared<StickerExplorerViewModel>();
  int handed = 0;
  // The handler counts the click and returns a task that is already complete, so no editor work is
  // added to the measured time.
  explorer->ItemSelectedHandler = [&handed](std::shared_ptr<Platform::Runtime::Object>) {
    ++handed;
    return Platform::Threading::TaskFactory::CompletedTask();
  };
  // The explorer's first load is finished here, which keeps it out of the first click's time.
  Wait(dispatcher, explorer->LoadAsync());
  auto sticker = std::make_shared<StickerItemModel>();
  sticker->Url = url;
  for (auto _ : state) {
    explorer->SelectedItem(sticker);
    // The cleared selection is the sign that the click is done. It also means that each pass
    // starts from an empty selection, although the same sticker is chosen every time.
    dispatcher->RunUntil([&] { return explorer->SelectedItem() == nullptr; });
  }
  // Each click must reach the handler once, while the recents must hold one entry however often
  // the one sticker was clicked. With 50 passes that is 50 calls and still 1 entry.
  if (handed != static_cast<int>(state.iterations()) || explorer->RecentlyUsedItems()->Count() != 1)
    state.SkipWithError("a click did not reach the handler or the recents");
}
// Real time is measured because waiting, and work done on other threads, would not show in this
// thread's processor time.
BENCHMARK(BM_CachedStickerClick_1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// Builds the JSON text of a successful reply whose content array holds one record per box. Zero
// boxes give an empty array, which is still valid JSON.
std::string TemplateReply(int boxes) {
  std::string content;
  for (int i = 0; i < boxes; ++i) {
    // The comma goes before every record but the first, so none trails at the end. Box 0 gets x
    // 10.500000 and y 0, box 1 gets x 11.500000 and y 20, since std::to_string writes a double
    // with six decimals.
    content += (i ? "," : "") + std::string(R"({"attrs":{"text":"Line )") + std::to_string(i) +
               R"(","fontFamily":"Lato, sans-serif","fontSize":40,"scaleX":1.25,"scaleY":1.25,"x":)" +
               std::to_string(10.5 + i) + R"(,"y":)" + std::to_string(20 * i) +
               R"(,"width":320.5,"rotation":2.5,"align":"center","fill":"#ff0000",)" +
               R"("font_resource":{"resource_url":"https://fonts.example/lato.ttf"}}})";
  }
  return R"({"status":"success","response":{"_id":"t","name":"Twenty","data":{"content":[)" + content + "]}}}";
}

void BM_TextTemplateReplyToGroup_20(benchmark::State& state) {
  const std::string reply = TemplateReply(20);
  for (auto _ : state) {
    // The reply's text is built once, but its bytes are copied into a new stream in every pass, so
    // this copy is part of the measured time along with the parsing.
    auto stream = std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(reply.begin(), reply.end()));
    LumivaPro::Network::ResponseHandler<LumivaPro::Network::TextTemplateItemResponse> handler(stream);
    auto group = std::make_shared<LumivaPro::Editor::GroupResource>();
    group->ResourceItems = TextExplorerViewModel::TemplateRecords(*handler.Result()->Response);
    // A reply that parses but loses boxes would look fast, so a pass counts only if all 20 records
    // arrive.
    if (group->ResourceItems.size() != 20) state.SkipWithError("the template did not give 20 records");
    benchmark::DoNotOptimize(group);
  }
}
BENCHMARK(BM_TextTemplateReplyToGroup_20)->Unit(benchmark::kMicrosecond);

void BM_DiscoverPageAppended_30(benchmark::State& state) {
  auto dispatcher = Process();
  std::vector<std::shared_ptr<StickerItemModel>> page;
  for (int i = 0; i < 30; ++i) {
    auto sticker = std::make_shared<StickerItemModel>();
    sticker->ItemId = "s" + std::to_string(i);
    sticker->Url = "https://cdn.example/stickers/" + std::to_string(i) + ".png";
    page.push_back(sticker);
  }
  // The list is constructed with a controller, but the page is handed to it ready made; the loop
  // itself never asks for one over the network.
  auto controller = std::make_shared<LumivaPro::Network::PagingRequestController>(
      [](LumivaPro::Network::IRequestController&) { return std::string("/stickers"); });
  std::size_t seen = 0;
  for (auto _ : state) {
    // Making the list and attaching its listener are kept off the clock. Each pass needs a new
    // list, or later passes would append to one that keeps growing.
    state.PauseTiming();
    auto list = std::make_shared<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<StickerItemModel>>(controller);
    list->CollectionChanged().add([&seen](const auto&, const auto&) { ++seen; });
    state.ResumeTiming();
    auto appended = LumivaPro::Network::PageAppending::AppendAsync(dispatcher, list, page);
    // The append goes through this thread's dispatcher, so it has to be pumped until the task is
    // complete.
    dispatcher->RunUntil(appended);
  }
  // The listener has to hear one change per sticker: 10 passes give 300. A single notice for a
  // whole page would give 10 and fail the row.
  if (seen != 30 * static_cast<std::size_t>(state.iterations())) state.SkipWithError("not every sticker was appended");
}
BENCHMARK(BM_DiscoverPageAppended_30)->Unit(benchmark::kMicrosecond);

// Puts a 1024 × 1024 PNG into the downloader's cache under `url`.
void CachePng(const std::shared_ptr<Platform::Threading::Dispatcher>& dispatcher,
              Lumiva::AppManager::ResourceDownloader& downloader, const std::string& url, const std::string& name) {
  auto source = std::make_shared<Lumiva::IO::VFile>("Temp\\" + name);
  const auto path = std::filesystem::path(source->FileFullPath());
  std::filesystem::create_directories(path.parent_path());
  {
    // Every call encodes the same picture again; only the url and the file name tell the cached
    // files apart.
    const auto bytes = StickerPng(1024);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // Waits for the copy, so the picture can be found under its url as soon as this function
  // returns.
  Wait(dispatcher, downloader.Disk()->CopyToCacheAsync(url, source, {}));
}

void BM_TemplatePageAppended_30(benchmark::State& state) {
  auto dispatcher = Process();
  std::vector<std::shared_ptr<LumivaPro::Network::Template>> page;
  for (int i = 0; i < 30; ++i) {
    auto item = std::make_shared<LumivaPro::Network::Template>();
    item->Id = "t" + std::to_string(i);
    item->PreviewUrl = "https://cdn.example/templates/" + std::to_string(i) + ".jpg";
    item->Width = 1080;
    item->Height = 1350;
    page.push_back(item);
  }
  auto controller = std::make_shared<LumivaPro::Network::PagingRequestController>(
      [](LumivaPro::Network::IRequestController&) { return std::string("/templates"); });
  std::size_t seen = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The list gets the explorer's own page size, unlike the sticker list above, which takes the
    // default.
    auto list = std::make_shared<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<LumivaPro::Network::Template>>(
        controller, TemplateExplorerViewModel::PageSize);
    list->CollectionChanged().add([&seen](const auto&, const auto&) { ++seen; });
    state.ResumeTiming();
    // As the explorer appends a page it fetched: on the user-interface thread, one item at a time.
    auto appended = dispatcher->RunAsync(Platform::Threading::DispatcherPriority::Normal, [&list, &page] {
      for (const auto& item : page) list->Add(item);
    });
    // The queued lambda holds the list by reference, so it must have run before the pass ends and
    // the list goes out of scope.
    dispatcher->RunUntil(appended);
  }
  if (seen != 30 * static_cast<std::size_t>(state.iterations())) state.SkipWithError("not every template was appended");
}
BENCHMARK(BM_TemplatePageAppended_30)->Unit(benchmark::kMicrosecond);

void BM_CachedThreeLayerMaskClick_1024(benchmark::State& state) {
  auto dispatcher = Process();
  Wait(dispatcher, Lumiva::AppManager::Recents::RecentItemsManager::Init());
  auto downloader = std::make_shared<Lumiva::AppManager::ResourceDownloader>();
  LumivaPro::Network::IGeneralDownloader::Shared(downloader);
  using Lumiva::Editor::Categories::Detail;
  auto mask = std::make_shared<Detail>();
  // A mask's layers live in this list, which has to exist before the loop below can add to it.
  mask->items = std::make_shared<Detail::List::element_type>();
  for (int k = 0; k < 3; ++k) {
    // Nothing listens at this address: only the cache can give the files.
    const std::string url = "http://127.0.0.1:9/masks/layer" + std::to_string(k) + ".png";
    CachePng(dispatcher, *downloader, url, "layer" + std::to_string(k) + ".png");
    auto layer = std::make_shared<Detail>();
    layer->resource_url = url;
    layer->stretch = "UniformToFill";
    layer->blending = "Screen";
    mask->items->Add(layer);
  }
  auto explorer = std::make_shared<Lumiva::ViewModels::ItemsExplorers::MaskExplorerViewModel>();
  std::size_t layers = 0;
  explorer->ItemSelectedHandler = [&layers](std::shared_ptr<Platform::Runtime::Object> item) {
    // Adds up the records in each group instead of counting clicks, so a group that arrives with a
    // layer missing is noticed.
    layers += std::dynamic_pointer_cast<LumivaPro::Editor::GroupResource>(item)->ResourceItems.size();
    return Platform::Threading::TaskFactory::CompletedTask();
  };
  for (auto _ : state) {
    explorer->SelectedItem(mask);
    dispatcher->RunUntil([&] { return explorer->SelectedItem() == nullptr; });
  }
  // Three records are due per click, so 20 passes give 60. The recents must stay at three entries,
  // as many as the mask has layers, however often it is clicked.
  if (layers != 3 * static_cast<std::size_t>(state.iterations()) || explorer->RecentlyUsedItems()->Count() != 3)
    state.SkipWithError("a click did not reach the handler or the recents");
}
BENCHMARK(BM_CachedThreeLayerMaskClick_1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
