// The brushes that run the image-processing component or a colour table: a selection stroke and a
// paint step over the low-poly brush's cached triangles, a density change, the effect brush, and
// the LUT brush in filter and thumbnail modes beside the LUT effect alone and a plain frame copy.
#include "StrokeHarness.h"
#include "bench/support/PackageFiles.h"
#include "engine/brushes/EffectBrush.h"
#include "engine/brushes/LutBrush.h"
#include "engine/brushes/TriangleBrush.h"
#include "engine/core/LutEffect.h"
#include "engine/corvane/REffect.h"
#include "tools/effect-tables/EffectTables.h"

namespace {

using namespace BrushBench;
using namespace Inkora;

// Registers Google Benchmark rows while statics are initialised. Each benchmark function first
// takes a OneCore, builds its document, record and brush untimed, then times only the state loop.
// The low-poly selection and paint rows start from LowPolyDocument, whose one draw leaves
// triangles in the record, while DensityChange sets LetUpdate again on each frame. HasTriangles
// guards all three, because a draw with nothing to paint would report a meaningless time. The LUT
// rows take their tables from TableBytes, and LutEffectAlone and FrameCopy run without a brush, as
// figures to compare LutFilter with.
constexpr char kPolygonGraph[] = "ms-appx:///Assets/jsons/EffectJsons/GraphPolygon.json";

// A photo with shapes on it, so the component has edges to follow.
std::shared_ptr<XUImage> ShapedPhoto(const std::shared_ptr<DrawingContext>& context, std::uint32_t width, std::uint32_t height) {
  // Pixels are 0xAARRGGBB and positions are scaled to 0..1, so the shapes keep their place at any
  // size. The disc has radius 0.2 in those units, which makes it an ellipse on a picture that is
  // not square: 1024 × 768 gives about 205 by 154 pixels. On the background red falls from 200
  // towards 50, green stays between 90 and 190 and blue between 60 and 210, so no channel leaves
  // its byte and spills into its neighbour.
  return Picture(context, width, height, [&](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
    const double u = double(x) / width, v = double(y) / height;
    if ((u - 0.35) * (u - 0.35) + (v - 0.5) * (v - 0.5) < 0.04) return 0xFFDC2828u;
    if (u > 0.6 && u < 0.85 && v > 0.2 && v < 0.7) return 0xFF14C8E6u;
    return 0xFF000000u | std::uint32_t(200 - 150 * u) << 16 | std::uint32_t(90 + 100 * u * v) << 8 | std::uint32_t(60 + 150 * v);
  });
}

std::shared_ptr<EffectBrushInfo> PolygonRecord(const std::shared_ptr<XUImage>& picture, float density) {
  auto info = std::make_shared<EffectBrushInfo>();
  info->SourceImage(picture);
  info->SetJsonPath(Lumiva::Bench::PackageFileText(kPolygonGraph));
  auto node = std::make_shared<KernelNode>();
  // This is the only node in the list, and DensityChange relies on that when it sets the density
  // through the front element.
  node->nodeName("vertexGenerator->density");
  node->valuenum(density);
  info->ParametersList({node});
  info->LetUpdate(true);
  info->StrokeColor(Platform::Graphics::Color::FromArgb(255, 255, 255, 255));
  info->FillColor(Platform::Graphics::Color::FromArgb(255, 255, 255, 255));
  info->EffectAlpha(1);
  info->StrokeThickness(1);
  return info;
}

// A full-HD low-poly picture baked into the layer, its triangles cached in the record.
struct LowPolyDocument {
  LowPolyDocument() {
    info = PolygonRecord(ShapedPhoto(document.context, Width, Height), 15);
    brush = std::make_shared<PolygonTest>(info);
    document.layer->AddBrush(brush);
    document.Draw();
    // Cleared only after the draw above, which needs it set to fill the record; the timed draws
    // then work on the cached triangles.
    info->LetUpdate(false);
  }
  // Declared first so that it is destroyed last, after the brush and the record that were built on
  // its context.
  OneLayerDocument document;
  std::shared_ptr<EffectBrushInfo> info;
  std::shared_ptr<PolygonTest> brush;
};

// Whether the component made triangles for the brush to draw; a row without them fails.
bool HasTriangles(benchmark::State& state, const EffectBrushInfo& info) {
  // SkipWithError marks the row as failed but does not leave the benchmark function, so the caller
  // has to return on false before it enters its state loop.
  if (!info.Internal().triangles.empty()) return true;
  state.SkipWithError("the low-poly brush has no triangles to draw");
  return false;
}

constexpr std::size_t SelectionSamples = 1000;

void SelectionSample(benchmark::State& state, bool circle) {
  OneCore oneCore;
  LowPolyDocument lowPoly;
  if (!HasTriangles(state, *lowPoly.info)) return;
  // The modes are set and the brush is put back on the layer before the first touch, since the
  // constructor's draw was the baking one and not part of a selection.
  lowPoly.info->IsDrawMode(true);
  lowPoly.info->IsCircleMode(circle);
  lowPoly.brush->isSelecting(true);
  lowPoly.document.layer->AddBrush(lowPoly.brush);
  const auto path = SamplePath(SelectionSamples, 3);
  const std::size_t first = WindowStart(state.range(0), path.size());
  // Replays the stroke up to the window untimed, with a draw after each sample as in the timed
  // loop, so the window opens on the selection that a real stroke would have built by then.
  for (std::size_t i = 0; i < first; ++i) {
    lowPoly.brush->Add(TouchAt(path[i]));
    lowPoly.document.Draw();
  }
  std::size_t next = first;
  for (auto _ : state) {
    // The index wraps at the end of the path, so a window that reaches past the last sample goes
    // on from the first one instead of reading out of range.
    lowPoly.brush->Add(TouchAt(path[next % path.size()]));
    lowPoly.document.Draw();
    ++next;
  }
  state.counters["triangles"] = double(lowPoly.info->Internal().triangles.size());
  // Read after the loop, so it counts the triangles selected by the replayed and the timed samples
  // together.
  state.counters["selected"] = double(lowPoly.info->Internal().selection.size());
}

void PaintStep(benchmark::State& state) {
  OneCore oneCore;
  LowPolyDocument lowPoly;
  if (!HasTriangles(state, *lowPoly.info)) return;
  lowPoly.info->IsDrawMode(true);
  // Selects about one triangle in seven by hand, without a stroke: of 20 triangles, numbers 2, 9
  // and 16. The flag on the triangle and its index in the selection list are set together so that
  // the two agree.
  for (std::size_t k = 2; k < lowPoly.info->Internal().triangles.size(); k += 7) {
    lowPoly.info->Internal().triangles[k].selected = true;
    lowPoly.info->Internal().selection.push_back(std::int32_t(k));
  }
  // An unsigned byte, so after 255 it wraps to 0 and the fill colour still differs from that of
  // the frame before.
  std::uint8_t shade = 0;
  for (auto _ : state) {
    lowPoly.info->FillColor(Platform::Graphics::Color::FromArgb(255, shade++, 120, 200));
    lowPoly.info->FillChanged(true);
    lowPoly.document.layer->AddBrush(lowPoly.brush);
    lowPoly.document.Draw();
  }
  state.counters["triangles"] = double(lowPoly.info->Internal().triangles.size());
}

// One density change as the polygon sprite makes it: a brush on the record with LetUpdate set.
void DensityChange(benchmark::State& state) {
  OneCore oneCore;
  OneLayerDocument document;
  auto info = PolygonRecord(ShapedPhoto(document.context, std::uint32_t(state.range(0)), std::uint32_t(state.range(1))), 15);
  int density = 15;
  // Each call draws with the current density and then swaps it for the next, giving 15, 16, 15 and
  // so on. Two frames in a row never ask for the same density, so none can pass as unchanged. The
  // record is shared by all frames, but the brush is new each time.
  auto frame = [&] {
    info->ParametersList().front()->valuenum(float(density));
    density = density == 15 ? 16 : 15;
    info->LetUpdate(true);
    document.layer->AddBrush(std::make_shared<PolygonTest>(info));
    document.Draw();
  };
  // One untimed frame at density 15 gives HasTriangles something to check; the timed frames
  // therefore begin at 16.
  frame();
  if (!HasTriangles(state, *info)) return;
  for (auto _ : state) frame();
  state.counters["triangles"] = double(info->Internal().triangles.size());
}

void EffectBrushGrayscale(benchmark::State& state) {
  OneCore oneCore;
  OneLayerDocument document;
  Corvane::REffect::initKernel();
  auto info = std::make_shared<EffectBrushInfo>();
  info->SourceImage(Photo(document.context, Width, Height));
  // The graph is given as text here instead of being read from the package: a single grayscale
  // node takes the source picture and is itself the destination.
  info->SetJsonPath(R"({"graph": {"source": {"kernel": "source"}, "destination": {"kernel": "grayscale", "inputs": {"input": "source"}}}})");
  auto brush = std::make_shared<EffectBrush>(info);
  for (auto _ : state) {
    document.layer->AddBrush(brush);
    document.Draw();
  }
}

// Makes the bytes of one colour table. The index wraps over the list of tables, which must not be
// empty, so a caller may ask for more tables than there are functions. One low bit is then flipped
// at byte index × 4, for example byte 20 for index 5, so two indexes below 4096 that wrap to the
// same function still give different bytes.
std::vector<std::uint8_t> TableBytes(std::size_t index) {
  const auto& tables = LumivaTools::Tables();
  const auto pixels = LumivaTools::MakeTable(tables[index % tables.size()].function);
  std::vector<std::uint8_t> bytes(pixels.Bytes().begin(), pixels.Bytes().end());
  bytes[index % 4096 * 4] ^= 1;  // every table its own
  return bytes;
}

// A filter applied: the table changes at every frame, so every frame recolours.
void LutFilter(benchmark::State& state) {
  OneCore oneCore;
  OneLayerDocument document;
  auto info = std::make_shared<EffectBrushInfo>();
  info->SourceImage(Photo(document.context, Width, Height));
  // Both tables are made before the loop, so building them is not timed. Switching between two is
  // enough to make each frame's table differ from the last.
  const std::vector<std::uint8_t> tables[2] = {TableBytes(4), TableBytes(5)};
  auto brush = std::make_shared<LutBrush>(info);
  std::size_t frame = 0;
  for (auto _ : state) {
    info->DecodedPng(tables[frame++ % 2]);
    document.layer->AddBrush(brush);
    document.Draw();
  }
}

void LutEffectAlone(benchmark::State& state) {
  OneCore oneCore;
  OneLayerDocument document;
  const auto table = TableBytes(4);
  // The stride is 256 bytes because a row holds 64 pixels of 4 bytes each.
  auto lut = Platform::Graphics::Bitmap::Create({64, 4096}, table, 256);
  auto picture = Photo(document.context, Width, Height)->GetBitmap();
  auto effect = Platform::Graphics::CustomEffect::Create(LutEffect::Definition());
  effect->SetInput(0, picture);
  effect->SetInput(1, lut);
  auto target = Platform::Graphics::Bitmap::Create({Width, Height});
  auto device = document.context->CreateDeviceContext(target);
  for (auto _ : state) {
    // The pixels stay the same from frame to frame, so the picture is marked dirty before each
    // draw to count as changed input.
    picture->MarkDirty();
    device->BeginDraw();
    device->DrawImage(*effect);
    device->EndDraw();
  }
}

void FrameCopy(benchmark::State& state) {
  OneCore oneCore;
  OneLayerDocument document;
  auto picture = Photo(document.context, Width, Height)->GetBitmap();
  auto target = Platform::Graphics::Bitmap::Create({Width, Height});
  // One whole-picture copy with no effect and no layer, the least work with which a frame of this
  // size can be moved.
  for (auto _ : state) target->CopyFromBitmap({0, 0}, *picture);
}

void LutThumbnails(benchmark::State& state) {
  OneCore oneCore;
  OneLayerDocument document;
  auto info = std::make_shared<EffectBrushInfo>();
  info->SourceImage(Photo(document.context, 256, 256));
  info->DrawThumbnails(true);
  for (std::size_t i = 0; i < 30; ++i) info->AddToBuffer(TableBytes(i));
  std::size_t thumbnails = 0;
  // Counts the thumbnails handed out over all frames. Divided by the iterations at the end it
  // gives the number per draw, which is 30 when each draw reports every table once.
  info->drawLut([&](std::int32_t, std::shared_ptr<XUImage>) { ++thumbnails; });
  for (auto _ : state) {
    // A new list's first draw: nothing of an earlier one is reused.
    auto brush = std::make_shared<LutBrush>(info);
    document.layer->AddBrush(brush);
    document.Draw();
  }
  state.counters["thumbnails"] = double(thumbnails) / double(state.iterations());
}

const bool effectBrushesRegistered = [] {
  // The range 0 to 2 reaches SelectionSample as the start, middle or end of the stroke. The
  // iteration count is fixed because each iteration lengthens the stroke: a count chosen by the
  // library would move the window and make the rows incomparable.
  benchmark::RegisterBenchmark(OnOneCore("LowPoly/SelectionSample/circle").c_str(), [](benchmark::State& s) { SelectionSample(s, true); })
      ->ArgName("start0_middle1_end2")->DenseRange(0, 2)->Iterations(Window)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(OnOneCore("LowPoly/SelectionSample/line").c_str(), [](benchmark::State& s) { SelectionSample(s, false); })
      ->ArgName("start0_middle1_end2")->DenseRange(0, 2)->Iterations(Window)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(OnOneCore("LowPoly/PaintStep").c_str(), PaintStep)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(OnOneCore("LowPoly/DensityChange").c_str(), DensityChange)
      ->Args({1024, 768})->Args({2048, 2048})->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(OnOneCore("EffectBrush/Grayscale").c_str(), EffectBrushGrayscale)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(OnOneCore("LutBrush/Filter").c_str(), LutFilter)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(OnOneCore("LutBrush/EffectAlone").c_str(), LutEffectAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(OnOneCore("LutBrush/FrameCopy").c_str(), FrameCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(OnOneCore("LutBrush/Thumbnails30").c_str(), LutThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();
  return true;
}();

}  // namespace
