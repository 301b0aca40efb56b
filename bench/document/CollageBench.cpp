// Photo cells at 1920 × 1080 on one core: one pan step of a 9-cell collage of one 12-megapixel
// photo (goal under 16.7 ms); an unchanged frame of a 6-window template next to the same frame
// without the windows' brushes (goal within 1.2 ×); the set-up of the 9 cells, with the peak
// memory it adds (goal under 1.5 s); and reading a 2 MiB path file with the SVG parser next to
// loading it as an SVG document alone (goal within 3 ×).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SvgParser.h"
#include "editor/document/WindowSpriteViewModel.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "platform/graphics/SvgDocument.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

constexpr std::uint32_t PhotoWidth = 4000, PhotoHeight = 3000;
const CanvasSize Board(1920, 1080);

// The static's initialiser runs once, so every caller shares one file and the encoding is paid for
// on the first call. PrepareProcess comes first there, so the folder variables are set before the
// file's path is asked for.
std::shared_ptr<Lumiva::IO::VFile> LargePhoto() {
  static std::shared_ptr<Lumiva::IO::VFile> file = [] {
    Bench::PrepareProcess();
    Platform::Imaging::PixelBuffer pixels(PhotoWidth, PhotoHeight);
    Bench::FillPhoto(pixels.Bytes(), PhotoWidth, PhotoHeight, 5);
    auto photo = std::make_shared<Lumiva::IO::VFile>("Photos/collage.jpg");
    const auto path = std::filesystem::path(photo->FileFullPath());
    // The data folder starts out empty, so the parent folder has to exist before the encoder opens
    // the file.
    std::filesystem::create_directories(path.parent_path());
    Platform::Imaging::BitmapFrame frame{};
    frame.Pixels = pixels.View();
    Platform::Imaging::BitmapEncoder::EncodeToFile(path, Platform::Imaging::ImageFormat::Jpeg, frame);
    return photo;
  }();
  return file;
}

// Kilobytes of a line of /proc/self/status.
std::int64_t StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Including the colon keeps a key from matching a longer name. stoll skips the blanks and
    // stops at the unit, so "VmRSS:   5120 kB" gives 5120; a key that is not found gives 0.
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  }
  return 0;
}

