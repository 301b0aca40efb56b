/*
 * Turns SVG path text into a flat list of absolute commands with a parallel list of floats, and
 * plays that list into a geometry sink. Parser reduces relative, shorthand and repeated forms to
 * the six stored commands, so the readers need no pen history beyond the current point and the
 * figure's start. Arcs stay arcs in the list, which lets ToString print them, and are split into
 * cubics only while Stream runs. The two lists stay in step only if each command is stored with
 * exactly ValueCount numbers; one too few or too many shifts what later commands read.
 */
#include "platform/graphics/SvgPathData.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/graphics/SvgLimits.h"
#include "platform/graphics/detail/SvgSyntax.h"
#include "platform/runtime/Ascii.h"

namespace Platform::Graphics {
namespace {

using Command = SvgPathData::Command;

int ValueCount(Command c) {
  switch (c) {
    case Command::MoveTo:
    case Command::LineTo: return 2;
    case Command::CubicTo: return 6;
    case Command::QuadraticTo: return 4;
    case Command::ArcTo: return 7;
    case Command::Close: return 0;
  }
  return 0;
}

bool IsCommandLetter(char c) {
  switch (Runtime::Ascii::ToUpper(c)) {
    case 'M': case 'L': case 'H': case 'V': case 'C': case 'S': case 'Q': case 'T': case 'A':
    case 'Z': return true;
    default: return false;
  }
}

// Coordinates are summed in double and must still be floats.
bool FitsFloat(double v) { return std::abs(v) <= std::numeric_limits<float>::max(); }

// Held in double so that a long run of relative offsets adds up without being rounded to float at
// each step.
struct Point2 {
  double x = 0, y = 0;
};

// An elliptic arc from `from` as cubic curves of at most a quarter turn each, after SVG's
// conversion from end points to centre. False when the curves would leave float range.
bool AppendArc(GeometrySink& sink, Point2 from, double rx, double ry, double degrees, bool large,
               bool sweep, Point2 to) {
  // Equal end points do not determine an ellipse, so nothing is drawn, whatever the flags say.
  if (from.x == to.x && from.y == to.y) return true;
  rx = std::abs(rx);
  ry = std::abs(ry);
  // A flat ellipse is drawn as its chord; the formulas below divide by both radii.
  if (rx == 0 || ry == 0) {
    sink.AddLine({static_cast<float>(to.x), static_cast<float>(to.y)});
    return true;
  }
  const double phi = std::fmod(degrees, 360.0) * std::numbers::pi / 180;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
  const double x1 = cosPhi * dx + sinPhi * dy;
  const double y1 = -sinPhi * dx + cosPhi * dy;
  // Radii too small to reach the end point grow just enough to reach it.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // From (0, 0) to (10, 0) with radii 2, lambda is 25 / 4 = 6.25, so both radii grow by 2.5 to 5,
  // half the chord.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // After the radii have grown, num is zero in exact terms and rounding can push it below, hence
  // the floor before the root.
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // Two ellipses pass through both points, and the sign picks the centre. From (0, 0) to (10, 10)
  // with radii 10, small arc and sweep set, coef stays 1 and the centre is (0, 10); with both
  // flags set it is (10, 0).
  if (large == sweep) coef = -coef;
  const double cx1 = coef * rx * y1 / ry;
  const double cy1 = -coef * ry * x1 / rx;
  const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x + to.x) / 2;
  const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y + to.y) / 2;
  const double theta1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
  double delta = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - theta1;
  // The difference of two atan2 results can have the wrong sign for the sweep; one full turn
  // brings it to the right side.
  if (sweep && delta < 0) delta += 2 * std::numbers::pi;
  if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;

