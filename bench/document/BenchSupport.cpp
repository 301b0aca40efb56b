/*
 * Prepares a benchmark process and makes synthetic pictures for it. The first call for the
 * dispatcher builds a function-local static that creates the folder, sets the variables and makes
 * the dispatcher; later calls return that same one. So the first call belongs on the thread that
 * will pump the dispatcher, ahead of code that reads the variables.
 */
#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/RenderThreads.h"
#include "platform/imaging/ImagingThreads.h"

namespace LumivaPro::Editor::Bench {

namespace {

struct Process {
  Process() {
    char pattern[] = "/tmp/lumiva-bench-XXXXXX";
    root = mkdtemp(pattern);
    setenv("LUMIVA_DATA_DIR", (root / "local").c_str(), 1);
    setenv("LUMIVA_CACHE_DIR", (root / "cache").c_str(), 1);
    dispatcher = new std::shared_ptr(Platform::Threading::Dispatcher::CreateForCurrentThread());
  }
  ~Process() { std::filesystem::remove_all(root); }
  std::filesystem::path root;
  // Never destroyed: among the statics at exit it would find this thread's own state gone.
  std::shared_ptr<Platform::Threading::Dispatcher>* dispatcher;
};

}  // namespace

std::shared_ptr<Platform::Threading::Dispatcher> PrepareProcess() {
  static Process process;
  return *process.dispatcher;
}

void UseThreads(std::int64_t threads) {
  Platform::Graphics::RenderThreads::Count(static_cast<unsigned>(threads));
  Platform::Imaging::ImagingThreads::Count(static_cast<unsigned>(threads));
}

void FillPhoto(std::span<std::uint8_t> pixels, std::uint32_t w, std::uint32_t h, int seed) {
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &pixels[(std::size_t{y} * w + x) * 4];
      // The sums wrap at 256, giving repeating ramps: x = 1, y = 0, seed = 5 yields 207, 100, 3,
      // 255.
      p[0] = static_cast<std::uint8_t>((x * 7 + seed * 40) & 0xFF);
      p[1] = static_cast<std::uint8_t>((y * 5 + seed * 20) & 0xFF);
      p[2] = static_cast<std::uint8_t>(((x + y) * 3) & 0xFF);
      p[3] = 255;
    }
  }
}

}  // namespace LumivaPro::Editor::Bench
