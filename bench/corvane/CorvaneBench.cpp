// The image-processing component on one core: the low-poly graph whole and stage by stage (Qhull
// alone on the same vertices among them), and the effect-file reader. Every row sets the render
// and imaging thread counts to its last argument ("threads:1"); rates divide by real time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/corvane/ImageWrappers.h"
#include "engine/corvane/MedianColors.h"
#include "engine/corvane/SessionWrapper.h"
#include "engine/corvane/Triangulation.h"
#include "engine/corvane/VertexGenerator.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/imaging/ImagingThreads.h"
#include "bench/support/PackageFiles.h"
#include "tools/effect-tables/EffectTables.h"

namespace {

using namespace Corvane;

// Both pictures are packed rows of four bytes per pixel, in the order blue, green, red, alpha, so
// a row is width * 4 bytes long.
struct Pictures {
  std::int32_t width, height;
  std::vector<std::uint8_t> photo, edges;
};

// A photo-like picture with smooth areas and hard shapes, and an edge map of it.
const Pictures& PicturesOf(std::int32_t width, std::int32_t height) {
  // Pictures are kept per size, so the rows that share a size also share one input. A std::map
  // does not move its entries, so references handed out earlier stay valid when another size is
  // added.
  static std::map<std::pair<int, int>, Pictures> made;
  auto [it, inserted] = made.try_emplace({width, height});
  Pictures& p = it->second;
  if (!inserted) return p;
  p.width = width;
  p.height = height;
  p.photo.resize(std::size_t(width) * std::size_t(height) * 4);
  p.edges.resize(p.photo.size());
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const double u = double(x) / width, v = double(y) / height;
      std::uint8_t* px = p.photo.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
      // The disc is centred at 0.4 of the width and 0.5 of the height, with a radius of about 0.22
      // in relative units. It is therefore a circle only in a square picture and an ellipse at
      // 1024 × 768.
      const bool disc = (u - 0.4) * (u - 0.4) + (v - 0.5) * (v - 0.5) < 0.05;
      const double wave = 0.5 + 0.5 * std::sin(u * 20 + v * 7);
      // The ranges are chosen to fit a byte without clamping: this channel stays below 210, green
      // lies between 80 and 200, and red stays above 50.
      px[0] = static_cast<std::uint8_t>(disc ? 30 : 60 + 150 * v);
      px[1] = static_cast<std::uint8_t>(80 + 120 * wave);
      px[2] = static_cast<std::uint8_t>(disc ? 220 : 200 - 150 * u);
      px[3] = 255;
    }
  // A second pass, because each edge pixel compares the photo with its right and lower neighbours,
  // which must already be drawn.
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const auto luma = [&](std::int32_t xx, std::int32_t yy) {
        // Coordinates past the last column or row are held at the edge. There the pixel is
        // compared with itself, so that direction contributes 0.
        const std::uint8_t* q = p.photo.data() + (std::size_t(std::min(yy, height - 1)) * std::size_t(width) +
                                                  std::size_t(std::min(xx, width - 1))) * 4;
        return 0.299 * q[2] + 0.587 * q[1] + 0.114 * q[0];
      };
      // The edge strength is twice the larger of the two brightness steps. Steps of 40 to the
      // right and 10 downwards give 80; a step of 130 would give 260 and is capped at 255 before
      // the cast.
      const auto e = static_cast<std::uint8_t>(
          std::min(255.0, 2 * std::max(std::abs(luma(x + 1, y) - luma(x, y)), std::abs(luma(x, y + 1) - luma(x, y)))));
      std::uint8_t* q = p.edges.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
      q[0] = q[1] = q[2] = e;
      q[3] = 255;
    }
  return p;
}


// The row's thread count, its last argument, for both pools.
void SetThreads(std::int64_t threads) {
  // Both counts are static settings that outlast the row, so each row sets them before it does any
  // work.
  Platform::Graphics::RenderThreads::Count(static_cast<unsigned>(threads));
  Platform::Imaging::ImagingThreads::Count(static_cast<unsigned>(threads));
}

