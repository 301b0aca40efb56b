/*
 * Works out how large a photo must be to cover a cell's box and where it must then lie. Of picks
 * the deciding side and the zoom percent; once the caller has applied that zoom, TranslationFor
 * turns the resulting scales into an offset. Centred serves cells that have no fit.
 */
#include "editor/document/CellCoverFit.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

std::optional<CellBox> CellBox::Of(const std::vector<Platform::UI::Point>& points) {
  if (points.empty()) return std::nullopt;
  CellBox box{points.front().X, points.front().Y, points.front().X, points.front().Y};
  for (const auto& p : points) {
    box.MinX = std::min(box.MinX, p.X);
    box.MaxX = std::max(box.MaxX, p.X);
    box.MinY = std::min(box.MinY, p.Y);
    box.MaxY = std::max(box.MaxY, p.Y);
  }
  return box;
}

std::optional<CellCoverFit> CellCoverFit::Of(double pw, double ph, double sw, double sh, const CellBox& box) {
  const double bw = box.Width();
  const double bh = box.Height();
  // A NaN fails these comparisons and the finite product turns away infinite sizes, so the
  // divisions below get positive numbers.
  const bool sized = pw > 0 && ph > 0 && sw > 0 && sh > 0 && std::isfinite(pw * ph * sw * sh);
  if (!sized || !std::isfinite(bw) || !std::isfinite(bh) || !(bw > 0) || !(bh > 0)) return std::nullopt;
  CellCoverFit fit;
  fit.pw_ = pw;
  fit.ph_ = ph;
  fit.sw_ = sw;
  fit.sh_ = sh;
  fit.box_ = box;
  // The photo is relatively wider than the box: its height decides.
  fit.heightDecides_ = pw * bh * sh > ph * bw * sw;
  // A photo 200 high on a board 100 high has base scale 2; a box of height 0.5 then gives 0.5 / 2
  // - 1, or -75 percent.
  const double percent = ((fit.heightDecides_ ? bh / (ph / sh) : bw / (pw / sw)) - 1) * 100;
  try {
    fit.percent_ = Platform::Runtime::CheckedTruncate<std::int32_t>(percent, Platform::Runtime::TruncatedArgument{"zoom"});
  } catch (const Platform::Runtime::ArgumentException&) {
    return std::nullopt;
  }
  return fit;
}

CellTranslation CellCoverFit::TranslationFor(double scaleX, double scaleY) const {
  // Scaling about the centre moves the photo's edges inward by half the lost size; subtracting
  // that puts its left and top edges on the box's.
  CellTranslation t{pw_ * box_.MinX - (pw_ - scaleX * pw_) * 0.5, ph_ * box_.MinY - (ph_ - scaleY * ph_) * 0.5};
  if (heightDecides_) {
    t.X -= (scaleX * pw_ - sw_ * box_.Width() * (pw_ / sw_)) * 0.5;
  } else {
    t.Y -= (scaleY * ph_ - sh_ * box_.Height() * (ph_ / sh_)) * 0.5;
  }
  return t;
}

CellTranslation CellCoverFit::Centred(double pw, double ph, const std::optional<CellBox>& box) {
  if (!box) return {};
  const CellTranslation t{pw * (box->MinX + box->Width() * 0.5) - pw * 0.5, ph * (box->MinY + box->Height() * 0.5) - ph * 0.5};
  if (!std::isfinite(t.X) || !std::isfinite(t.Y)) return {};
  return t;
}

}  // namespace LumivaPro::Editor
