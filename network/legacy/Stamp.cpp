/*
 * Chooses the picture address for a stamp and maps its JSON keys to fields. The two meet in Icon,
 * which uses the thumbnail address and the shape name that the mapping fills in. Both are
 * optional, and Icon copes with either being absent.
 */
#include "network/legacy/Stamp.h"

namespace LumivaPro::Network::Legacy {

std::string Stamp::Icon() const {
  if (ThumbUrl) return *ThumbUrl;
  // The catalogues name these pictures with doubled backslashes.
  return "ms-appx:///Assets\\\\Brushes\\\\" + ShapeResource.value_or("") + ".png";
}

const Platform::Json::Members<Stamp>& Stamp::JsonMembers() {
  using S = Stamp;
  // Built on the first call and shared by later ones. The keys mix hyphens, an underscore, camel
  // case and joined words, so each must be kept exactly as spelled and cannot be derived from the
  // field's name.
  static const auto members = Platform::Json::Members<S>(Platform::Json::Policy::DataMembers)
                                  .Field("vary-opacity", &S::VaryOpacity)
                                  .Field("vary-thickness", &S::VaryThickness)
                                  .Field("auto-orient", &S::AutoOrient)
                                  .Field("squish", &S::Squish)
                                  .Field("hue-jitter", &S::HueJitter)
                                  .Field("size-jitter", &S::SizeJitter)
                                  .Field("angle-jitter", &S::AngleJitter)
                                  .Field("angle", &S::Angle)
                                  .Field("scatter", &S::Scatter)
                                  .Field("spacing", &S::Spacing)
                                  .Field("alpha", &S::Alpha)
                                  .Field("thickness", &S::Thickness)
                                  .Field("size", &S::Size)
                                  .Field("minthickness", &S::MinThickness)
                                  .Field("maxthickness", &S::MaxThickness)
                                  .Field("resources", &S::Resources)
                                  .Field("tap-resource", &S::TapResource)
                                  .Field("thumbUrl", &S::ThumbUrl)
                                  .Field("blend-mode", &S::BlendMode)
                                  .Field("id", &S::Id)
                                  .Field("opacity", &S::Opacity)
                                  .Field("name", &S::Name)
                                  .Field("shape_resource", &S::ShapeResource)
                                  .Field("hue-distance", &S::HueDistance)
                                  .Field("hue-flow", &S::HueFlow);
  return members;
}

}  // namespace LumivaPro::Network::Legacy
