#include "platform/graphics/detail/DeviceClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/graphics/detail/Cairo.h"
#include "platform/graphics/detail/Rects.h"
#include "platform/graphics/detail/Stroker.h"

namespace Platform::Graphics::detail {
namespace {

struct Point {
  double x = 0, y = 0;
};

// Room around the target. Far past anything visible, far inside the 2^23 that cairo holds.
constexpr double kRoom = 1 << 20;
constexpr double kMostRoom = 1 << 22;
constexpr int kMaxSplits = 64;

struct Box {
  double left, top, right, bottom;
  bool Contains(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

Box RoomAround(double width, double height, double margin) {
  const double room = std::min(kRoom + margin, kMostRoom);
  return {-room, -room, width + room, height + room};
}

// One edge of a figure in device space: a line to `to`, or a cubic with controls c1, c2.
struct Edge {
  bool cubic = false;
  Point c1, c2, to;
  // The user-space length of the curve a chord stands for; negative: the edge's own length.
  double length = -1;
};

struct DeviceFigure {
  Point start;
  std::vector<Edge> edges;
  bool filled = true;
  bool closed = false;
  // How far along its whole figure, in user units, a run of a stroke starts.
  double dashStart = 0;
};

// Lengths in user space of edges given in device space: dashes are laid out in user units.
class UserLengths {
 public:
  explicit UserLengths(const cairo_matrix_t& toDevice) : toUser_(toDevice) { cairo_matrix_invert(&toUser_); }

  double Of(Point from, const Edge& edge) const {
    if (edge.length >= 0) return edge.length;
    if (!edge.cubic) return Distance(from, edge.to);
    return Curve({from, edge.c1, edge.c2, edge.to}, 0);
  }
  double Curve(const std::array<Point, 4>& p, int depth) const {
    const double chord = Distance(p[0], p[3]);
    const double polygon = Distance(p[0], p[1]) + Distance(p[1], p[2]) + Distance(p[2], p[3]);
    if (polygon - chord <= 1e-9 * polygon || depth >= 30) return (2 * chord + polygon) / 3;
    const Point ab = Mid(p[0], p[1]), bc = Mid(p[1], p[2]), cd = Mid(p[2], p[3]);
    const Point abc = Mid(ab, bc), bcd = Mid(bc, cd), middle = Mid(abc, bcd);
    return Curve({p[0], ab, abc, middle}, depth + 1) + Curve({middle, bcd, cd, p[3]}, depth + 1);
  }

 private:
  static Point Mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
  double Distance(Point a, Point b) const {
    double dx = b.x - a.x, dy = b.y - a.y;
    cairo_matrix_transform_distance(&toUser_, &dx, &dy);
    return std::hypot(dx, dy);
  }
  cairo_matrix_t toUser_;
};

Point ToDevice(const cairo_matrix_t& m, PointF p) {
  double x = p.x, y = p.y;
  cairo_matrix_transform_point(&m, &x, &y);
  return {x, y};
}

std::vector<DeviceFigure> ToDevice(const PathData& path, const cairo_matrix_t& m) {
  std::vector<DeviceFigure> figures;
  for (const PathFigure& f : path.figures) {
    DeviceFigure& d = figures.emplace_back();
    d.start = ToDevice(m, f.points[0]);
    d.filled = f.filled;
    d.closed = f.closed;
    std::size_t i = 1;
    for (SegmentKind kind : f.segments) {
      Edge e;
      if (kind == SegmentKind::Cubic) {
        e.cubic = true;
        e.c1 = ToDevice(m, f.points[i]);
        e.c2 = ToDevice(m, f.points[i + 1]);
        i += 2;
      }
      e.to = ToDevice(m, f.points[i++]);
      d.edges.push_back(e);
    }
  }
  return figures;
}

bool AllInside(const std::vector<DeviceFigure>& figures, const Box& box) {
  for (const auto& f : figures) {
    if (!box.Contains(f.start)) return false;
    for (const auto& e : f.edges)
      if (!box.Contains(e.to) || (e.cubic && (!box.Contains(e.c1) || !box.Contains(e.c2)))) return false;
  }
  return true;
}

// Whether all the points lie beyond one side of the box, so neither they nor anything in their
// hull can reach it.
bool BeyondOneSide(const std::array<Point, 4>& p, const Box& box) {
  auto all = [&](auto test) { return std::all_of(p.begin(), p.end(), test); };
  return all([&](Point q) { return q.x < box.left; }) || all([&](Point q) { return q.x > box.right; }) ||
         all([&](Point q) { return q.y < box.top; }) || all([&](Point q) { return q.y > box.bottom; });
}

Point Mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A cubic from `from` as edges that are either cubics inside the box or lines: a part beyond one
// side is replaced by its chord, which lies beyond that side too; a part across the edge of the
// box is halved until it is one or the other.
// The chord keeps the length of the curve it replaces, so that dashes after it stay in phase.
void SplitCubic(Point from, const Edge& edge, const Box& box, const UserLengths& lengths, int depth,
                std::vector<Edge>& out) {
  const std::array<Point, 4> p{from, edge.c1, edge.c2, edge.to};
  if (std::all_of(p.begin(), p.end(), [&](Point q) { return box.Contains(q); })) {
    out.push_back(edge);
    return;
  }
  if (depth >= kMaxSplits || BeyondOneSide(p, box)) {
    out.push_back({false, {}, {}, edge.to, lengths.Curve(p, 0)});
    return;
  }
  const Point ab = Mid(p[0], p[1]), bc = Mid(p[1], p[2]), cd = Mid(p[2], p[3]);
  const Point abc = Mid(ab, bc), bcd = Mid(bc, cd), middle = Mid(abc, bcd);
  SplitCubic(from, {true, ab, abc, middle}, box, lengths, depth + 1, out);
  SplitCubic(middle, {true, bcd, cd, edge.to}, box, lengths, depth + 1, out);
}

void SplitCurves(DeviceFigure& figure, const Box& box, const UserLengths& lengths) {
  std::vector<Edge> edges;
  Point at = figure.start;
  for (const Edge& e : figure.edges) {
    if (e.cubic)
      SplitCubic(at, e, box, lengths, 0, edges);
    else
      edges.push_back(e);
    at = e.to;
  }
  figure.edges = std::move(edges);
}

// ---- fills: Sutherland–Hodgman against the four sides, curves being wholly inside ----

// Signed distance inside one side of the box: positive inside.
struct Side {
  double nx, ny, offset;
  double Inside(Point p) const { return nx * p.x + ny * p.y - offset; }
};

Point Crossing(Point a, Point b, const Side& side) {
  const double da = side.Inside(a), db = side.Inside(b);
  const double t = da / (da - db);
  Point p = t < 0.5 ? Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}
                    : Point{b.x - (b.x - a.x) * (1 - t), b.y - (b.y - a.y) * (1 - t)};
  // Exactly on the side, whatever the rounding.
  if (side.nx != 0) p.x = side.offset / side.nx;
  if (side.ny != 0) p.y = side.offset / side.ny;
  return p;
}

// The closed polygon as its vertices' edges: `edges[i]` runs from edges[i - 1].to (the last one
// for i = 0) to edges[i].to.
std::vector<Edge> ClipToSide(const std::vector<Edge>& edges, const Side& side) {
  std::vector<Edge> out;
  if (edges.empty()) return out;
  Point from = edges.back().to;
  for (const Edge& e : edges) {
    const bool fromIn = side.Inside(from) >= 0, toIn = side.Inside(e.to) >= 0;
    if (fromIn && toIn) {
      out.push_back(e);
    } else if (fromIn) {
      out.push_back({false, {}, {}, Crossing(from, e.to, side)});
    } else if (toIn) {
      out.push_back({false, {}, {}, Crossing(from, e.to, side)});
      out.push_back({false, {}, {}, e.to});
    }
    from = e.to;
  }
  return out;
}

// ---- strokes: runs of the path inside the box ----

// Liang–Barsky: where a→b enters and leaves the box. A point where it crosses a side lies on that
// side exactly: from a parameter alone, far ends would leave it many pixels off.
bool ClipLine(Point a, Point b, const Box& box, Point& in, Point& out, bool& entered, bool& left) {
  double t0 = 0, t1 = 1;
  int side0 = -1, side1 = -1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r, side0 = i;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r, side1 = i;
    }
  }
  const double sides[4] = {box.left, box.right, box.top, box.bottom};
  auto at = [&](double t, int side) {
    Point point = t < 0.5 ? Point{a.x + dx * t, a.y + dy * t} : Point{b.x - dx * (1 - t), b.y - dy * (1 - t)};
    (side < 2 ? point.x : point.y) = sides[side];
    return point;
  };
  entered = side0 >= 0;
  left = side1 >= 0;
  in = entered ? at(t0, side0) : a;
  out = left ? at(t1, side1) : b;
  return true;
}

// Where `p` lies on a→b, as a fraction of it.
double Fraction(Point a, Point b, Point p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return 0;
  return std::abs(dx) >= std::abs(dy) ? (p.x - a.x) / dx : (p.y - a.y) / dy;
}

// Each run knows how far along the figure it starts, so that a dash pattern goes on across a
// cut instead of starting afresh there.
std::vector<DeviceFigure> StrokeRuns(const DeviceFigure& figure, const Box& box, const UserLengths& lengths,
                                     bool rejoin) {
  std::vector<DeviceFigure> runs;
  if (figure.edges.empty()) {
    if (box.Contains(figure.start)) runs.push_back(figure);  // a dot its caps may show
    return runs;
  }
  std::vector<Edge> edges = figure.edges;
  if (figure.closed) edges.push_back({false, {}, {}, figure.start});
  bool open = false;  // whether the last run goes on from `from`
  bool cut = false;
  Point from = figure.start;
  double distance = 0;  // along the figure to `from`, in user units
  for (const Edge& e : edges) {
    Point in, out;
    bool entered = false, left = false;
    const double length = lengths.Of(from, e);
    if (e.cubic) {
      // A curve that reaches outside was split already: this one is inside.
      if (!open) runs.push_back({from, {}, false, false, distance});
      runs.back().edges.push_back(e);
      open = true;
    } else if (ClipLine(from, e.to, box, in, out, entered, left)) {
      if (entered || !open) runs.push_back({in, {}, false, false, distance + length * Fraction(from, e.to, in)});
      runs.back().edges.push_back({false, {}, {}, out});
      cut = cut || entered || left;
      open = !left;
    } else {
      cut = true;
      open = false;
    }
    distance += length;
    from = e.to;
  }
  if (!cut) return {figure};  // whole: a closed one keeps its closing join
  // A closed figure cut somewhere else: the run that comes back to its start goes on into the
  // first, so the join there stays a join. Not for dashes: the pattern starts afresh there, which
  // one run cannot do.
  if (rejoin && figure.closed && runs.size() > 1 && open && runs.front().start.x == figure.start.x &&
      runs.front().start.y == figure.start.y) {
    DeviceFigure& last = runs.back();
    last.edges.insert(last.edges.end(), runs.front().edges.begin(), runs.front().edges.end());
    runs.erase(runs.begin());
  }
  return runs;
}

PathData ToUser(const std::vector<DeviceFigure>& figures, const cairo_matrix_t& toDevice, FillMode mode) {
  cairo_matrix_t toUser = toDevice;
  cairo_matrix_invert(&toUser);
  auto user = [&](Point p) {
    cairo_matrix_transform_point(&toUser, &p.x, &p.y);
    return PointF{static_cast<float>(p.x), static_cast<float>(p.y)};
  };
  PathData path;
  path.fillMode = mode;
  for (const DeviceFigure& d : figures) {
    if (d.edges.empty() && !d.closed) continue;
    PathFigure& f = path.figures.emplace_back();
    f.filled = d.filled;
    f.closed = d.closed;
    f.dashStart = d.dashStart;
    f.points.push_back(user(d.start));
    for (const Edge& e : d.edges) {
      if (e.cubic) {
        f.segments.push_back(SegmentKind::Cubic);
        f.points.push_back(user(e.c1));
        f.points.push_back(user(e.c2));
      } else {
        f.segments.push_back(SegmentKind::Line);
      }
      f.points.push_back(user(e.to));
    }
  }
  return path;
}

}  // namespace