  // The small subtraction keeps a half turn at two pieces when rounding puts the quotient just
  // above 2; the floor of 1 covers tiny angles.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
  const double step = delta / pieces;
  // Length of the control arms on the unit circle, about 0.5523 for a quarter turn. It takes the
  // sign of step, so the arms also point the right way when the arc runs backwards.
  const double k = 4.0 / 3 * std::tan(step / 4);
  const auto map = [&](double ux, double uy) {
    const double x = rx * ux, y = ry * uy;
    return Point2{cosPhi * x - sinPhi * y + cx, sinPhi * x + cosPhi * y + cy};
  };
  // Collected first, so that a false return leaves the sink untouched and Stream can draw the
  // chord instead.
  std::vector<BezierSegment> curves;
  for (int i = 0; i < pieces; ++i) {
    const double a0 = theta1 + step * i, a1 = a0 + step;
    const Point2 c1 = map(std::cos(a0) - k * std::sin(a0), std::sin(a0) + k * std::cos(a0));
    const Point2 c2 = map(std::cos(a1) + k * std::sin(a1), std::sin(a1) - k * std::cos(a1));
    // The last piece ends on the given point itself, so rounding leaves no gap before the next
    // segment.
    const Point2 end = i + 1 == pieces ? to : map(std::cos(a1), std::sin(a1));
    for (const Point2& p : {c1, c2, end}) {
      if (!FitsFloat(p.x) || !FitsFloat(p.y)) return false;
    }
    curves.push_back({{static_cast<float>(c1.x), static_cast<float>(c1.y)},
                      {static_cast<float>(c2.x), static_cast<float>(c2.y)},
                      {static_cast<float>(end.x), static_cast<float>(end.y)}});
  }
  for (const BezierSegment& c : curves) sink.AddBezier(c);
  return true;
}