// A board on a panel, the services the sprites need, and the dispatcher to pump.
struct Board1080 {
  // Members are initialised in declaration order, so this one must stay first: the process is
  // prepared before the panel, service and common services are made.
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher = Bench::PrepareProcess();
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());

  Board1080() {
    // Both kinds are registered here, before Create asks the factory for sprites of them.
    CollageFrameSpriteViewModel::RegisterKind();
    WindowSpriteViewModel::RegisterKind();
    CanvasValues::SwapChainScaleStatic(1.0F);
    CanvasValues::SwapChainActualSize(Board);
    service->SetUpEngine(panel, Board, {});
  }
  ~Board1080() { service->Dispose(); }

  // Creates a sprite synchronously by pumping the dispatcher until the factory's task completes.
  // Waiting without pumping would leave work queued for this thread unrun. The cast gives null if
  // the sprite is not a T.
  template <class T>
  std::shared_ptr<T> Create(const std::shared_ptr<ResourceContext>& resource, std::optional<std::string> tool) {
    auto creating = SpriteFactory::CreateSprite(resource, common, service, std::move(tool));
    while (!creating.IsCompleted()) dispatcher->RunUntilIdle();
    return std::dynamic_pointer_cast<T>(creating.Result());
  }

  // Builds the cells row by row, so the cell at (row, column) has index row * 3 + column. All nine
  // share the one photo file.
  std::vector<std::shared_ptr<CollageFrameSpriteViewModel>> NineCells() {
    std::vector<std::shared_ptr<CollageFrameSpriteViewModel>> cells;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        auto resource = std::make_shared<ResourceContext>();
        resource->ResourceItemType = ResourceItemType::Collage;
        resource->ItemVFile = LargePhoto();
        // Corners are fractions of the board, clockwise from the top left: row 1, column 1 runs
        // from (1/3, 1/3) to (2/3, 2/3).
        const double x = column / 3.0, y = row / 3.0, d = 1 / 3.0;
        resource->CollageFramePath = std::make_shared<std::vector<Platform::UI::Point>>(
            std::vector<Platform::UI::Point>{{x, y}, {x + d, y}, {x + d, y + d}, {x, y + d}});
        cells.push_back(Create<CollageFrameSpriteViewModel>(resource, "CollageGridToolModel"));
      }
    }
    return cells;
  }

  std::vector<std::shared_ptr<WindowSpriteViewModel>> SixWindows() {
    std::vector<std::shared_ptr<WindowSpriteViewModel>> windows;
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 3; ++column) {
        auto resource = std::make_shared<ResourceContext>();
        resource->ResourceItemType = ResourceItemType::CollageImage;
        resource->ItemVFile = LargePhoto();
        resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
        // Each window is inset by 0.02 on every side, leaving gaps of 0.04 between neighbours. Row
        // 1, column 0 spans x from 0.02 to about 0.313 and y from 0.52 to 0.98.
        const double x0 = column / 3.0 + 0.02, x1 = (column + 1) / 3.0 - 0.02;
        const double y0 = row / 2.0 + 0.02, y1 = (row + 1) / 2.0 - 0.02;
        std::ostringstream outline;
        // The path is text, "x,y" pairs parted by blanks, clockwise from the top left. The first
        // window gives "0.02,0.02 0.313333,0.02 0.313333,0.48 0.02,0.48".
        outline << x0 << ',' << y0 << ' ' << x1 << ',' << y0 << ' ' << x1 << ',' << y1 << ' ' << x0 << ',' << y1;
        resource->ResourceInitialSettings->Item(ResourceSettings::TemplateCollagePath, outline.str());
        // Windows with an odd row + column get the radius 20, so three of the six are rounded and
        // three are not.
        resource->ResourceInitialSettings->Item(ResourceSettings::TemplateCollageRadius, (row + column) % 2 ? 20.0F : 0.0F);
        resource->ResourceInitialSettings->Item(ResourceSettings::Rotate, 0.0F);
        windows.push_back(Create<WindowSpriteViewModel>(resource, std::nullopt));
      }
    }
    return windows;
  }
};

