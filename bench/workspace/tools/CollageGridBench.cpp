// A 9-cell grid of one 12-megapixel photo built on a 1920 × 1080 board through the document, to
// the presented frame, on one core (goal under 1.5 s and within 1.2 × of the nine cell set-ups
// alone).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/CollageDetail.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/collage/CollageFactoryResource.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;

namespace {

// 4000 × 3000 is 12 million pixels. The static writes the file once per process, and later calls
// return the same one.
std::shared_ptr<Lumiva::IO::VFile> GridBenchPhoto() {
  static const auto file = Bench::WritePhotoJpeg("Photos/grid.jpg", 4000, 3000, 9);
  return file;
}

std::shared_ptr<CollageDetail> NineCellGrid() {
  auto detail = std::make_shared<CollageDetail>();
  detail->LayoutName = "Grid";
  detail->Width = 1;
  detail->Height = 1;
  detail->Paths = std::vector<std::string>{};
  // Four edges bound three cells in each direction, as fractions of the layout's 1 × 1 size.
  // Neighbouring cells reuse the same strings, so their shared borders coincide exactly.
  const std::vector<std::string> edges{"0", "0.3333", "0.6667", "1"};
  // Cells go row by row, each listing its corners clockwise from the top left. Row 1, column 2
  // gives "0.6667,0.3333 1,0.3333 1,0.6667 0.6667,0.6667".
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      detail->Paths->push_back(edges[column] + "," + edges[row] + " " + edges[column + 1] + "," + edges[row] + " " +
                               edges[column + 1] + "," + edges[row + 1] + " " + edges[column] + "," + edges[row + 1]);
  return detail;
}

void BM_CollageGrid_9Cells_12MP_ToFrame(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  // Fetched before the loop, so writing the JPEG is never timed.
  const auto photo = GridBenchPhoto();
  const auto dispatcher = Bench::PrepareProcess();
  auto panel = std::make_shared<Inkora::SwapChainPanel>();
  auto service = std::make_shared<DXDrawingService>();
  auto common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  // The collage cells' sprite kind has to be registered before the builder creates any.
  CollageFrameSpriteViewModel::RegisterKind();
  CanvasValues::SwapChainScaleStatic(1.0F);
  CanvasValues::SwapChainActualSize(CanvasSize(1920, 1080));
  service->SetUpEngine(panel, CanvasSize(1920, 1080), {});
  const auto layout = NineCellGrid();
  for (auto _ : state) {
    // A new document per iteration keeps the count at nine; reusing one would leave earlier cells
    // in it. The service and its engine are shared by all iterations.
    auto document = std::make_shared<SpritesModel>(service, common);
    auto builder = CollageFactoryResource::GetBuilder(CollageResource::PathCollage);
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>()};
    // The builder takes its inputs through these setters, so all four come before
    // CreateGroupResource.
    builder->GroupResource(group);
    builder->SourceVFile(photo);
    builder->SpritesModel(document);
    builder->ToolType(ToolKind::CollageGridToolModel);
    // The build continues in work queued to this thread, so the loop keeps running the dispatcher
    // until the task completes; Result() is then read without blocking.
    auto building = builder->CreateGroupResource(layout);
    while (!building.IsCompleted()) dispatcher->RunUntilIdle();
    building.Result();
    service->Draw();
    // The count check and the disposal are not part of building a grid, so the clock stops for
    // them. The drain clears what disposal has queued before timing resumes.
    state.PauseTiming();
    if (document->Sprites()->Count() != 9) state.SkipWithError("the grid lost a cell");
    document->Dispose();
    dispatcher->RunUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CollageGrid_9Cells_12MP_ToFrame)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
