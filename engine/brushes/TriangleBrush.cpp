/*
 * Paints a picture as coloured triangles that a session computes from the picture and its edge
 * map, and lets touches select, deselect and recolour them. Draw first prepares the pictures and
 * then takes one of four paths: Recompute runs the session and fills the triangle cache, Redraw
 * restyles every cached triangle, Select changes the selection under the touches, and Paint
 * restyles the selected ones. The session, colour buffer, triangles and selection live in the
 * record, so brushes sharing a record work on the same triangles. Recompute must fill the cache
 * before the other paths have triangles to draw.
 */
#include "engine/brushes/TriangleBrush.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/brushes/OutlineArea.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/SobelEffect.h"
#include "engine/core/detail/ColorOf.h"
#include "engine/corvane/ImageWrappers.h"
#include "engine/corvane/SessionWrapper.h"
#include "platform/graphics/CoverageRuns.h"
#include "platform/graphics/CustomEffect.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/EdgeDetectionEffect.h"
#include "platform/graphics/GrayscaleEffect.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;
using Platform::Runtime::ArgumentOutOfRangeException;

namespace {

const ColorF kTransparent{0, 0, 0, 0};

// Reads six floats, the x and y of three corners, so the caller must make sure that many remain.
// The figure ends open: no closing line from the third corner back to the first is added to the
// outline.
std::shared_ptr<PathGeometry> TriangleGeometry(const float* f) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure({f[0], f[1]}, FigureBegin::Filled);
  sink->AddLine({f[2], f[3]});
  sink->AddLine({f[4], f[5]});
  sink->EndFigure(FigureEnd::Open);
  sink->Close();
  return path;
}

// Copies the rows of a bitmap through a CPU-readable one, as the component takes them.
std::vector<std::uint8_t> ReadBack(const Bitmap& source, std::uint32_t& pitch) {
  auto readback = Bitmap::Create(source.PixelSize(), {PixelFormat::Bgra8Premultiplied, source.DpiX(), source.DpiY(),
                                                      BitmapOptions::CpuRead | BitmapOptions::CannotDraw});
  readback->CopyFromBitmap({0, 0}, source);
  const MappedRect mapped = readback->Map();
  pitch = mapped.pitch;
  // Takes whole rows with their padding, which is why the pitch is handed back too: a pitch of 256
  // and 10 rows make 2560 bytes. The copy has to happen before Unmap, after which the mapped
  // pointer is no longer valid.
  std::vector<std::uint8_t> bytes(mapped.bits, mapped.bits + std::size_t(mapped.pitch) * source.PixelSize().height);
  readback->Unmap();
  return bytes;
}

std::uint8_t ColourByte(const std::vector<std::uint8_t>& colours, std::size_t index) {
  if (index >= colours.size())
    throw ArgumentOutOfRangeException("index", "A triangle's colour lies beyond the colour buffer.");
  return colours[index];
}

