// The collage explorer's thumbnail: CreateIcon of a ten-cell shape layout, the size the explorer
// shows (100 view units on the long side).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CollageDetail.h"
#include "editor/document/CollageFunctions.h"
#include "platform/ui/layout/Grid.h"

namespace {

LumivaPro::Editor::CollageDetail TenCellShapeLayout() {
  LumivaPro::Editor::CollageDetail detail;
  detail.Width = 3;
  detail.Height = 2;
  std::string pathStr;
  // Each cell is a figure with a curved top and straight sides, and " E " separates it from the
  // one before, so all ten share one path string. Cell 3 becomes "M 0.30 0 C2 0.30 0.2 0.40 0.2
  // 0.40 0 L 0.40 1 0.30 1".
  for (int i = 0; i < 10; ++i) {
    const double left = i / 10.0, right = (i + 1) / 10.0;
    // Keeps four characters: 0.3 prints as "0.300000" and is cut to "0.30".
    const auto x = [](double v) { return std::to_string(v).substr(0, 4); };
    if (!pathStr.empty()) pathStr += " E ";
    pathStr += "M " + x(left) + " 0 C2 " + x(left) + " 0.2 " + x(right) + " 0.2 " + x(right) + " 0 L " + x(right) +
               " 1 " + x(left) + " 1";
  }
  detail.Shapes = std::vector<LumivaPro::Editor::Shape>{{std::nullopt, pathStr, std::nullopt, std::nullopt}};
  return detail;
}

void BM_CollageCreateIcon_10CellShapes(benchmark::State& state) {
  // Static, so the process is prepared once even if the library calls this function several times.
  static const auto dispatcher = LumivaPro::Editor::Bench::PrepareProcess();
  const auto detail = TenCellShapeLayout();
  for (auto _ : state) {
    auto icon = LumivaPro::Editor::CollageFunctions::CreateIcon(detail, 100);
    benchmark::DoNotOptimize(icon.get());
    // The grid is expected to hold one child for each of the ten cells and one more.
    if (icon->Children().Size() != 11) state.SkipWithError("the icon lost a cell");
  }
  state.SetLabel("threads:1");
}
BENCHMARK(BM_CollageCreateIcon_10CellShapes)->Unit(benchmark::kMicrosecond);

}  // namespace
