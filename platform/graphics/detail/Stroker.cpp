/*
 * Draws strokes through cairo, or prepares them for it where cairo's single cap style falls short.
 * SetNativeStroke configures cairo directly for styles that CairoStrokes accepts.
 * StrokeWithOwnCaps flattens the path, cuts it into pieces with Dasher, strokes these with flat
 * ends and fills the caps as shapes. For dense round dots that DotsMergeIntoALine accepts,
 * DotRunAsLine builds a plain line instead. Dash lengths and offsets in a style are multiples of
 * the stroke width, so they are scaled by it before use.
 */
#include "platform/graphics/detail/Stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "platform/graphics/detail/PathMeasure.h"

namespace Platform::Graphics::detail {
namespace {

struct Vec {
  double x = 0;
  double y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double Length(Vec v) { return std::hypot(v.x, v.y); }

// One stretch of stroke between two ends; `direction`s point out of the stroke at each end.
struct Piece {
  std::vector<Vec> points;
  Vec startDirection{-1, 0};
  Vec endDirection{1, 0};
  CapStyle startCap = CapStyle::Flat;
  CapStyle endCap = CapStyle::Flat;
  // A closed piece has no ends, so its caps and directions go unused.
  bool closed = false;
};

struct Polyline {
  std::vector<Vec> points;
  bool closed = false;
  double dashStart = 0;  // the figure's PathFigure::dashStart
};

std::vector<Polyline> Flatten(const PathData& path, double tolerance) {
  const PathMeasure measure(path, static_cast<float>(tolerance), PathMeasure::OpenFigures::AsTheyAre);
  std::vector<Polyline> lines;
  // The measure holds one figure per figure of the path, in order.
  for (std::size_t i = 0; i < measure.Figures().size(); ++i) {
    const PathMeasure::Figure& f = measure.Figures()[i];
    // Skipping a figure shifts the later indices, so lines no longer match path.figures one to
    // one; that is why dashStart is copied here.
    if (f.segments.empty()) continue;
    Polyline& line = lines.emplace_back();
    line.closed = f.closed;
    line.dashStart = path.figures[i].dashStart;
    for (const PathMeasure::Vertex& v : f.vertices) line.points.push_back({v.point.x, v.point.y});
  }
  return lines;
}

// A unit vector, or `fallback` where the points all but coincide and dividing by their distance
// would blow up.
Vec Direction(Vec from, Vec to, Vec fallback) {
  const Vec d = to - from;
  const double l = Length(d);
  return l > 1e-12 ? d * (1 / l) : fallback;
}

// Walks one polyline through the dash pattern, cutting it into pieces.
class Dasher {
 public:
  // Keeps a reference to `dashes`, which must outlive the object. The pattern needs a positive sum
  // and an even count, so that even entries stay dashes and odd ones gaps each time it wraps;
  // DashesInUserUnits returns such a list or an empty one.
  Dasher(const std::vector<double>& dashes, double offset, CapStyle dashCap)
      : dashes_(dashes), period_(std::accumulate(dashes.begin(), dashes.end(), 0.0)),
        offset_(offset), dashCap_(dashCap) {}

  // The dash state carries over from segment to segment, so a dash that meets a corner gains a
  // point and bends instead of ending. With dashes {4, 2} on a straight line of length 10, the
  // pieces run from 0 to 4 and from 6 to 10.
  void Run(const Polyline& line, std::vector<Piece>& out) {
    Start();
    Vec direction{1, 0};
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
      const Vec a = line.points[i], b = line.points[i + 1];
      const double length = Length(b - a);
      // A repeated point has no direction of its own; the one before it stays in force.
      if (length <= 0) continue;
      direction = (b - a) * (1 / length);
      double done = 0;
      Settle(a, direction, out);
      while (done < length) {
        // Stops at the nearer of the dash boundary and the segment's end. When the boundary is
        // nearer, remaining_ becomes exactly 0, which is what Settle looks for.
        const double step = std::min(remaining_, length - done);
        done += step;
        remaining_ -= step;
        if (on_) current_.points.push_back(a + direction * done);
        Settle(a + direction * done, direction, out);
      }
    }
    if (on_) Finish(direction, out);
  }