void Sizes(benchmark::internal::Benchmark* b) {
  // The order matters: the rows read the width, height and thread count as range(0), range(1) and
  // range(2).
  b->Args({1024, 768, 1})->Args({2048, 2048, 1})->ArgNames({"w", "h", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// What one density change costs the component: the wrappers are made once per record, so a run
// is SetKernel, run and reading both buffers.
void BM_LowPolyGraph(benchmark::State& state) {
  SetThreads(state.range(2));
  const Pictures& p = PicturesOf(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
  SessionWrapper session;
  const std::string graph = Lumiva::Bench::PackageFileText("ms-appx:///Assets/jsons/EffectJsons/GraphPolygon.json");
  if (graph.empty()) {
    state.SkipWithError("the packaged files hold no low-poly graph");
    return;
  }
  // The length goes in as UTF-16 units, not as the string's byte count; the two differ as soon as
  // the text holds a character outside ASCII.
  session.LoadGraph(graph, SessionWrapper::Utf16Length(graph));
  // The edge map steers where the vertices go, and the photo supplies the colours. Both are
  // wrapped before the loop, so their conversion is left to BM_Wrappers.
  session.SetImage("gray", ImageWrapper8(p.width, p.height, p.width * 4, p.edges));
  session.SetImage("source", ImageWrapperARGB(p.width, p.height, p.width * 4, p.photo));
  std::size_t triangles = 0;
  for (auto _ : state) {
    session.SetKernel("vertexGenerator->density", 15);
    session.run("medianColor", false);
    // A triangle takes six floats, an x and a y for each of three corners, so 600 floats are 100
    // triangles. The name is a lookup key and has to keep this spelling.
    triangles = session.GetPointFBuffer("trinagles").size() / 6;
    benchmark::DoNotOptimize(session.GetARGBBuffer("medianColor"));
  }
  if (triangles == 0) state.SkipWithError("the graph made no triangles");
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_LowPolyGraph)->Apply(Sizes);

void BM_Wrappers(benchmark::State& state) {
  SetThreads(state.range(2));
  const Pictures& p = PicturesOf(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
  for (auto _ : state) {
    // The wrappers are built anew in each pass, since their construction from the four-byte
    // pictures is what this row measures.
    ImageWrapper8 grey(p.width, p.height, p.width * 4, p.edges);
    ImageWrapperARGB source(p.width, p.height, p.width * 4, p.photo);
    benchmark::DoNotOptimize(grey.Data());
    benchmark::DoNotOptimize(source.Data());
  }
}
BENCHMARK(BM_Wrappers)->Apply(Sizes);

std::vector<std::uint8_t> Grey(const Pictures& p) {
  // The bytes are returned by value, because the wrapper is a temporary that is gone when this
  // statement ends.
  return ImageWrapper8(p.width, p.height, p.width * 4, p.edges).Data()->bytes;
}

void BM_StageVertices(benchmark::State& state) {
  SetThreads(state.range(2));
  const Pictures& p = PicturesOf(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
  // The grey picture is made before the loop, so only the vertex generation is timed, at the same
  // density of 15 as in the whole graph.
  const std::vector<std::uint8_t> grey = Grey(p);
  for (auto _ : state) benchmark::DoNotOptimize(VertexGenerator::Generate(grey, p.width, p.height, 15));
}
BENCHMARK(BM_StageVertices)->Apply(Sizes);

// Qhull alone on the vertices the graph triangulates.
void BM_StageQhull(benchmark::State& state) {
  SetThreads(state.range(2));
  const Pictures& p = PicturesOf(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
  const std::vector<float> points = VertexGenerator::Generate(Grey(p), p.width, p.height, 15);
  for (auto _ : state) benchmark::DoNotOptimize(Triangulation::Delaunay(points));
  // The points are a flat run of x and y, hence two floats per vertex.
  state.counters["vertices"] = double(points.size() / 2);
}
BENCHMARK(BM_StageQhull)->Apply(Sizes);

void BM_StageMedianColors(benchmark::State& state) {
  SetThreads(state.range(2));
  const Pictures& p = PicturesOf(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
  const std::vector<float> points = VertexGenerator::Generate(Grey(p), p.width, p.height, 15);
  const std::vector<std::int32_t> indices = Triangulation::Delaunay(points);
  // The list opens with two triangles that together cover the whole picture, split along the
  // diagonal from the top left to the bottom right. The Delaunay triangles follow.
  std::vector<float> corners = {0, 0, float(p.width), 0, float(p.width), float(p.height),
                                0, 0, float(p.width), float(p.height), 0, float(p.height)};
  for (std::int32_t i : indices) {
    // Each index names a vertex, not a float: index 7 reads points[14] and points[15]. Three
    // indices in a row make one triangle of six floats.
    corners.push_back(points[2 * std::size_t(i)]);
    corners.push_back(points[2 * std::size_t(i) + 1]);
  }
  for (auto _ : state) benchmark::DoNotOptimize(MedianColors::Compute(p.photo, p.width, p.height, corners));
}
BENCHMARK(BM_StageMedianColors)->Apply(Sizes);

void BM_MakePng(benchmark::State& state) {
  // This row has a single argument, so the thread count is range(0) here and not range(2).
  SetThreads(state.range(0));
  // The table is encoded once, outside the loop, so a pass costs only a new wrapper and its
  // MakePng call. The index requires at least five tables.
  const std::vector<std::uint8_t> file = LumivaTools::EncodeTable(LumivaTools::MakeTable(LumivaTools::Tables()[4].function));
  for (auto _ : state) benchmark::DoNotOptimize(ImageWrapperRGB().MakePng(file));
}
BENCHMARK(BM_MakePng)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