std::optional<PathData> ClipFillToDevice(const PathData& path, const cairo_matrix_t& toDevice, double width,
                                         double height) {
  const Box box = RoomAround(width, height, 0);
  const UserLengths lengths(toDevice);
  std::vector<DeviceFigure> figures = ToDevice(path, toDevice);
  if (AllInside(figures, box)) return std::nullopt;
  const Side sides[4] = {{1, 0, box.left}, {-1, 0, -box.right}, {0, 1, box.top}, {0, -1, -box.bottom}};
  std::vector<DeviceFigure> clipped;
  for (DeviceFigure& figure : figures) {
    if (!figure.filled) continue;
    SplitCurves(figure, box, lengths);
    // A fill closes every figure: the closing edge is the last one.
    std::vector<Edge> edges = figure.edges;
    edges.push_back({false, {}, {}, figure.start});
    for (const Side& side : sides) edges = ClipToSide(edges, side);
    if (edges.size() < 3) continue;
    DeviceFigure& out = clipped.emplace_back();
    out.start = edges.back().to;
    out.edges = std::move(edges);
    out.closed = true;
  }
  return ToUser(clipped, toDevice, path.fillMode);
}

std::optional<PathData> ClipStrokeToDevice(const PathData& path, const cairo_matrix_t& toDevice, double width,
                                           double height, double margin, StrokeDashes dashes) {
  const Box box = RoomAround(width, height, margin);
  const UserLengths lengths(toDevice);
  std::vector<DeviceFigure> figures = ToDevice(path, toDevice);
  if (AllInside(figures, box)) return std::nullopt;
  std::vector<DeviceFigure> runs;
  for (DeviceFigure& figure : figures) {
    SplitCurves(figure, box, lengths);
    for (DeviceFigure& run : StrokeRuns(figure, box, lengths, dashes == StrokeDashes::Solid)) {
      run.filled = figure.filled;
      runs.push_back(std::move(run));
    }
  }
  return ToUser(runs, toDevice, path.fillMode);
}