// Reads the text in one pass while tracking the pen. A segment is recorded only when all its
// operands have been read and fit, so an error leaves whole segments behind it.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  std::size_t Position() const { return s_.Position(); }

  // Reads until the end or the first error; false on an error.
  bool Run(std::vector<Command>& commands, std::vector<float>& values) {
    commands_ = &commands;
    values_ = &values;
    char command = 0;
    s_.SkipWhitespace();
    // Each turn reads one segment, with the letter optional while numbers continue: "M0 0 10 0 10
    // 10" gives a MoveTo and two LineTos.
    while (!s_.AtEnd()) {
      if (IsCommandLetter(s_.Peek())) {
        command = s_.Peek();
        s_.Advance();
        // The letter has been passed by now, so the error offset lies after it.
        if (commands.empty() && Runtime::Ascii::ToUpper(command) != 'M') return false;
        s_.SkipWhitespace();
      } else if (command == 0 || Runtime::Ascii::ToUpper(command) == 'Z' || !s_.AtNumberStart()) {
        return false;  // numbers with no command to repeat, or junk
      }
      // Counted in recorded commands, so a MoveTo inserted by Add uses up the allowance too.
      if (commands.size() >= SvgLimits::ListItems) return false;
      if (!Segment(command)) return false;
      // A moveto's further pairs are lines of the same relativity.
      if (command == 'M') command = 'L';
      if (command == 'm') command = 'l';
      if (Runtime::Ascii::ToUpper(command) == 'Z') {
        s_.SkipWhitespace();
      } else if (s_.SkipCommaWhitespace() && (s_.AtEnd() || IsCommandLetter(s_.Peek()))) {
        return false;  // a comma must lead to another number
      }
    }
    return true;
  }

 private:
  // A comma may stand between numbers but not before the first one. Run has already taken the
  // separator between repeated groups, so a second comma there is an error.
  std::optional<double> Number(bool first) {
    if (!first) s_.SkipCommaWhitespace();
    const std::optional<float> v = s_.Number();
    if (!v) return std::nullopt;
    return *v;
  }

  // Reads `n` numbers; false on an error.
  bool Numbers(double* out, int n) {
    for (int i = 0; i < n; ++i) {
      const std::optional<double> v = Number(i == 0);
      if (!v) return false;
      out[i] = *v;
    }
    return true;
  }

  // Tests all values before storing any, so a refusal leaves both lists as they were. Two floats
  // can sum past float range, which is why the test comes after the addition.
  bool Add(Command c, std::initializer_list<double> values) {
    for (double v : values) {
      if (!FitsFloat(v)) return false;
    }
    // A drawing command right after a close starts its subpath where the closed one began.
    if (afterClose_ && c != Command::MoveTo && c != Command::Close) {
      // "M1 2H5ZL9 9" is stored as MoveTo 1 2, LineTo 5 2, Close, MoveTo 1 2, LineTo 9 9.
      commands_->push_back(Command::MoveTo);
      values_->insert(values_->end(), {static_cast<float>(start_.x), static_cast<float>(start_.y)});
    }
    afterClose_ = c == Command::Close;
    commands_->push_back(c);
    for (double v : values) values_->push_back(static_cast<float>(v));
    return true;
  }

  // Reads one command's operands and records it in absolute form. The origin is the pen for a
  // lower-case letter and 0 otherwise, so the same sums serve both. Pen state changes only after
  // Add succeeds.
  bool Segment(char command) {
    const bool relative = Runtime::Ascii::IsLower(command);
    const double ox = relative ? current_.x : 0, oy = relative ? current_.y : 0;
    double v[7];
    const char kind = Runtime::Ascii::ToUpper(command);
    Point2 control = current_;  // for shorthand curves
    switch (kind) {
      case 'Z':
        if (!Add(Command::Close, {})) return false;
        // Closing returns the pen to the subpath's start, from which a following relative command
        // is measured.
        current_ = start_;
        break;
      case 'M':
      case 'L':
        if (!Numbers(v, 2) || !Add(kind == 'M' ? Command::MoveTo : Command::LineTo, {ox + v[0], oy + v[1]})) {
          return false;
        }
        current_ = {ox + v[0], oy + v[1]};
        // Only a real moveto sets the start; Run has turned its further pairs into L or l by the
        // time they get here.
        if (kind == 'M') start_ = current_;
        break;
      case 'H':
      case 'V': {
        if (!Numbers(v, 1)) return false;
        const Point2 to = kind == 'H' ? Point2{ox + v[0], current_.y} : Point2{current_.x, oy + v[0]};
        if (!Add(Command::LineTo, {to.x, to.y})) return false;
        current_ = to;
        break;
      }
      case 'C':
      case 'S': {
        Point2 c1;
        if (kind == 'C') {
          if (!Numbers(v, 6)) return false;
          c1 = {ox + v[0], oy + v[1]};
        } else {
          // Read from index 2, so the second control point and the end sit where C has them; the
          // first two slots stay unset and unread.
          if (!Numbers(v + 2, 4)) return false;
          // With the pen at (10, 0) and the last control point at (8, 5), the mirrored point is
          // (12, -5).
          c1 = last_ == 'C' ? Point2{2 * current_.x - control_.x, 2 * current_.y - control_.y} : control;
        }
        const Point2 c2{ox + v[2], oy + v[3]}, to{ox + v[4], oy + v[5]};
        if (!Add(Command::CubicTo, {c1.x, c1.y, c2.x, c2.y, to.x, to.y})) return false;
        control_ = c2;
        current_ = to;
        break;
      }
      case 'Q':
      case 'T': {
        Point2 c;
        if (kind == 'Q') {
          if (!Numbers(v, 4)) return false;
          c = {ox + v[0], oy + v[1]};
        } else {
          if (!Numbers(v + 2, 2)) return false;
          c = last_ == 'Q' ? Point2{2 * current_.x - control_.x, 2 * current_.y - control_.y} : control;
        }
        const Point2 to{ox + v[2], oy + v[3]};
        if (!Add(Command::QuadraticTo, {c.x, c.y, to.x, to.y})) return false;
        // For T this is the mirrored point, so a chain of T commands goes on mirroring from one to
        // the next.
        control_ = c;
        current_ = to;
        break;
      }
      case 'A': {
        if (!Numbers(v, 3)) return false;
        // SVG lets flags run together, as in "01"; read as an ordinary number, that would be one
        // value instead of two flags.
        s_.SkipCommaWhitespace();
        const std::optional<bool> large = s_.Flag();
        if (!large) return false;
        s_.SkipCommaWhitespace();
        const std::optional<bool> sweep = s_.Flag();
        if (!sweep) return false;
        s_.SkipCommaWhitespace();
        // Numbers skips no separator before its first value, so the one after the sweep flag has
        // to be skipped beforehand.
        if (!Numbers(v + 3, 2)) return false;
        const Point2 to{ox + v[3], oy + v[4]};
        // Radii are stored as written, negative or zero included; AppendArc settles them when
        // drawing.
        if (!Add(Command::ArcTo, {v[0], v[1], v[2], *large ? 1.0 : 0.0, *sweep ? 1.0 : 0.0, to.x, to.y})) {
          return false;
        }
        current_ = to;
        break;
      }
      default: return false;
    }
    // S and T reflect only the control point of a curve of their own kind just before them.
    last_ = kind == 'S' ? 'C' : kind == 'T' ? 'Q' : kind;
    return true;
  }

  detail::svg::Scanner s_;
  // The caller's lists, borrowed; null until Run sets them, so Add must not run earlier.
  std::vector<Command>* commands_ = nullptr;
  std::vector<float>* values_ = nullptr;
  // Absolute positions. The control point has meaning only while last_ is 'C' or 'Q'.
  Point2 current_, start_, control_;
  char last_ = 0;
  bool afterClose_ = false;
};

}  // namespace

