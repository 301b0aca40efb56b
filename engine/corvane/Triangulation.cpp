/*
 * Copies the x, y floats for Qhull, walks the facets it built and brings each triangle to one
 * fixed form before sorting. QhullRun owns the library's state and the in-memory stream that
 * collects its error text, so a throw in Delaunay releases both. The sign from TwiceArea decides
 * the winding.
 */
#include "engine/corvane/Triangulation.h"

#include <libqhull_r/qhull_ra.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Corvane {
namespace {

// One Qhull run's memory, released however the run ends.
class QhullRun {
 public:
  // errors_ is declared last, so text_ and size_ already hold null and zero when open_memstream
  // receives their addresses.
  QhullRun() : errors_(open_memstream(&text_, &size_)) { qh_zero(&qh_, errors_); }
  ~QhullRun() {
    // Long memory blocks go first, then the short ones. The text buffer is freed after fclose,
    // because the stream may write to it until then.
    qh_freeqhull(&qh_, !qh_ALL);
    int currentLong = 0, totalLong = 0;
    qh_memfreeshort(&qh_, &currentLong, &totalLong);
    if (errors_) std::fclose(errors_);
    std::free(text_);
  }
  QhullRun(const QhullRun&) = delete;
  QhullRun& operator=(const QhullRun&) = delete;

  qhT* Qh() { return &qh_; }
  FILE* Errors() { return errors_; }
  std::string ErrorText() {
    if (errors_) std::fflush(errors_);
    return text_ ? std::string(text_, size_) : std::string();
  }

 private:
  qhT qh_;
  char* text_ = nullptr;
  std::size_t size_ = 0;
  FILE* errors_;
};

// Positive means clockwise on screen with y down: (0,0), (4,0), (0,3) gives 4 × 3 − 0 × 0 = 12,
// twice the area of 6.
double TwiceArea(std::span<const float> p, std::int32_t a, std::int32_t b, std::int32_t c) {
  const double ax = p[2 * std::size_t(a)], ay = p[2 * std::size_t(a) + 1];
  return (p[2 * std::size_t(b)] - ax) * (double(p[2 * std::size_t(c) + 1]) - ay) -
         (p[2 * std::size_t(b) + 1] - ay) * (double(p[2 * std::size_t(c)]) - ax);
}

}  // namespace

std::vector<std::int32_t> Triangulation::Delaunay(std::span<const float> points) {
  const auto count = static_cast<std::int32_t>(points.size() / 2);
  if (count < 3) return {};
  std::vector<coordT> coordinates(points.begin(), points.begin() + 2 * std::ptrdiff_t(count));
  QhullRun run;
  if (!run.Errors()) throw Platform::Runtime::InvalidOperationException("The triangulation could not start.");
  // d: Delaunay; Qt: triangulated output; Qbb: scale the lifted coordinate for precision.
  char options[] = "qhull d Qt Qbb";
  // False leaves the coordinate array with the vector, which is declared before run and so
  // outlives it.
  const int status = qh_new_qhull(run.Qh(), 2, count, coordinates.data(), False, options, nullptr, run.Errors());
  if (status != 0)
    throw Platform::Runtime::InvalidOperationException("The triangulation failed: " + run.ErrorText());

  struct Entry {
    std::array<std::int32_t, 3> corners;
    double cy, cx;
  };
  std::vector<Entry> triangles;
  // The Qhull macros below use the names qh, facet, vertex and vertexp from this scope, so these
  // variables cannot be renamed.
  qhT* qh = run.Qh();
  facetT* facet;
  vertexT *vertex, **vertexp;
  FORALLfacets {
    if (facet->upperdelaunay) continue;
    std::array<std::int32_t, 3> corners{};
    int n = 0;
    FOREACHvertex_(facet->vertices) {
      // Counting goes on past three so that a facet with more corners is skipped, not cut short.
      if (n < 3) corners[std::size_t(n)] = qh_pointid(qh, vertex->point);
      ++n;
    }
    if (n != 3) continue;
    double area = TwiceArea(points, corners[0], corners[1], corners[2]);
    if (area == 0 || !std::isfinite(area)) continue;
    // y grows downwards: a negative cross product is counter-clockwise on screen.
    if (area > 0) std::swap(corners[1], corners[2]);
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    double cx = 0, cy = 0;
    for (std::int32_t c : corners) {
      // The rotation has put the smallest index first without changing the winding: (7, 2, 5) is
      // (2, 5, 7) by now.
      cx += points[2 * std::size_t(c)];
      cy += points[2 * std::size_t(c) + 1];
    }
    triangles.push_back({corners, cy / 3, cx / 3});
  }
  // Only triangles with a finite area get here, so no centroid is NaN and the comparison is a
  // valid ordering.
  std::sort(triangles.begin(), triangles.end(), [](const Entry& a, const Entry& b) {
    if (a.cy != b.cy) return a.cy < b.cy;
    if (a.cx != b.cx) return a.cx < b.cx;
    return a.corners < b.corners;
  });
  std::vector<std::int32_t> indices;
  indices.reserve(triangles.size() * 3);
  for (const Entry& t : triangles) indices.insert(indices.end(), t.corners.begin(), t.corners.end());
  return indices;
}

}  // namespace Corvane