// The selection outline as drawn: cubic Béziers through the touches, flattened into a polyline.
std::vector<PointF> Flattened(const std::vector<std::shared_ptr<Touch>>& touches) {
  std::vector<PointF> line{touches.front()->Point()};
  // Each curve uses three touches and ends on the third, where the next one starts: five touches
  // give one curve ending at touch 2 and another ending at touch 4. Fewer than three touches leave
  // only the starting point. The list must not be empty.
  for (std::size_t i = 0; i + 2 < touches.size(); i += 2) {
    const PointF p0 = line.back(), p1 = touches[i]->Point(), p2 = touches[i + 1]->Point(), p3 = touches[i + 2]->Point();
    const float reach = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                        std::hypot(p3.x - p2.x, p3.y - p2.y);
    // About one step for each unit of the control polygon's length, which is never shorter than
    // the curve. A length of 37.8 gives 37 steps; curves without length still get one step, and
    // very long ones stop at 256.
    const int steps = std::clamp(static_cast<int>(reach), 1, 256);
    for (int s = 1; s <= steps; ++s) {
      // At the last step t is exactly 1 and u is 0, so the curve ends on p3 without rounding error
      // and the next one joins it.
      const float t = float(s) / float(steps), u = 1 - t;
      const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      line.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
  }
  return line;
}

// Twice the signed area of the triangle o, a, b: its sign tells on which side of the line from o
// to a the point b lies, and zero means on the line. For (0,0), (4,0) and (0,3) it is 12.
float Cross(PointF o, PointF a, PointF b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Two segments cross properly when the ends of each lie strictly on opposite sides of the other.
// The remaining cases have an end exactly on the other's line, where a zero product alone is not
// enough: the point must also lie within that segment's box.
bool SegmentsMeet(PointF a, PointF b, PointF c, PointF d) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  const auto onSegment = [](PointF p, PointF q, PointF r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
  };
  return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
         (d4 == 0 && onSegment(a, b, d));
}

// Accepts corners in either winding, since the three products then share one sign or the other. A
// zero passes both tests, so a point on an edge counts as inside.
bool InsideTriangle(const std::array<PointF, 3>& t, PointF p) {
  const float c0 = Cross(t[0], t[1], p), c1 = Cross(t[1], t[2], p), c2 = Cross(t[2], t[0], p);
  return (c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0);
}

// True when the polyline crosses or touches the triangle.
bool LineMeetsTriangle(const std::vector<PointF>& line, const std::array<PointF, 3>& t) {
  // The points are tested first because a line lying wholly within the triangle crosses no edge.
  // It is also the only test a line of a single point gets.
  for (const PointF& p : line)
    if (InsideTriangle(t, p)) return true;
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    for (int e = 0; e < 3; ++e)
      if (SegmentsMeet(line[i], line[i + 1], t[std::size_t(e)], t[std::size_t((e + 1) % 3)])) return true;
  return false;
}

// Fills and outlines are laid through the coverage kept in their cache entry, made again when the
// device's transform or target or the outline's width changed; where coverage cannot be laid the
// platform draws them.
const CoverageRuns& KeptFill(const DeviceContext& device, TriangleCacheEntry& entry) {
  if (!entry.fillCoverage || !entry.fillCoverage->MadeFor(device))
    entry.fillCoverage = CoverageRuns::Fill(device, *entry.geometry);
  return *entry.fillCoverage;
}

// May return null where no coverage could be made for the stroke, and callers must then draw the
// outline through the platform. The width is compared here because restyling changes outlineWidth
// in the entry without touching its coverage.
const CoverageRuns* KeptOutline(const DeviceContext& device, TriangleCacheEntry& entry, const StrokeStyle& style) {
  auto& kept = entry.outlineCoverage;
  if (!kept || kept->Width() != entry.outlineWidth || !kept->MadeFor(device))
    kept = CoverageRuns::Stroke(device, *entry.geometry, entry.outlineWidth, &style);
  return kept.get();
}

void LayFill(DeviceContext& device, TriangleCacheEntry& entry, const SolidColorBrush& brush) {
  // FillCoverage returns false when it cannot lay the runs; the geometry is then filled in the
  // ordinary way.
  if (!device.FillCoverage(KeptFill(device, entry), brush)) device.FillGeometry(*entry.geometry, brush);
}

void LayOutline(DeviceContext& device, TriangleCacheEntry& entry, const StrokeStyle& style) {
  const CoverageRuns* kept = KeptOutline(device, entry, style);
  if (!kept || !device.FillCoverage(*kept, *entry.outline))
    device.DrawGeometry(*entry.geometry, *entry.outline, entry.outlineWidth, &style);
}

// Every triangle's fill and then its outline, in order, laid in one pass.
void LayAll(DeviceContext& device, std::vector<TriangleCacheEntry>& triangles, const StrokeStyle& style) {
  std::vector<DeviceContext::CoverageFill> fills;
  fills.reserve(2 * triangles.size());
  bool kept = true;
  for (TriangleCacheEntry& entry : triangles) {
    // The list holds plain pointers into the cache entries, so the entries must not be moved or
    // given new coverage before the list is laid.
    fills.push_back({&KeptFill(device, entry), entry.fill.get()});
    const CoverageRuns* outline = KeptOutline(device, entry, style);
    // One missing outline sends the whole set to the loop below. Drawing just that outline
    // separately would put it above the fills of later triangles, which should cover it.
    kept = kept && outline;
    if (outline) fills.push_back({outline, entry.outline.get()});
  }
  if (kept && device.FillCoverage(fills)) return;
  for (TriangleCacheEntry& entry : triangles) {
    device.FillGeometry(*entry.geometry, *entry.fill);
    device.DrawGeometry(*entry.geometry, *entry.outline, entry.outlineWidth, &style);
  }
}

// Touching sides count as overlapping, so the box of a single touch, which has no width or height,
// can still hit a triangle.
bool Overlaps(const RectF& a, const RectF& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

TriangleBrush::TriangleBrush(std::shared_ptr<EffectBrushInfo> info, EdgeFilter edgeFilter, Triangles triangles)
    : info_(std::move(info)), edgeFilter_(edgeFilter), triangles_(triangles) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

bool TriangleBrush::isSelecting() const {
  ThrowIfDisposed();
  return isSelecting_;
}

// In draw mode this decides what the next Draw does: select with the touches, or paint the
// selected triangles.
void TriangleBrush::isSelecting(bool value) {
  ThrowIfDisposed();
  isSelecting_ = value;
}

// Made at first use and shared by every outline until Teardown.
std::shared_ptr<StrokeStyle> TriangleBrush::OutlineStyle() {
  if (!outlineStyle_) {
    StrokeStyleProperties properties;
    properties.startCap = properties.endCap = properties.dashCap = CapStyle::Round;
    properties.lineJoin = LineJoin::Round;
    properties.miterLimit = 1;  // unused with round joins; the platform needs at least 1
    properties.dashStyle = DashStyle::Solid;
    outlineStyle_ = StrokeStyle::Create(properties);
  }
  return outlineStyle_;
}

// Returns false while the source picture is not available yet; Draw then ends without painting or
// completing.
bool TriangleBrush::PreparePictures(const std::shared_ptr<DrawingContext>& context) {
  const std::shared_ptr<Bitmap> source = picture_.Get(info_->SourceImage(), context, *this);
  if (!source) return false;
  source_ = source;
  width_ = static_cast<std::int32_t>(source->PixelSize().width);
  height_ = static_cast<std::int32_t>(source->PixelSize().height);
  // The component keeps the pictures of the record's first brush and never takes others: a later
  // brush would copy and filter its picture for nothing.
  if (info_->Internal().session)
    ReleasePixels();
  else
    MakePixels(*context);
  prepared_ = true;
  return true;
}

// Copies the source, turns the copy grey, runs the chosen edge filter over it and reads both the
// colour copy and the edge map back to memory. The two buffers keep separate pitches, because
// their rows need not be padded alike.
void TriangleBrush::MakePixels(DrawingContext& context) {
  const SizeU size = source_->PixelSize();
  auto copy = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, source_->DpiX(), source_->DpiY(), BitmapOptions::Target});
  copy->CopyFromBitmap({0, 0}, *source_);
  auto grey = GrayscaleEffect::Create();
  grey->SetInput(0, copy);
  std::shared_ptr<Effect> edges;
  if (edgeFilter_ == EdgeFilter::EdgeDetection) {
    auto detection = EdgeDetectionEffect::Create();
    detection->Strength(0.5f);
    detection->Mode(EdgeDetectionMode::Sobel);
    edges = detection;
  } else {
    edges = CustomEffect::Create(SobelEffect::Definition());
  }
  edges->SetInput(0, grey);
  // The effects are only linked up to here; this renders the chain into a bitmap of the source's
  // size that can be read back.
  const std::shared_ptr<Bitmap> edgeMap = context.CopyImageToNewBitmap(*edges, size);
  sourcePixels_ = ReadBack(*copy, sourcePitch_);
  edgePixels_ = ReadBack(*edgeMap, edgePitch_);
}

