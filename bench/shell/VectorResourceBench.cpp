#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/controls/VectorResource.h"

namespace {

constexpr int kIcons = 500;

// A package whose one icon is a canvas of 20 shapes, half paths and half rectangles.
void WriteIconPackage(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "VectorResource");
  std::ofstream file(root / "VectorResource" / "AppVectorResource.xaml");
  file << R"(<ResourceDictionary xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"
                    xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml">
  <DataTemplate x:Key="Twenty"><Canvas Width="24" Height="24">)";
  for (int i = 0; i < 10; ++i) {
    file << "<Path Fill=\"#FF404040\" Data=\"M" << i << " 2 L" << i + 12 << " 2 L" << i + 6 << " 20 Z\"/>";
    file << "<Rectangle Canvas.Left=\"" << i * 2
         << "\" Canvas.Top=\"20\" Width=\"2\" Height=\"3\" Fill=\"#FF404040\"/>";
  }
  file << "</Canvas></DataTemplate>\n</ResourceDictionary>\n";
}

// Points the package at `folder` while it lives, and puts the setting back afterwards.
class PackageFolder {
 public:
  explicit PackageFolder(const std::filesystem::path& folder) {
    if (const char* before = ::getenv("LUMIVA_PACKAGE_DIR")) before_ = before;
    ::setenv("LUMIVA_PACKAGE_DIR", folder.c_str(), 1);
  }
  ~PackageFolder() {
    if (before_) ::setenv("LUMIVA_PACKAGE_DIR", before_->c_str(), 1);
    else ::unsetenv("LUMIVA_PACKAGE_DIR");
  }
  PackageFolder(const PackageFolder&) = delete;
  PackageFolder& operator=(const PackageFolder&) = delete;

 private:
  std::optional<std::string> before_;
};

// 500 icons of 20 shapes each, named and then coloured as bound markup does it: each icon is made
// twice, once for the name and once for the brush. The dictionary is read before the timing.
void BM_BuildAndFillIcons(benchmark::State& state) {
  auto saved = Platform::Runtime::GlobalSlots::SaveAll();
  {
    Lumiva::Bench::BenchFolders folders;
    WriteIconPackage(folders.Root() / "package");
    PackageFolder package(folders.Root() / "package");
    auto dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
    if (!LumivaPro::CustomControl::VectorResource::ResourceDictionary()->HasKey("Twenty")) {
      state.SkipWithError("the icon package was not read");
      return;
    }
    auto brush = std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color::FromArgb(255, 255, 0, 255));
    for (auto _ : state) {
      std::vector<std::shared_ptr<LumivaPro::CustomControl::VectorResource>> icons;
      icons.reserve(kIcons);
      for (int i = 0; i < kIcons; ++i) {
        auto icon = std::make_shared<LumivaPro::CustomControl::VectorResource>();
        icon->ResourceName("Twenty");
        icon->FillBrush(brush);
        icons.push_back(std::move(icon));
      }
      benchmark::DoNotOptimize(icons.data());
      state.PauseTiming();
      icons.clear();
      state.ResumeTiming();
    }
  }
  saved.Restore();
}
BENCHMARK(BM_BuildAndFillIcons)->Unit(benchmark::kMillisecond);

}  // namespace