 private:
  void Start() {
    index_ = 0;
    on_ = true;
    // Brings the offset into one period, then uses up whole entries. With {4, 2}, offsets 5 and -1
    // both give phase 5: the dash of 4 is passed and the walk starts in the gap with 1 left.
    double phase = std::fmod(offset_, period_);
    if (phase < 0) phase += period_;
    remaining_ = dashes_[0];
    // Stopping at phase 0 keeps a zero-length dash that lies right at the start, so that Settle
    // can still emit it.
    while (phase > 0 && phase >= remaining_) {
      phase -= remaining_;
      Advance();
    }
    remaining_ -= phase;
    current_ = {};
    started_ = false;
  }

  void Advance() {
    index_ = (index_ + 1) % dashes_.size();
    on_ = !on_;
    remaining_ = dashes_[index_];
  }

  // Ends and begins dashes whose boundary lies at `at`, zero-length ones included.
  void Settle(Vec at, Vec direction, std::vector<Piece>& out) {
    // The first dash can only begin here, as Start knows neither the point nor the direction.
    if (on_ && !started_) Begin(at, direction);
    // Consecutive zero-length entries are passed in one call. The guard ends the loop after little
    // more than one round of the pattern.
    for (std::size_t guard = 0; remaining_ <= 0 && guard <= dashes_.size(); ++guard) {
      if (on_) Finish(direction, out);
      Advance();
      if (on_) Begin(at, direction);
    }
  }

  void Begin(Vec at, Vec direction) {
    current_ = {};
    current_.points.push_back(at);
    // Points backwards, out of the dash. For a zero-length dash the two directions are then
    // opposite, and its two caps together form the dot.
    current_.startDirection = direction * -1;
    current_.startCap = dashCap_;
    started_ = true;
  }

  // Every dash gets the dash cap at both ends; PlaceFigureEnds corrects the figure's own ends
  // afterwards.
  void Finish(Vec direction, std::vector<Piece>& out) {
    if (!started_) return;
    current_.endDirection = direction;
    current_.endCap = dashCap_;
    out.push_back(std::move(current_));
    current_ = {};
    started_ = false;
  }