// Swapping with an empty vector gives the memory back, which clear() need not do. The empty buffer
// is also what Recompute looks at to see that the pixels must be made again.
void TriangleBrush::ReleasePixels() {
  std::vector<std::uint8_t>().swap(sourcePixels_);
  std::vector<std::uint8_t>().swap(edgePixels_);
}

void TriangleBrush::ReleasePictures() {
  ReleasePixels();
  source_.reset();
  prepared_ = false;
}

// Builds the session once for each record; later calls return at once. The pixel buffers must be
// filled before the first call.
void TriangleBrush::EnsureComponent() {
  EffectBrushInfo::State& state = info_->Internal();
  if (state.session) return;
  auto argb = std::make_shared<Corvane::ImageWrapperARGB>(width_, height_, std::int32_t(sourcePitch_), sourcePixels_);
  auto grey = std::make_shared<Corvane::ImageWrapper8>(width_, height_, std::int32_t(edgePitch_), edgePixels_);
  auto session = std::make_shared<Corvane::SessionWrapper>();
  const std::string graph = state.graphText.value_or(std::string());
  session->LoadGraph(graph, Corvane::SessionWrapper::Utf16Length(graph));
  session->SetImage("gray", *grey);
  session->SetImage("source", *argb);
  // Stored only when the graph and both images were accepted. If a step above throws, the record
  // still has no session and the next attempt starts afresh.
  state.argbImage = std::move(argb);
  state.grayImage = std::move(grey);
  state.session = std::move(session);
}

