/*
 * Turns row and column definitions into tracks, sizes these from what the children ask for, and
 * places the children on whole pixels. Measure builds fresh tracks, visits the cells in an order
 * that fills Auto tracks before star tracks share the rest, and keeps the result for arrange.
 * Arrange copies those tracks, shares the final size among the stars again, and writes offsets and
 * sizes back to the definitions. It therefore needs a measure made after the last change to the
 * definitions. Both axes use the same helpers.
 */
#include "platform/ui/layout/Grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

namespace {

using Track = Grid::Track;
using Tracks = std::vector<Track>;

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

template <class T>
Tracks TracksOf(const DefinitionCollection<T>& definitions, bool unbounded) {
  Tracks tracks;
  for (const auto& definition : definitions) {
    Track track;
    GridLength length = definition->UserSize();
    track.min = definition->UserMinSize();
    // The minimum wins over a smaller maximum: 50 and 30 give 50 for both. The clamps below need
    // min not to exceed max.
    track.max = std::max(definition->UserMaxSize(), track.min);
    // Without bounds there is no remainder to share out.
    track.unit = length.IsStar() && unbounded ? GridUnitType::Auto : length.GridUnitType;
    track.value = length.Value;
    // A star track keeps size 0 until ResolveStars runs.
    if (track.unit == GridUnitType::Pixel) track.size = std::clamp(length.Value, track.min, track.max);
    else if (track.unit == GridUnitType::Auto) track.size = track.min;
    tracks.push_back(track);
  }
  // The result holds at least one track. Later code relies on this when it takes size() - 1, which
  // would wrap around for an empty list.
  if (tracks.empty()) {
    Track track;
    track.unit = unbounded ? GridUnitType::Auto : GridUnitType::Star;
    track.max = kUnbounded;
    tracks.push_back(track);
  }
  return tracks;
}

// Counts spacing only between the spanned tracks: sizes 10, 20 and 30 with spacing 5 give 70. The
// span must be at least 1.
double SpanSize(const Tracks& tracks, std::size_t first, std::size_t span, double spacing) {
  double size = spacing * static_cast<double>(span - 1);
  for (std::size_t i = first; i < first + span; ++i) size += tracks[i].size;
  return size;
}

bool Spans(const Tracks& tracks, std::size_t first, std::size_t span, GridUnitType unit) {
  for (std::size_t i = first; i < first + span; ++i)
    if (tracks[i].unit == unit) return true;
  return false;
}

// Shares `space` among the star tracks by weight, keeping each within its limits: a track whose
// share breaks a limit is pinned to it, and the others share the rest.
void DistributeStars(Tracks& tracks, double space) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].unit != GridUnitType::Star) continue;
    // A track without weight gets just its minimum, which is taken off the space below. Leaving it
    // out of the open list also keeps the weight sum above zero for the division.
    if (tracks[i].value > 0) open.push_back(i);
    else tracks[i].size = tracks[i].min;
  }
  for (std::size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].unit == GridUnitType::Star && tracks[i].value <= 0) space -= tracks[i].size;
  // A round that pins a track starts over with fewer open ones, so the loop ends. With space 100
  // and two weights of 1, the first having a minimum of 60, both shares are 50; the first is
  // pinned at 60 and the next round gives the second 40.
  while (!open.empty()) {
    double weights = 0;
    for (auto i : open) weights += tracks[i].value;
    // Pinned minimums can use up more than the space; the floor at zero keeps shares from turning
    // negative.
    auto share = [&](std::size_t i) { return std::max(space, 0.0) * tracks[i].value / weights; };
    auto pin = [&](auto breaks, auto limit) {
      bool pinned = false;
      for (auto at = open.begin(); at != open.end();) {
        if (breaks(*at)) {
          tracks[*at].size = limit(*at);
          space -= tracks[*at].size;
          // Erasing yields the next position, so the iterator advances only in the other branch.
          at = open.erase(at);
          pinned = true;
        } else {
          ++at;
        }
      }
      return pinned;
    };
    if (pin([&](std::size_t i) { return share(i) < tracks[i].min; }, [&](std::size_t i) { return tracks[i].min; }))
      continue;
    // Maximums are looked at only in a round where no minimum is broken.
    if (pin([&](std::size_t i) { return share(i) > tracks[i].max; }, [&](std::size_t i) { return tracks[i].max; }))
      continue;
    for (auto i : open) tracks[i].size = share(i);
    break;
  }
}