  const std::vector<double>& dashes_;
  double period_;
  double offset_;
  CapStyle dashCap_;
  std::size_t index_ = 0;
  bool on_ = true;
  bool started_ = false;
  double remaining_ = 0;
  Piece current_;
};

// The undashed counterpart of Dasher: one piece with the figure's own caps. The line needs at
// least one point; with exactly one, both directions take their fallbacks and the caps face left
// and right.
Piece WholeLine(const Polyline& line, const StrokeStyle& style) {
  Piece piece;
  piece.points = line.points;
  piece.closed = line.closed;
  const std::size_t n = piece.points.size();
  piece.startDirection = Direction(piece.points[std::min<std::size_t>(1, n - 1)], piece.points[0], {-1, 0});
  piece.endDirection = Direction(piece.points[n >= 2 ? n - 2 : 0], piece.points[n - 1], {1, 0});
  piece.startCap = style.StartCap();
  piece.endCap = style.EndCap();
  return piece;
}

// The figure's own ends keep the start and end caps; in a closed figure, a dash running over
// the start joins the one that ends there.
void PlaceFigureEnds(const Polyline& line, const StrokeStyle& style, std::vector<Piece>& pieces,
                     std::size_t first) {
  // Pieces before `first` belong to earlier figures and are left alone. A figure that yielded none
  // has no ends to place.
  if (pieces.size() == first) return;
  Piece& head = pieces[first];
  Piece& tail = pieces.back();
  const Vec start = line.points.front(), end = line.points.back();
  // Dash points are computed by stepping along segments, so they are compared with a tolerance,
  // not for equality.
  const bool headAtStart = Length(head.points.front() - start) < 1e-9;
  const bool tailAtEnd = Length(tail.points.back() - end) < 1e-9;
  if (line.closed) {
    if (headAtStart && tailAtEnd && &head != &tail) {
      // The head's first point is where the tail already ends, so it is left out. The joined dash
      // turns the corner with a line join instead of two caps, and ends as the head did. Erasing
      // the head invalidates both references.
      tail.points.insert(tail.points.end(), head.points.begin() + 1, head.points.end());
      tail.endDirection = head.endDirection;
      tail.endCap = head.endCap;
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return;
  }
  if (headAtStart) head.startCap = style.StartCap();
  if (tailAtEnd) tail.endCap = style.EndCap();
}

// Every cap is wound the same way so that overlapping caps add up under the winding rule.
void AddPolygon(cairo_t* cr, std::initializer_list<Vec> corners) {
  std::vector<Vec> p(corners);
  double area = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec a = p[i], b = p[(i + 1) % p.size()];
    // The sum is twice the signed area. A negative one means the corners run against the direction
    // of cairo_arc in the round caps, so they are reversed.
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(p.begin(), p.end());
  cairo_move_to(cr, p[0].x, p[0].y);
  for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
  cairo_close_path(cr);
}

// `outward` must be a unit vector. At the origin with outward (1, 0) and half 2, d is (2, 0) and n
// is (0, 2): the square spans (0, 2), (2, 2), (2, -2), (0, -2), and the triangle has its tip at
// (2, 0). A round cap is a full circle whose inner half falls on the stroke.
void AddCap(cairo_t* cr, Vec at, Vec outward, CapStyle cap, double half) {
  const Vec d = outward * half;
  const Vec n{-d.y, d.x};
  switch (cap) {
    case CapStyle::Flat: return;
    case CapStyle::Round:
      // Keeps cairo_arc from drawing a line to its start from the cap before.
      cairo_new_sub_path(cr);
      cairo_arc(cr, at.x, at.y, half, 0, 2 * std::numbers::pi);
      cairo_close_path(cr);
      return;
    case CapStyle::Square: AddPolygon(cr, {at + n, at + n + d, at - n + d, at - n}); return;
    case CapStyle::Triangle: AddPolygon(cr, {at + n, at + d, at - n}); return;
  }
}

double PolylineLength(const std::vector<Polyline>& lines) {
  double total = 0;
  for (const Polyline& l : lines) {
    for (std::size_t i = 0; i + 1 < l.points.size(); ++i) total += Length(l.points[i + 1] - l.points[i]);
  }
  return total;
}

}  // namespace

// cairo's miter falls back to a bevel past the limit, which is what miter-or-bevel asks for.
cairo_line_join_t ToCairo(LineJoin join) {
  switch (join) {
    case LineJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    case LineJoin::Round: return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Miter:
    case LineJoin::MiterOrBevel: break;
  }
  return CAIRO_LINE_JOIN_MITER;
}

double StrokeMargin(double width, const StrokeStyle* style) {
  const bool miter = !style || style->Join() == LineJoin::Miter ||
                     style->Join() == LineJoin::MiterOrBevel;
  const double limit = style ? style->MiterLimit() : 10.0;
  // A miter tip reaches up to the limit times half the width, and the corner of a square cap √2
  // times. A width of 4 without a style gives 2 * 10 + 1 = 21; with a round join it is about 3.8.
  return width / 2 * std::max(miter ? limit : 1.0, std::numbers::sqrt2) + 1;
}

namespace {

cairo_line_cap_t ToCairo(CapStyle cap) {
  switch (cap) {
    case CapStyle::Round: return CAIRO_LINE_CAP_ROUND;
    case CapStyle::Square: return CAIRO_LINE_CAP_SQUARE;
    case CapStyle::Flat:
    // cairo has no triangular cap; CairoStrokes turns such styles down.
    case CapStyle::Triangle: break;
  }
  return CAIRO_LINE_CAP_BUTT;
}

}  // namespace

void SetNativeStroke(cairo_t* cr, double width, const StrokeStyle* style, double pathLength) {
  cairo_set_line_width(cr, width);
  if (!style) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10);
    // A count of 0 turns off dashes left on the context by an earlier stroke.
    cairo_set_dash(cr, nullptr, 0, 0);
    return;
  }
  // cairo has one cap for all ends, so the start cap speaks for the end and dash caps too;
  // CairoStrokes tells whether they agree.
  cairo_set_line_cap(cr, ToCairo(style->StartCap()));
  cairo_set_line_join(cr, ToCairo(style->Join()));
  cairo_set_miter_limit(cr, style->MiterLimit());
  const std::vector<double> dashes = DashesInUserUnits(*style, width, pathLength);
  cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()),
                 dashes.empty() ? 0 : style->DashOffset() * width);
}