SvgPathData SvgPathData::Parse(std::string_view text) {
  SvgPathData data;
  Parser parser(text);
  // A failed run does not clear the lists, which is how the segments before the error survive.
  data.complete_ = parser.Run(data.commands_, data.values_);
  data.errorOffset_ = data.complete_ ? text.size() : parser.Position();
  return data;
}

// The appenders track no pen or subpath; Stream works out where a command following Close begins.
void SvgPathData::MoveTo(PointF point) {
  commands_.push_back(Command::MoveTo);
  values_.insert(values_.end(), {point.x, point.y});
}

void SvgPathData::LineTo(PointF point) {
  commands_.push_back(Command::LineTo);
  values_.insert(values_.end(), {point.x, point.y});
}

void SvgPathData::CubicTo(PointF control1, PointF control2, PointF end) {
  commands_.push_back(Command::CubicTo);
  values_.insert(values_.end(), {control1.x, control1.y, control2.x, control2.y, end.x, end.y});
}

void SvgPathData::Close() { commands_.push_back(Command::Close); }

std::string SvgPathData::ToString() const {
  // Indexed by the enum's value, so the order must match Command.
  static constexpr char kLetters[] = {'M', 'L', 'C', 'Q', 'A', 'Z'};
  std::string out;
  std::size_t v = 0;
  for (Command c : commands_) {
    if (!out.empty()) out += ' ';
    out += kLetters[static_cast<int>(c)];
    for (int i = 0; i < ValueCount(c); ++i) {
      out += i == 0 ? "" : " ";
      out += detail::svg::FormatNumber(values_[v++]);
    }
  }
  return out;
}

// Here v is the index of the current command's first number, and open tells whether the sink has
// an unfinished figure, which keeps BeginFigure and EndFigure paired.
void SvgPathData::Stream(GeometrySink& sink) const {
  std::size_t v = 0;
  bool open = false;
  PointF start, current;
  const auto at = [&](std::size_t i) { return PointF{values_[i], values_[i + 1]}; };
  // Needed after a Close, or when the list does not begin with a MoveTo: the figure then begins at
  // the current point, initially (0, 0).
  const auto ensureOpen = [&] {
    if (open) return;
    sink.BeginFigure(current, FigureBegin::Filled);
    start = current;
    open = true;
  };
  for (Command c : commands_) {
    switch (c) {
      case Command::MoveTo:
        if (open) sink.EndFigure(FigureEnd::Open);
        current = start = at(v);
        sink.BeginFigure(current, FigureBegin::Filled);
        open = true;
        break;
      case Command::LineTo:
        ensureOpen();
        current = at(v);
        sink.AddLine(current);
        break;
      case Command::CubicTo:
        ensureOpen();
        sink.AddBezier({at(v), at(v + 2), at(v + 4)});
        current = at(v + 4);
        break;
      case Command::QuadraticTo:
        ensureOpen();
        sink.AddQuadraticBezier({at(v), at(v + 2)});
        current = at(v + 2);
        break;
      case Command::ArcTo: {
        ensureOpen();
        const PointF to = at(v + 5);
        if (!AppendArc(sink, {current.x, current.y}, values_[v], values_[v + 1], values_[v + 2],
                       values_[v + 3] != 0, values_[v + 4] != 0, {to.x, to.y})) {
          sink.AddLine(to);  // an arc too vast for floats is drawn as its chord
        }
        current = to;
        break;
      }
      case Command::Close:
        // A Close with no open figure writes nothing.
        if (open) sink.EndFigure(FigureEnd::Closed);
        open = false;
        current = start;
        break;
    }
    v += static_cast<std::size_t>(ValueCount(c));
  }
  if (open) sink.EndFigure(FigureEnd::Open);
}

std::shared_ptr<PathGeometry> SvgPathData::CreatePathGeometry(FillMode fillMode) const {
  auto geometry = PathGeometry::Create();
  const std::shared_ptr<GeometrySink> sink = geometry->Open();
  // Supplies the steps Stream leaves to its caller: the fill mode before the figures, closing
  // after them.
  sink->SetFillMode(fillMode);
  Stream(*sink);
  sink->Close();
  return geometry;
}

}  // namespace Platform::Graphics
