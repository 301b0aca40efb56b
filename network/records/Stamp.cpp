/*
 * Maps a brush stamp to JSON and keeps its thumbnail, icon and category in step. Two keys run
 * setters instead of filling fields: the thumbnail also writes the icon and the category, and the
 * category name is translated to and from the enumeration. The order in which these are set
 * therefore affects the result.
 */
#include "network/records/Stamp.h"

namespace LumivaPro::Network {

void Stamp::ThumbUrl(Text value) {
  // Copied first because the next line moves the value away. An absent thumbnail clears the icon
  // too and still selects Artistic.
  thumbUrl_ = value;
  Icon = std::move(value);
  BrushCategory = Network::BrushCategory::Artistic;
}

Stamp::Text Stamp::CategoryName() const { return std::string(BrushCategoryName(BrushCategory)); }

void Stamp::CategoryName(Text value) {
  if (!value) return;
  // An unknown name leaves the category as it was, be it the initial Drawing or the Artistic set
  // by a thumbnail.
  if (auto category = ParseBrushCategory(*value)) BrushCategory = *category;
}

const Platform::Json::Members<Stamp>& Stamp::JsonMembers() {
  using S = Stamp;
  // Keys mix several spellings, such as "minthickness", "Thickness" and "thumbUrl", so copy them
  // exactly. Icon and CategoryName can also be changed by the thumbnail's setter: whichever write
  // comes last wins.
  static const auto members = Platform::Json::Members<S>(Platform::Json::Policy::DataMembers)
                                  .Field("vary_opacity", &S::VaryOpacity)
                                  .Field("vary_thickness", &S::VaryThickness)
                                  .Field("auto_orient", &S::AutoOrient)
                                  .Field("squish", &S::Squish)
                                  .Field("hue_jitter", &S::HueJitter)
                                  .Field("size_jitter", &S::SizeJitter)
                                  .Field("angle_jitter", &S::AngleJitter)
                                  .Field("angle", &S::Angle)
                                  .Field("scatter", &S::Scatter)
                                  .Field("spacing", &S::Spacing)
                                  .Field("alpha", &S::Alpha)
                                  .Field("Thickness", &S::Thickness)
                                  .Field("size", &S::Size)
                                  .Field("minthickness", &S::MinThickness)
                                  .Field("maxthickness", &S::MaxThickness)
                                  .Field("resources", &S::Resources)
                                  .Field("tap_resource", &S::TapResource)
                                  .Property("thumbUrl", &S::ThumbUrl, &S::ThumbUrl)
                                  .Field("blend_mode", &S::BlendMode)
                                  .Field("id", &S::Id)
                                  .Field("opacity", &S::Opacity)
                                  .Field("name", &S::Name)
                                  .Field("shape_resource", &S::ShapeResource)
                                  .Field("hue_distance", &S::HueDistance)
                                  .Field("hue_flow", &S::HueFlow)
                                  .Field("Icon", &S::Icon)
                                  .Property("CategoryName", &S::CategoryName, &S::CategoryName);
  return members;
}

}  // namespace LumivaPro::Network
