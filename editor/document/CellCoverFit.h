#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/core/Point.h"

namespace LumivaPro::Editor {

// The box of a cell outline, in unit coordinates of the board.
struct CellBox {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

  double Width() const { return MaxX - MinX; }
  double Height() const { return MaxY - MinY; }
  // None for no points.
  static std::optional<CellBox> Of(const std::vector<Platform::UI::Point>& points);
};

// A photo's translation in the cell brushes' records, in photo pixels.
struct CellTranslation {
  double X = 0, Y = 0;
};

// How the collage cell and the photo window cover their box with a photo of pw × ph pixels on a
// board of sw × sh engine pixels: the side that decides, and the whole percent by which the
// covering scale differs from the photo's base scale (pixels per board pixel).
class CellCoverFit {
 public:
  // None when the fit has no meaning: a box without a finite area, a photo or board of no size,
  // or a percent beyond an integer. Such a cell keeps zoom 0 and the photo centred (Centred).
  static std::optional<CellCoverFit> Of(double pw, double ph, double sw, double sh, const CellBox& box);

  bool HeightDecides() const { return heightDecides_; }
  std::int32_t Percent() const { return percent_; }
  // From the record's scales the zoom left: the photo centred across the deciding side's box
  // and on the box's top or left edge along the other, as the cells place it.
  CellTranslation TranslationFor(double scaleX, double scaleY) const;

  // The photo's centre on the box's centre, or on the layer's when the box has none.
  static CellTranslation Centred(double pw, double ph, const std::optional<CellBox>& box);

 private:
  double pw_ = 0, ph_ = 0, sw_ = 0, sh_ = 0;
  CellBox box_;
  bool heightDecides_ = false;
  std::int32_t percent_ = 0;
};

}  // namespace LumivaPro::Editor