RectI Reach(const RectF& box, double margin, const cairo_matrix_t& toDevice, SizeU target) {
  const RectI whole{0, 0, static_cast<std::int32_t>(target.width), static_cast<std::int32_t>(target.height)};
  double xs[4] = {box.left - margin, box.right + margin, box.left - margin, box.right + margin};
  double ys[4] = {box.top - margin, box.top - margin, box.bottom + margin, box.bottom + margin};
  for (int i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&toDevice, &xs[i], &ys[i]);
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return whole;
  }
  const RectI reach{ClampToInt(std::floor(*std::min_element(xs, xs + 4)) - 1),
                    ClampToInt(std::floor(*std::min_element(ys, ys + 4)) - 1),
                    ClampToInt(std::ceil(*std::max_element(xs, xs + 4)) + 1),
                    ClampToInt(std::ceil(*std::max_element(ys, ys + 4)) + 1)};
  return Intersect(reach, whole);
}

PlacedShape PlaceOnTarget(const PathData& path, const cairo_matrix_t& toDevice, SizeU size, double margin, bool stroke) {
  const double scale = std::sqrt(std::max(toDevice.xx * toDevice.xx + toDevice.yx * toDevice.yx,
                                          toDevice.xy * toDevice.xy + toDevice.yy * toDevice.yy));
  PlacedShape shape;
  shape.clipped = stroke ? ClipStrokeToDevice(path, toDevice, size.width, size.height, margin * scale, StrokeDashes::Solid)
                         : ClipFillToDevice(path, toDevice, size.width, size.height);
  bool found = false;
  const RectF box = (shape.clipped ? *shape.clipped : path).ControlBounds(found);
  if (found) shape.area = Reach(box, margin, toDevice, size);
  return shape;
}

std::optional<CoverageShape> PlaceCoverage(const PathData& path, const CoveragePlacement& placement, float width,
                                           const StrokeStyle* style) {
  if (width < 0 || !placement.toDevice.IsInvertible()) return std::nullopt;
  const bool stroke = width != 0;
  CoverageShape shape;
  shape.device = ToCairo(placement.toDevice);
  shape.placed = PlaceOnTarget(path, shape.device, placement.target, stroke ? StrokeMargin(width, style) : 0, stroke);
  return shape;
}

}  // namespace Platform::Graphics::detail