bool CairoStrokes(const StrokeStyle* style) {
  if (!style) return true;
  const CapStyle cap = style->StartCap();
  // The dash cap only matters when there are dashes.
  return cap != CapStyle::Triangle && style->EndCap() == cap &&
         (style->Dashes().empty() || style->DashCap() == cap);
}

std::vector<double> DashesInUserUnits(const StrokeStyle& style, double width, double pathLength) {
  std::vector<double> dashes;
  double period = 0;
  for (float d : style.Dashes()) {
    dashes.push_back(d * width);
    period += d * width;
  }
  // Dasher and DotRunAsLine read the entries as pairs of dash and gap, so the count has to be
  // even.
  if (dashes.size() % 2 == 1) {
    // An odd pattern repeats with on and off swapped, as two periods of the even pattern.
    dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    period *= 2;
  }
  // Written as a negation so that a NaN period also counts as solid. The estimate is periods along
  // the path times entries per period, gaps included: a path of 1200 with the pattern {6, 6} gives
  // 200.
  if (!(period > 0) || pathLength / period * static_cast<double>(dashes.size()) > kMaximumDashes) {
    return {};
  }
  return dashes;
}

bool DotsMergeIntoALine(const StrokeStyle& style, double width, double deviceScale) {
  const std::vector<float>& dashes = style.Dashes();
  if (dashes.empty() || style.StartCap() != CapStyle::Round || style.EndCap() != CapStyle::Round ||
      style.DashCap() != CapStyle::Round) {
    return false;
  }
  const double radius = width / 2;
  double gaps = 0;
  for (std::size_t i = 0; i < dashes.size(); ++i) {
    const double length = dashes[i] * width;
    // With an odd count the pattern alternates, so every entry is once a dot and once a gap.
    if (i % 2 == 0 || dashes.size() % 2 == 1) {
      if (length != 0) return false;
    }
    gaps += length;
    const double half = length / 2;
    // From here on neighbouring dots overlap, and the root below has a positive argument.
    if (half >= radius) return false;
    // Two circles of equal radius cross at this depth below their tops, midway between the
    // centres. With width 10 and a gap entry of 0.03, half is 0.15 and the dent about 0.00225:
    // shallow enough at device scale 1, but not at 2.
    const double dent = radius - std::sqrt(radius * radius - half * half);
    if (dent * deviceScale > 1.0 / 256) return false;
  }
  // A pattern of zeros only has no period to walk. This also turns down odd counts, whose entries
  // all had to be 0 to get here.
  return gaps > 0;
}