// Passes the first parameter to the session, runs it, and rebuilds the triangle cache from its
// colour and point buffers. Depending on triangles_, the triangles are laid one by one over the
// present content, or all together on a cleared target.
void TriangleBrush::Recompute(const std::shared_ptr<DrawingContext>& context) {
  const auto parameters = info_->ParametersList();
  if (parameters.empty() || !parameters.front())
    throw ArgumentOutOfRangeException("ParametersList", "The parameter list is empty.");
  // Covers a brush that gave up its pixels because the record had a session, when that session is
  // gone by now.
  if (!info_->Internal().session && sourcePixels_.empty()) MakePixels(*context);
  EnsureComponent();
  EffectBrushInfo::State& state = info_->Internal();
  // Only the first parameter is used, and its fraction is cut off: 7.9 becomes 7.
  state.session->SetKernel(parameters.front()->nodeName(),
                           static_cast<std::int32_t>(std::trunc(parameters.front()->valuenum())));
  state.session->run("medianColor", false);
  state.colourBuffer = state.session->GetARGBBuffer("medianColor");
  const std::vector<float> floats = state.session->GetPointFBuffer("trinagles");

  const auto outline = SolidColorBrush::Create(detail::ColorOf(info_->StrokeColor()));
  const auto width = static_cast<float>(info_->StrokeThickness());
  const float alpha = info_->EffectAlpha();
  const auto style = OutlineStyle();
  state.triangles.clear();
  // Signed, so that short buffers give negative bounds in the loop below. Ten triangles have c =
  // 40 and f = 60, so k runs from 0 to 8; empty buffers give -4 and -6, and the loop does not run.
  const auto f = static_cast<std::int64_t>(floats.size()), c = static_cast<std::int64_t>(state.colourBuffer.size());
  std::shared_ptr<DeviceContext> onTarget;
  DeviceContext* device = &context->Device();
  if (triangles_ == Triangles::OnClearedTarget) {
    onTarget = context->CreateDeviceContext(context->GetTargetBitmap());
    device = onTarget.get();
    device->BeginDraw();
    device->Clear(kTransparent);
  }
  // The buffer's last triangle is never drawn: it closes the component's answer.
  for (std::int64_t k = 0; 4 * k < c - 4 && 6 * k < f - 6; ++k) {
    auto geometry = TriangleGeometry(floats.data() + 6 * k);
    // Four bytes for each triangle, in the order alpha, red, green, blue. Triangle 2 uses bytes 8
    // to 11 and floats 12 to 17. The alpha byte is passed over, because the record's effect alpha
    // takes its place.
    const std::uint8_t* rgb = state.colourBuffer.data() + 4 * k;
    auto fill = SolidColorBrush::Create(ColorF{rgb[1] / 255.0f, rgb[2] / 255.0f, rgb[3] / 255.0f, alpha});
    const RectF bounds = geometry->Bounds();
    const float* p = floats.data() + 6 * k;
    // The outline brush is shared by all entries, but each entry owns its fill, so Paint can
    // change one triangle's colour without affecting others.
    TriangleCacheEntry entry{width, false, std::move(fill), outline, std::move(geometry), bounds,
                             {PointF{p[0], p[1]}, PointF{p[2], p[3]}, PointF{p[4], p[5]}}, nullptr, nullptr};
    // Laid before the entry moves into the cache, so the coverage made on the way is kept for
    // later redraws.
    if (triangles_ == Triangles::EachOverContent) {
      device->BeginDraw();
      LayFill(*device, entry, *entry.fill);
      LayOutline(*device, entry, *style);
      device->EndDraw();
    }
    state.triangles.push_back(std::move(entry));
  }
  // All laid in one pass once cached, as a redraw lays them.
  if (onTarget) {
    LayAll(*device, state.triangles, *style);
    device->EndDraw();
  }
}

