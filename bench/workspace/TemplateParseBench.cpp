// The time to turn a template of a background picture, four collage cells and twenty added
// objects (eight texts, eight stickers, four photos) into records, when every file it names is
// already in the resource downloader's disk cache. The process is pinned to one core before any
// worker thread starts, so the figure is what one core does. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/TemplateManager.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/storage/MemoryStream.h"
#include "start/ResourceDownloader.h"
#include "bench/support/BenchFolders.h"

using LumivaPro::Network::AddedObjects;
using LumivaPro::TemplatesResourceParser::TemplateManager;

namespace {

// One core: the first of those the program may run on, so that `taskset` still chooses which.
const bool pinned = [] {
  // Runs during static initialisation, before main. On Linux new threads inherit the mask of the
  // thread that creates them, so workers started later from this one stay on the same core.
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return false;
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    // Skips cores outside the current mask. Started with taskset -c 3, the loop passes over 0 to 2
    // and pins to 3.
    if (!CPU_ISSET(core, &allowed)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    return ::sched_setaffinity(0, sizeof(one), &one) == 0;
  }
  return false;
}();

using Folders = Lumiva::Bench::BenchFolders;

// The same string goes into the template and serves as the cache key, so a lookup finds the stored
// file only if both come from here.
std::string Address(const std::string& name) { return "https://cdn.bench.test/files/" + name; }

// Fills the fields the three kinds share; the caller adds those of its kind. The index varies the
// placing: i = 4 gives a rotation of 50, a left edge of 42 and a horizontal flip.
AddedObjects Placed(std::string type, int i) {
  AddedObjects item;
  item.Type = std::move(type);
  item.BlendMode = "normal";
  item.Opacity = 0.75F;
  item.Rotation = 12.5F * static_cast<float>(i);
  item.Rect = LumivaPro::Network::Rect{10.5F * static_cast<float>(i), 20.25F, 150, 300};
  item.HorizontalFlipped = i % 2 == 0;
  return item;
}

// Returns the template and appends to files the addresses of its pictures and stickers, which the
// benchmark then stores in the cache.
LumivaPro::Network::TemplateItem BenchTemplate(std::vector<std::string>& files) {
  LumivaPro::Network::Actions action;
  auto& collage = action.Collage.emplace();
  auto& background = collage.Background.emplace();
  background.ResultImage = Address("background.jpg");
  background.BorderRadius = 12;
  background.BorderThickness = 4;
  files.push_back(*background.ResultImage);
  auto& layout = collage.CollageLayout.emplace();
  for (int cell = 0; cell < 4; ++cell) {
    layout.Paths.push_back("M0 0 L" + std::to_string(cell * 100) + " 0 L100 100 Z");
    LumivaPro::Network::CollageImages image;
    image.BlendMode = "normal";
    image.Opacity = 1;
    image.CellIndex = static_cast<float>(cell);
    image.Position = LumivaPro::Network::Position{0.5F, 0.25F};
    image.ResultImage = Address("cell-" + std::to_string(cell) + ".png");
    // Has to come before the move below, which may leave the image's strings empty.
    files.push_back(*image.ResultImage);
    collage.CollageImages.push_back(std::move(image));
  }
  for (int i = 0; i < 20; ++i) {
    // Photos are tested first and take 4, 9, 14 and 19. Of the rest, the eight even numbers become
    // stickers and the eight odd ones texts. With the tests swapped, 4 and 14 would turn into
    // stickers.
    if (i % 5 == 4) {
      auto photo = Placed("photo", i);
      photo.ResultImage = Address("photo-" + std::to_string(i) + ".jpg");
      files.push_back(*photo.ResultImage);
      action.AddedObjects.push_back(std::move(photo));
    } else if (i % 2 == 0) {
      auto sticker = Placed("sticker", i);
      // Numbers 0, 8, 12 and 16 get .svg and 2, 6, 10 and 18 get .png, four of each.
      sticker.ResultSticker = Address("sticker-" + std::to_string(i) + (i % 4 == 0 ? ".svg" : ".png"));
      sticker.Color = "#FF8800";
      files.push_back(*sticker.ResultSticker);
      action.AddedObjects.push_back(std::move(sticker));
    } else {
      auto text = Placed("text", i);
      // Placed() has set a rectangle; a text drops it and is placed by Center and Scale instead.
      text.Rect.reset();
      text.Text = "Line one\nline two";
      text.FillColor = "#FF112233";
      text.ShadowColor = "445566";
      text.Scale = LumivaPro::Network::Scale{1.5F, 1.5F};
      text.Center = LumivaPro::Network::Center{200.5F, 100.25F};
      text.TextResource = LumivaPro::Network::TextResource{"https://cdn.bench.test/fonts/font.ttf"};
      action.AddedObjects.push_back(std::move(text));
    }
  }
  LumivaPro::Network::TemplateItem item;
  item.Data.emplace().TemplateData.emplace().Actions.push_back(std::move(action));
  return item;
}

void TemplateParseFromCache(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the number of
  // passes; the folders are then made once.
  static Folders folders;
  auto downloader = std::make_shared<Lumiva::AppManager::ResourceDownloader>();
  LumivaPro::Network::IGeneralDownloader::Shared(downloader);
  std::vector<std::string> files;
  const auto item = BenchTemplate(files);
  for (const auto& file : files) {
    // A short text stands in for the picture data. It is enough here, as the check below looks at
    // the number of records and not at pixels.
    std::string bytes = "bytes of " + file;
    auto stream = std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // Waits for each copy, so the files are stored before timing starts.
    downloader->Disk()->CopyToCacheAsync(file, stream, {}).Wait();
  }
  // After SkipWithError the loop below makes no passes, so no figure is reported for an unpinned
  // process.
  if (!pinned) state.SkipWithError("the process could not be pinned to one core");
  for (auto _ : state) {
    // A new manager per pass, so no pass can reuse records held by an earlier one.
    auto manager = std::make_shared<TemplateManager>(item);
    auto records = manager->GetTemplateData().Result();
    // One background, four cells and twenty objects make 25. The null test comes first, so a
    // failed parse is not dereferenced.
    if (!records || records->size() != 25) state.SkipWithError("the template gave the wrong records");
    benchmark::DoNotOptimize(records);
  }
  // Drops the shared reference, so the downloader does not live on in the global after the run.
  LumivaPro::Network::IGeneralDownloader::Shared(nullptr);
}

}  // namespace

BENCHMARK(TemplateParseFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();