// Auto and pixel tracks must have their sizes by now, as the stars get what these and the spacing
// leave. With 300 available, a 100 pixel track, stars of weight 1 and 2 and spacing 10, 180 is
// left and splits into 60 and 120.
void ResolveStars(Tracks& tracks, double available, double spacing) {
  double fixed = spacing * static_cast<double>(tracks.size() - 1);
  for (const auto& track : tracks)
    if (track.unit != GridUnitType::Star) fixed += track.size;
  DistributeStars(tracks, std::max(available - fixed, 0.0));
}

// Grows the tracks of a span so that they hold `desired`: a single Auto track directly, a wider
// span through its Auto tracks evenly; star tracks only remember the content for the desired size.
void Accommodate(Tracks& tracks, std::size_t first, std::size_t span, double desired, double spacing) {
  if (span == 1) {
    auto& track = tracks[first];
    // The track only grows, so the largest cell decides its size, up to the maximum. A pixel track
    // matches neither branch and stays as it is.
    if (track.unit == GridUnitType::Auto) track.size = std::max(track.size, std::min(desired, track.max));
    else if (track.unit == GridUnitType::Star) track.content = std::max(track.content, desired);
    return;
  }
  std::vector<std::size_t> autos, stars;
  double nonStar = spacing * static_cast<double>(span - 1);
  double starWeights = 0;
  for (std::size_t i = first; i < first + span; ++i) {
    if (tracks[i].unit == GridUnitType::Auto) autos.push_back(i);
    if (tracks[i].unit == GridUnitType::Star) {
      stars.push_back(i);
      starWeights += tracks[i].value;
    } else {
      nonStar += tracks[i].size;
    }
  }
  if (!autos.empty()) {
    // For a desired 100 over Auto tracks of 20 and 30 with spacing 10, 40 is missing and each
    // track grows by 20.
    double missing = desired - SpanSize(tracks, first, span, spacing);
    for (auto i : autos) {
      if (missing <= 0) break;
      double grow = std::min(missing / static_cast<double>(autos.size()), tracks[i].max - tracks[i].size);
      tracks[i].size += std::max(grow, 0.0);
    }
  } else if (starWeights > 0) {
    // Splits what the other tracks do not cover by weight: a desired 100 with 40 covered gives
    // stars of weight 1 and 2 a content of 20 and 40.
    for (auto i : stars)
      tracks[i].content = std::max(tracks[i].content, (desired - nonStar) * tracks[i].value / starWeights);
  }
}

// What the tracks ask for together: star tracks as much as keeps every star cell's content
// whole at their weights, within their limits.
double DesiredLength(const Tracks& tracks, double spacing) {
  double length = spacing * static_cast<double>(tracks.size() - 1);
  double weights = 0, perWeight = 0, starMin = 0, starMax = 0;
  for (const auto& track : tracks) {
    if (track.unit != GridUnitType::Star) {
      length += track.size;
      continue;
    }
    starMin += track.min;
    starMax += track.max;
    if (track.value <= 0) continue;
    weights += track.value;
    // The most demanding track sets the size of one unit of weight. Contents 50 and 60 at weights
    // 1 and 2 need 50 and 30 per unit, so the stars ask for 50 * 3 = 150.
    perWeight = std::max(perWeight, track.content / track.value);
  }
  // Without star tracks all three arguments are 0 and the clamp adds nothing.
  return length + std::clamp(perWeight * weights, starMin, starMax);
}

// Whole-pixel offsets and sizes that tile without gaps: each edge is rounded once.
void Place(Tracks& tracks, double spacing, std::vector<double>& offsets) {
  offsets.clear();
  double position = 0;
  // The running position stays unrounded so that rounding errors do not add up. Three tracks of
  // 33.33 without spacing get the edges 0, 33, 67 and 100, and so the sizes 33, 34 and 33.
  for (auto& track : tracks) {
    double start = std::round(position);
    double end = std::round(position + track.size);
    offsets.push_back(start);
    position += track.size + spacing;
    track.size = end - start;
  }
}

}  // namespace