// Collects the record's present style once for a whole pass. Redraw and Paint unpack the result by
// position, so the order here has to match theirs.
TriangleBrush::Look TriangleBrush::Looks() {
  return {SolidColorBrush::Create(detail::ColorOf(info_->StrokeColor())), static_cast<float>(info_->StrokeThickness()),
          info_->FillChanged(), detail::ColorOf(info_->FillColor()), info_->EffectAlpha(), OutlineStyle()};
}

// Gives every cached triangle the present style and lays them all again without running the
// session. The fill is the record's fill colour if that was changed, and otherwise the session's
// own colour with the effect alpha.
void TriangleBrush::Redraw(const std::shared_ptr<DrawingContext>& context) {
  EffectBrushInfo::State& state = info_->Internal();
  const auto [outline, width, fillChanged, fillColor, alpha, style] = Looks();
  // Checked before anything is drawn: the last triangle's colour ends at byte 4k + 3.
  if (!fillChanged && !state.triangles.empty()) ColourByte(state.colourBuffer, 4 * state.triangles.size() - 1);
  DeviceContext& device = context->Device();
  device.BeginDraw();
  for (std::size_t k = 0; k < state.triangles.size(); ++k) {
    TriangleCacheEntry& entry = state.triangles[k];
    auto fill = SolidColorBrush::Create(fillColor);
    if (!fillChanged) {
      // Entry k was made from colour k, so the cache and the colour buffer must keep the same
      // order.
      const std::uint8_t* rgb = state.colourBuffer.data() + 4 * k;
      fill->Color(ColorF{rgb[1] / 255.0f, rgb[2] / 255.0f, rgb[3] / 255.0f, alpha});
    }
    entry.fill = std::move(fill);
    entry.outline = outline;
    entry.outlineWidth = width;
  }
  LayAll(device, state.triangles, *style);
  device.EndDraw();
}

// Finds the triangles that the touches reach. When not erasing, it highlights them and adds their
// indices to the selection; when erasing, it repaints selected ones in their own look and removes
// them. A circle-mode outline is tested as a filled area, any other as a line.
void TriangleBrush::Select(const std::shared_ptr<DrawingContext>& context) {
  const auto& touches = Touches();
  if (touches.empty()) return;
  EffectBrushInfo::State& state = info_->Internal();
  const bool circle = info_->IsCircleMode();
  const auto outlinePath = OutlineArea::Outline(touches, circle);
  // Most triangles lie clearly inside or outside a filled outline: only those its edge passes
  // near need the platform's polygon clipping.
  std::optional<OutlineArea> area;
  if (circle) area.emplace(touches);
  // The platform's side of the question, flattened once for all the triangles it is asked about.
  std::optional<FilledArea> filled;
  // A hollow outline has no area: it hits what its flattened line crosses or touches.
  const std::vector<PointF> line = Flattened(touches);
  // The box around the flattened line, which lets hits() reject distant triangles before any
  // costlier test.
  RectF reach{line.front().x, line.front().y, line.front().x, line.front().y};
  for (const PointF& p : line) {
    reach.left = std::min(reach.left, p.x);
    reach.top = std::min(reach.top, p.y);
    reach.right = std::max(reach.right, p.x);
    reach.bottom = std::max(reach.bottom, p.y);
  }
  const auto hits = [&](const TriangleCacheEntry& entry) {
    if (!Overlaps(entry.bounds, reach)) return false;
    if (circle) {
      // Classify settles the clear cases by the corners alone. Only an Unsure verdict goes on to
      // the exact test, and the filled area for that is built at the first such triangle and then
      // reused.
      const OutlineArea::Verdict verdict = area->Classify(entry.corners);
      if (verdict != OutlineArea::Verdict::Unsure) return verdict == OutlineArea::Verdict::Meets;
      if (!filled) filled.emplace(*outlinePath);
      return filled->Meets(*entry.geometry);
    }
    return LineMeetsTriangle(line, entry.corners);
  };

  DeviceContext& device = context->Device();
  if (!info_->IsErasing()) {
    // Red at 40 per cent, so the triangle's own colour still shows through.
    const auto highlight = SolidColorBrush::Create(ColorF{1, 0, 0, 0.4f});
    for (std::size_t k = 2; k < state.triangles.size(); ++k) {
      TriangleCacheEntry& entry = state.triangles[k];
      if (!hits(entry)) continue;
      device.BeginDraw();
      LayFill(device, entry, *highlight);
      device.EndDraw();
      const auto index = static_cast<std::int32_t>(k);
      if (state.selection.empty() || state.selection.back() != index) {
        state.selection.push_back(index);
        entry.selected = true;
      }
    }
  } else {
    const auto style = OutlineStyle();
    // There is no step in the loop header: erasing moves the next index into place i, so i
    // advances only past entries that stay.
    for (std::size_t i = 0; i < state.selection.size();) {
      const auto index = static_cast<std::size_t>(state.selection[i]);
      if (index >= state.triangles.size() || !hits(state.triangles[index])) {
        ++i;
        continue;
      }
      // Repainted from the cache at once: the fill replaces the highlight, the outline goes over it.
      TriangleCacheEntry& entry = state.triangles[index];
      const PrimitiveBlend blend = device.PrimitiveBlend();
      device.BeginDraw();
      // Copy replaces the pixels instead of blending, otherwise a translucent fill would let the
      // red highlight show through. The former blend returns before the outline, which is blended
      // over the fill.
      device.PrimitiveBlend(PrimitiveBlend::Copy);
      LayFill(device, entry, *entry.fill);
      device.PrimitiveBlend(blend);
      LayOutline(device, entry, *style);
      device.EndDraw();
      entry.selected = false;
      state.selection.erase(state.selection.begin() + std::ptrdiff_t(i));
    }
  }
  // Drops touches already dealt with while keeping the next stretch connected. A line goes on from
  // its last touch alone; a filled outline with more than five keeps its first two and last two,
  // so six touches leave 0, 1, 4 and 5.
  if (touches.size() > 2) {
    if (!circle)
      KeepTouches({touches.back()});
    else if (touches.size() > 5)
      KeepTouches({touches[0], touches[1], touches[touches.size() - 2], touches.back()});
  }
}