void BM_CollagePanStep_9Cells_12MP(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  LargePhoto();
  Board1080 board;
  auto cells = board.NineCells();
  // Drawn once untimed, so the first timed step does not carry the cost of the first frame.
  board.service->Draw();
  float dx = 1;
  for (auto _ : state) {
    // Index 4 is the middle cell. The sign flips after each step, so successive calls differ and
    // the offsets do not build up over a long run.
    cells[4]->SetCollageTranslation(dx, 0);
    board.service->Draw();
    dx = -dx;
  }
  // The cells are disposed while the service is still live; the board's destructor disposes the
  // service afterwards.
  for (auto& cell : cells) cell->Dispose();
}
BENCHMARK(BM_CollagePanStep_9Cells_12MP)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// Shared body of the two template rows. Nothing changes between timed frames, and the windows
// exist in both variants, so the difference between the rows is what their brushes cost.
void TemplateFrame(benchmark::State& state, bool withBrushes) {
  Bench::UseThreads(state.range(0));
  LargePhoto();
  Board1080 board;
  auto windows = board.SixWindows();
  if (!withBrushes)
    for (auto& window : windows) window->PathLayer()->ClearAllBrushes();
  // This untimed frame absorbs the first rendering, and the clearing of the brushes where that was
  // done.
  board.service->Draw();
  for (auto _ : state) board.service->Draw();
  for (auto& window : windows) window->Dispose();
}
void BM_TemplateUnchangedFrame_6Windows(benchmark::State& state) { TemplateFrame(state, true); }
void BM_TemplateUnchangedFrame_6Windows_NoBrushes(benchmark::State& state) { TemplateFrame(state, false); }
BENCHMARK(BM_TemplateUnchangedFrame_6Windows)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TemplateUnchangedFrame_6Windows_NoBrushes)
    ->Arg(1)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CollageSetUp_9Cells_12MP(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  // Makes the photo before the loop; otherwise the first NineCells call would encode it inside the
  // timed part and raise the measured peak.
  LargePhoto();
  Board1080 board;
  std::int64_t peakKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The resident size before the cells exist, read with timing paused; the peak is counted from
    // here.
    const auto before = StatusKb("VmRSS");
    // Starts the peak afresh from the present size.
    std::ofstream("/proc/self/clear_refs") << "5";
    // The temporary stream closes at the end of its statement, so the reset has been written
    // before the cells are built.
    state.ResumeTiming();
    auto cells = board.NineCells();
    board.service->Draw();
    state.PauseTiming();
    // Keeps the largest growth over the iterations. A start of 200000 kB and a peak of 507200 kB
    // add 307200 kB, reported as 300 MiB.
    peakKb = std::max(peakKb, StatusKb("VmHWM") - before);
    for (auto& cell : cells) cell->Dispose();
    // Runs the work still queued after disposal, so it falls neither in the timed part nor in the
    // next iteration's starting size.
    board.dispatcher->RunUntilIdle();
    state.ResumeTiming();
  }
  state.counters["peak_added_MiB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_CollageSetUp_9Cells_12MP)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// A 2 MiB shape file: paths of lines and curves, one group, one gradient.
std::shared_ptr<Lumiva::IO::VFile> PathFile() {
  static std::shared_ptr<Lumiva::IO::VFile> file = [] {
    Bench::PrepareProcess();
    std::string text =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000px" height="1000px"><defs>)"
        R"(<linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" style="stop-color:#102030"/>)"
        R"(<stop offset="1" style="stop-color:#405060;stop-opacity:0.5"/></linearGradient></defs><g style="fill:#ffffff">)";
    int i = 0;
    // The size is checked only between paths, so the text ends up to one path over 2 MiB, plus the
    // closing tags.
    while (text.size() < 2 * 1024 * 1024) {
      // The svg delimiter is needed because the text holds a bracket followed by a quote, which
      // would end a plain raw string.
      text += R"svg(<path style="stroke:#ff0000;fill:url(#g)" d="M)svg" + std::to_string(i % 1000) + ",10";
      // Each of the 40 steps adds an absolute line and a relative curve. With i = 0 and k = 3 it
      // writes " L21.3,39 c1.5,2 3,4 5.25,6"; i shifts x from path to path.
      for (int k = 0; k < 40; ++k)
        text += " L" + std::to_string((i + k * 7) % 1000) + "." + std::to_string(k % 10) + "," + std::to_string(k * 13 % 1000) +
                " c1.5,2 3,4 5.25,6";
      text += R"( z"/>)";
      ++i;
    }
    text += "</g></svg>";
    auto shape = std::make_shared<Lumiva::IO::VFile>("Shapes/large.svg");
    const auto path = std::filesystem::path(shape->FileFullPath());
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the text is flushed and the file closed before the path is
    // handed to a reader.
    std::ofstream(path, std::ios::binary) << text;
    return shape;
  }();
  return file;
}

void BM_SvgDocumentLoad_2MiB(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  // Generating the file happens here, outside the loop, so only loading is timed.
  const auto path = PathFile()->FileFullPath();
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Graphics::SvgDocument::LoadFromFile(path));
}
BENCHMARK(BM_SvgDocumentLoad_2MiB)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseSvgFile_2MiB(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  const auto file = PathFile();
  auto dispatcher = Bench::PrepareProcess();
  for (auto _ : state) {
    // A new parser for every iteration keeps one parse from reusing the state of the last. The
    // time includes pumping the dispatcher until the task completes.
    Inkor::Svg::SvgParser parser;
    auto parsing = parser.ParseSvgFile(file);
    while (!parsing.IsCompleted()) dispatcher->RunUntilIdle();
    benchmark::DoNotOptimize(parsing.Result());
  }
}
BENCHMARK(BM_ParseSvgFile_2MiB)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