// A child with its clamped place and the kinds of track it spans. The child pointer does not own,
// so cells are built anew for each pass and not kept.
struct Grid::Cell {
  UIElement* child = nullptr;
  std::size_t column = 0, columnSpan = 1, row = 0, rowSpan = 1;
  bool starColumn = false, autoColumn = false, starRow = false, autoRow = false;
};

// Spacing sits on the grid itself, while the attached values sit on a child and concern its
// parent's layout, hence the different options.
PLATFORM_UI_PROPERTY(Grid, double, RowSpacing, PropertyMetadata(0.0, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(Grid, double, ColumnSpacing, PropertyMetadata(0.0, PropertyOptions::AffectsMeasure))

PLATFORM_UI_ATTACHED_PROPERTY(Grid, int, Row, PropertyMetadata(0, PropertyOptions::AffectsParentMeasure))
PLATFORM_UI_ATTACHED_PROPERTY(Grid, int, Column, PropertyMetadata(0, PropertyOptions::AffectsParentMeasure))
PLATFORM_UI_ATTACHED_PROPERTY(Grid, int, RowSpan, PropertyMetadata(1, PropertyOptions::AffectsParentMeasure))
PLATFORM_UI_ATTACHED_PROPERTY(Grid, int, ColumnSpan, PropertyMetadata(1, PropertyOptions::AffectsParentMeasure))

Grid::Grid() = default;
Grid::~Grid() = default;

std::vector<Grid::Cell> Grid::CellsOf(const Tracks& columns, const Tracks& rows) const {
  auto place = [](int index, int span, std::size_t count, std::size_t& first, std::size_t& length) {
    // With three tracks, index 5 and span 4 become index 2 and span 1, and index -1 becomes 0. The
    // count must be at least 1, or the clamp would have its bounds reversed.
    first = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(count) - 1));
    length = static_cast<std::size_t>(std::clamp(span, 1, static_cast<int>(count - first)));
  };
  std::vector<Cell> cells;
  for (const auto& child : Children()) {
    Cell cell{.child = child.get()};
    place(GetColumn(*child), GetColumnSpan(*child), columns.size(), cell.column, cell.columnSpan);
    place(GetRow(*child), GetRowSpan(*child), rows.size(), cell.row, cell.rowSpan);
    cell.starColumn = Spans(columns, cell.column, cell.columnSpan, GridUnitType::Star);
    cell.autoColumn = Spans(columns, cell.column, cell.columnSpan, GridUnitType::Auto);
    cell.starRow = Spans(rows, cell.row, cell.rowSpan, GridUnitType::Star);
    cell.autoRow = Spans(rows, cell.row, cell.rowSpan, GridUnitType::Auto);
    cells.push_back(cell);
  }
  return cells;
}