// Restyles the selected triangles and then lays all of them, since a triangle's outline and fill
// overlap those of its neighbours and the order has to be kept.
void TriangleBrush::Paint(const std::shared_ptr<DrawingContext>& context) {
  EffectBrushInfo::State& state = info_->Internal();
  const auto [outline, width, fillChanged, fillColor, alpha, style] = Looks();
  DeviceContext& device = context->Device();
  device.BeginDraw();
  for (TriangleCacheEntry& entry : state.triangles) {
    if (entry.selected) {
      auto fill = SolidColorBrush::Create(fillColor);
      entry.outline = outline;
      if (fillChanged) entry.fill = fill;
      // Only the alpha is replaced, so without a changed fill the triangle keeps the colour it
      // already had.
      ColorF colour = entry.fill->Color();
      colour.a = alpha;
      entry.fill->Color(colour);
      entry.outlineWidth = width;
    }
  }
  LayAll(device, state.triangles, *style);
  device.EndDraw();
}

// Outside draw mode the selection is cleared first, because its indices refer to the cache that
// Recompute is about to replace.
void TriangleBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!Prepare(context)) return;
  if (!info_->IsDrawMode()) {
    info_->Internal().selection.clear();
    if (info_->LetUpdate())
      Recompute(context);
    else
      Redraw(context);
  } else if (isSelecting_) {
    Select(context);
  } else {
    Paint(context);
  }
  if (completion) completion();
}

void TriangleBrush::Teardown() {
  ReleasePictures();
  outlineStyle_.reset();
  info_.reset();
  Brush::Teardown();
}

PolygonTest::PolygonTest(std::shared_ptr<EffectBrushInfo> info)
    : TriangleBrush(std::move(info), EdgeFilter::EdgeDetection, Triangles::OnClearedTarget) {}

// Prepares the pictures once and then goes on with them, whereas PolygonBrush asks for its source
// again at every draw.
bool PolygonTest::Prepare(const std::shared_ptr<DrawingContext>& context) {
  return HasPictures() || PreparePictures(context);
}

PolygonBrush::PolygonBrush(std::shared_ptr<EffectBrushInfo> info)
    : TriangleBrush(std::move(info), EdgeFilter::Sobel, Triangles::EachOverContent) {}

bool PolygonBrush::Prepare(const std::shared_ptr<DrawingContext>& context) { return PreparePictures(context); }

}  // namespace Inkora
