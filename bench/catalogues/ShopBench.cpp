// What the shop costs beyond the network: installing a 30-item package from a server on the
// loopback, item by item, against the bare transfers of the same 60 files; and listing the fonts
// with 200 installed. Run on one core (taskset -c 0); the caches continue on the thread pool.
//
// Targets: the package's time per item beyond the transfers under 10 ms (BM_InstallPackage30 less
// BM_Transfers30, per item); the font list with 200 installed fonts under 20 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "catalogues/shop/FontsShopManager.h"
#include "catalogues/shop/ShopManager.h"
#include "foundation/net/FileDownloader.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/HttpTestServer.h"

using Lumiva::AppManager::FontsShopManager;
using Lumiva::AppManager::ShopManager;
using Lumiva::AppManager::ShopPackageItemModel;
using Lumiva::AppManager::ShopPackageModel;

namespace {

constexpr int kShopItems = 30;

struct Shop {
  Lumiva::Bench::BenchFolders folders;
  Lumiva::Testing::HttpTestServer server;

  Shop() {
    const std::string file(4096, 'f');
    const std::string preview(1024, 'p');
    for (int i = 0; i < kShopItems; ++i) {
      for (const auto& [suffix, body] : {std::pair{".bin", file}, std::pair{".png", preview}}) {
        server.Handle("GET", "/item" + std::to_string(i) + suffix,
                      [body](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
                        reply.set_content(body, "application/octet-stream");
                      });
      }
    }
  }

  std::string At(int i, const char* suffix) const { return server.BaseUrl() + "/item" + std::to_string(i) + suffix; }

  std::shared_ptr<ShopPackageModel> Package(const std::string& uid) const {
    auto package = std::make_shared<ShopPackageModel>();
    package->ShopItemUid(uid);
    package->Items(std::make_shared<ShopPackageModel::ItemList::element_type>());
    for (int i = 0; i < kShopItems; ++i) {
      auto item = std::make_shared<ShopPackageItemModel>();
      item->Id("i" + std::to_string(i));
      item->Url(At(i, ".bin"));
      item->PreviewUrl(At(i, ".png"));
      package->Items()->Add(item);
    }
    return package;
  }
};

void BM_InstallPackage30(benchmark::State& state) {
  Shop shop;
  auto manager = std::make_shared<ShopManager>();
  int run = 0;
  for (auto _ : state) {
    auto package = shop.Package("pack" + std::to_string(run++));
    if (!manager->DownloadPackage(package, "Sticker").Result()) state.SkipWithError("not installed");
  }
  state.SetItemsProcessed(state.iterations() * kShopItems);
}
BENCHMARK(BM_InstallPackage30)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 60 transfers, each into a temporary file, with nothing cached.
void BM_Transfers30(benchmark::State& state) {
  Shop shop;
  auto downloader = std::make_shared<Lumiva::Net::FileDownloader>();
  for (auto _ : state) {
    for (int i = 0; i < kShopItems; ++i) {
      for (const char* suffix : {".bin", ".png"}) {
        auto file = downloader->GetObjectAsync(shop.At(i, suffix), {}).Result();
        if (!file) state.SkipWithError("no file");
        std::error_code ignored;
        std::filesystem::remove(file->FileFullPath(), ignored);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kShopItems);
}
BENCHMARK(BM_Transfers30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FontList200(benchmark::State& state) {
  Lumiva::Bench::BenchFolders folders;
  const auto fonts = Platform::Storage::ApplicationData::LocalFolderPath() / "Fonts";
  std::filesystem::create_directories(fonts);
  for (int i = 0; i < 200; ++i) {
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08x", 0x1a2b0000 + i);
    Platform::Storage::AtomicFile::Write(fonts / ("Family " + std::to_string(i) + "-" + hash + ".ttf"),
                                         std::string_view("font"), std::nullopt,
                                         Platform::Storage::AtomicFile::Durability::Unflushed);
  }
  for (auto _ : state) {
    FontsShopManager::GetCachedItems().Wait();
    benchmark::DoNotOptimize(FontsShopManager::LocalFonts());
  }
}
BENCHMARK(BM_FontList200)->Unit(benchmark::kMillisecond);

}  // namespace