Size Grid::MeasureOverride(Size availableSize) {
  Tracks columns = TracksOf(columns_, std::isinf(availableSize.Width));
  Tracks rows = TracksOf(rows_, std::isinf(availableSize.Height));
  double columnSpacing = ColumnSpacing(), rowSpacing = RowSpacing();
  auto cells = CellsOf(columns, rows);

  // A cell is measured with the room its tracks give; spanning an Auto track and no star track,
  // it may take what it wants. A first look at cells whose rows are not sized yet gives them any
  // height and leaves the rows as they are.
  enum class Rows { Sized, NotSizedYet };
  // Works on the shared tracks, so each cell sees the Auto sizes that earlier cells have reached.
  auto measure = [&](bool (*belongs)(const Cell&), Rows rowState) {
    const bool unboundedRows = rowState == Rows::NotSizedYet;
    for (const auto& cell : cells) {
      if (!belongs(cell)) continue;
      double width = cell.autoColumn && !cell.starColumn
                         ? kUnbounded
                         : SpanSize(columns, cell.column, cell.columnSpan, columnSpacing);
      double height = unboundedRows || (cell.autoRow && !cell.starRow)
                          ? kUnbounded
                          : SpanSize(rows, cell.row, cell.rowSpan, rowSpacing);
      cell.child->Measure({width, height});
      Size desired = cell.child->DesiredSize();
      Accommodate(columns, cell.column, cell.columnSpan, desired.Width, columnSpacing);
      if (!unboundedRows) Accommodate(rows, cell.row, cell.rowSpan, desired.Height, rowSpacing);
    }
  };
  auto plain = [](const Cell& cell) { return !cell.starColumn && !cell.starRow; };
  auto inStarRows = [](const Cell& cell) { return !cell.starColumn && cell.starRow; };
  auto inStarColumns = [](const Cell& cell) { return cell.starColumn && !cell.starRow; };
  auto inStars = [](const Cell& cell) { return cell.starColumn && cell.starRow; };

  // Cells that touch no star track come first: the Auto sizes they produce reduce what the stars
  // can share.
  measure(plain, Rows::Sized);
  // Cells in star rows size Auto columns before star columns share what is left; their height
  // is not known yet, so this first look gives them room.
  measure(inStarRows, Rows::NotSizedYet);
  // Widths are settled before the cells in star columns are measured, because the width of content
  // such as wrapped text can decide its height.
  ResolveStars(columns, availableSize.Width, columnSpacing);
  measure(inStarColumns, Rows::Sized);
  // Rows wait until here because the cells just measured can still grow Auto rows.
  ResolveStars(rows, availableSize.Height, rowSpacing);
  // Measures these cells again, now with the height their rows really give.
  measure(inStarRows, Rows::Sized);
  measure(inStars, Rows::Sized);

  measuredColumns_ = columns;
  measuredRows_ = rows;
  return {DesiredLength(columns, columnSpacing), DesiredLength(rows, rowSpacing)};
}

Size Grid::ArrangeOverride(Size finalSize) {
  // Works on copies, so a further arrange at another size starts again from the measured tracks.
  Tracks columns = measuredColumns_;
  Tracks rows = measuredRows_;
  double columnSpacing = ColumnSpacing(), rowSpacing = RowSpacing();
  ResolveStars(columns, finalSize.Width, columnSpacing);
  ResolveStars(rows, finalSize.Height, rowSpacing);
  std::vector<double> columnOffsets, rowOffsets;
  Place(columns, columnSpacing, columnOffsets);
  Place(rows, rowSpacing, rowOffsets);

  // Tracks were built in definition order, so the index pairs them. The single track of a grid
  // without definitions has nothing to report to.
  std::size_t index = 0;
  for (const auto& column : columns_) {
    column->actualOffset_ = columnOffsets[index];
    column->actualSize_ = columns[index].size;
    ++index;
  }
  index = 0;
  for (const auto& row : rows_) {
    row->actualOffset_ = rowOffsets[index];
    row->actualSize_ = rows[index].size;
    ++index;
  }

  // Measures from the first edge to the last, which takes in the spacing between: offsets 0 and
  // 110 with sizes 100 and 50 give 160.
  auto extent = [](const Tracks& tracks, const std::vector<double>& offsets, std::size_t first, std::size_t span) {
    std::size_t last = first + span - 1;
    return offsets[last] + tracks[last].size - offsets[first];
  };
  for (const auto& cell : CellsOf(columns, rows)) {
    cell.child->Arrange(Rect(columnOffsets[cell.column], rowOffsets[cell.row],
                             extent(columns, columnOffsets, cell.column, cell.columnSpan),
                             extent(rows, rowOffsets, cell.row, cell.rowSpan)));
  }
  return finalSize;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::GridUnitType) {
  type.Member("Auto", Platform::UI::GridUnitType::Auto);
  type.Member("Pixel", Platform::UI::GridUnitType::Pixel);
  type.Member("Star", Platform::UI::GridUnitType::Star);
}

PLATFORM_TYPE(Platform::UI::Grid) {
  using namespace Platform::UI;
  type.Base<Panel>();
  RegisterProperty(type, Grid::RowSpacingProperty(), &Grid::RowSpacing, &Grid::RowSpacing);
  RegisterProperty(type, Grid::ColumnSpacingProperty(), &Grid::ColumnSpacing, &Grid::ColumnSpacing);
  // The results are dropped; the calls are made only for the effect of obtaining each attached
  // property.
  Grid::RowProperty();
  Grid::ColumnProperty();
  Grid::RowSpanProperty();
  Grid::ColumnSpanProperty();
}