PathData DotRunAsLine(const PathData& path, const StrokeStyle& style, double width,
                      double tolerance) {
  // Length 0 keeps the dash limit from emptying the pattern; the limit is applied to each figure
  // below. The style must have a positive period, which DotsMergeIntoALine makes sure of.
  const std::vector<double> dashes = DashesInUserUnits(style, width, 0);
  double period = 0;
  std::vector<double> dots;  // where each dot of the pattern lies within one period
  for (std::size_t i = 0; i < dashes.size(); i += 2) {
    // The pattern {0, 1, 0, 2} at width 1 gives dots at 0 and 1 and a period of 3.
    dots.push_back(period);
    period += dashes[i] + dashes[i + 1];
  }
  PathData line;
  for (const Polyline& figure : Flatten(path, tolerance)) {
    double phase = std::fmod(style.DashOffset() * width + figure.dashStart, period);
    if (phase < 0) phase += period;
    PathFigure& out = line.figures.emplace_back();
    out.closed = figure.closed;
    // With too many dots to walk, the flattened figure itself serves as the line.
    if (PolylineLength({figure}) / period * static_cast<double>(dots.size()) > kMaximumDashes) {
      for (const Vec& p : figure.points) {
        out.points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
      }
      out.segments.assign(out.points.size() - 1, SegmentKind::Line);
      continue;
    }
    // Walk the figure dot by dot. The line joins the dots' centres, so it cuts every corner where
    // the dots do; of the dots along one straight segment only the first and last are needed.
    auto emit = [&](Vec p) { out.points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)}); };
    // The length of all segments before `segment`. Both only move forward, since the dots come in
    // order along the figure.
    double reached = 0;
    std::size_t segment = 1, previousSegment = 0;
    Vec previous;
    bool previousEmitted = true;
    for (double start = -phase; segment < figure.points.size(); start += period) {
      for (double dot : dots) {
        const double d = start + dot;
        // The first period starts `phase` before the figure, so its early dots may fall ahead of
        // it.
        if (d < 0) continue;
        while (segment < figure.points.size()) {
          const double span = Length(figure.points[segment] - figure.points[segment - 1]);
          if (d <= reached + span) break;
          reached += span;
          ++segment;
        }
        if (segment == figure.points.size()) break;
        const double span = Length(figure.points[segment] - figure.points[segment - 1]);
        const Vec at = figure.points[segment - 1] +
                       (figure.points[segment] - figure.points[segment - 1]) * (span > 0 ? (d - reached) / span : 0);
        // A dot is emitted at once when it is the first on its segment and otherwise held back.
        // With dots every 3 along two segments of length 10, 0 is emitted, 3, 6 and 9 are held in
        // turn, and the dot at 12 releases 9 before itself.
        if (out.points.empty() || segment != previousSegment) {
          if (!previousEmitted) emit(previous);
          emit(at);
          previousEmitted = true;
        } else {
          previousEmitted = false;
        }
        previous = at;
        previousSegment = segment;
      }
    }
    // The last dot held back has no successor to release it.
    if (!previousEmitted) emit(previous);
    // The figure may be shorter than the gap it starts in, and then has no dot at all.
    if (out.points.empty()) {
      line.figures.pop_back();
      continue;
    }
    // A lone dot becomes a line of no length, which cairo draws as a dot when the caps are round.
    if (out.points.size() == 1) out.points.push_back(out.points.front());
    out.segments.assign(out.points.size() - 1, SegmentKind::Line);
  }
  return line;
}

void StrokeWithOwnCaps(cairo_t* cr, const PathData& path, double width, const StrokeStyle& style,
                       double tolerance) {
  const std::vector<Polyline> lines = Flatten(path, tolerance);
  // The dash limit is judged on the length of all figures together, so they are either all dashed
  // or all solid.
  const std::vector<double> dashes = DashesInUserUnits(style, width, PolylineLength(lines));
  std::vector<Piece> pieces;
  for (const Polyline& line : lines) {
    const std::size_t first = pieces.size();
    if (dashes.empty()) {
      pieces.push_back(WholeLine(line, style));
    } else {
      // A new Dasher for each figure restarts the pattern there, shifted by the figure's own
      // dashStart.
      Dasher(dashes, style.DashOffset() * width + line.dashStart, style.DashCap()).Run(line, pieces);
    }
    PlaceFigureEnds(line, style, pieces, first);
  }

  cairo_new_path(cr);
  for (const Piece& p : pieces) {
    cairo_move_to(cr, p.points[0].x, p.points[0].y);
    for (std::size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr, p.points[i].x, p.points[i].y);
    if (p.closed) cairo_close_path(cr);
  }
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, ToCairo(style.Join()));
  cairo_set_miter_limit(cr, style.MiterLimit());
  // This also clears the path, so the caps below start a new one.
  cairo_stroke(cr);

  for (const Piece& p : pieces) {
    if (p.closed) continue;
    AddCap(cr, p.points.front(), p.startDirection, p.startCap, width / 2);
    AddCap(cr, p.points.back(), p.endDirection, p.endCap, width / 2);
  }
  // The caps share one winding direction, so overlapping ones merge; the even-odd rule would leave
  // holes. The fill rule and line settings stay changed on `cr`.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

}  // namespace Platform::Graphics::detail
