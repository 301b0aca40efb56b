/*
 * Maps the collage part of a template document to records, one key table per record. Collage is
 * the root and holds an optional layout, a list of cells and an optional background. Cells refer
 * to the layout's paths by number, so the order of "paths" carries meaning.
 */
#include "network/records/TemplateCollage.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<CollageLayout>& CollageLayout::JsonMembers() {
  // Plain auto makes the table an object of its own, so it does not depend on the temporary that
  // starts the chain.
  static const auto members = Members<CollageLayout>(Policy::ExplicitKeys)
                                  .Field("width", &CollageLayout::Width)
                                  .Field("paths", &CollageLayout::Paths)
                                  .Field("svg_name", &CollageLayout::SvgName)
                                  .Field("height", &CollageLayout::Height);
  return members;
}

const Members<CollageImages>& CollageImages::JsonMembers() {
  using C = CollageImages;
  // The keys follow no single spelling rule: "layoutPath" is camel case, while "blendmode" and
  // "collageborder" have no underscore, so do not even them out. CellIndex is a float: 2.0 becomes
  // 2, the third entry of the layout's paths.
  static const auto members = Members<C>(Policy::ExplicitKeys)
                                  .Field("scale", &C::Scale)
                                  .Field("result_image", &C::ResultImage)
                                  .Field("opacity", &C::Opacity)
                                  .Field("blendmode", &C::BlendMode)
                                  .Field("horizontal_flipped", &C::HorizontalFlipped)
                                  .Field("vertical_flipped", &C::VerticalFlipped)
                                  .Field("rotation", &C::Rotation)
                                  .Field("position", &C::Position)
                                  .Field("resource", &C::Resource)
                                  .Field("cell_index", &C::CellIndex)
                                  .Field("layoutPath", &C::LayoutPath)
                                  .Field("radius", &C::Radius)
                                  .Field("collageborder", &C::Collageborder);
  return members;
}

const Members<Background>& Background::JsonMembers() {
  using B = Background;
  static const auto members = Members<B>(Policy::ExplicitKeys)
                                  .Field("background_ratio", &B::BackgroundRatio)
                                  .Field("border_size", &B::BorderSize)
                                  .Field("border_thickness", &B::BorderThickness)
                                  .Field("blur_amount", &B::BlurAmount)
                                  .Field("color", &B::Color)
                                  .Field("border_radius", &B::BorderRadius)
                                  .Field("result_image", &B::ResultImage)
                                  .Field("resource", &B::Resource)
                                  .Field("width", &B::Width)
                                  .Field("height", &B::Height);
  return members;
}

const Members<Collage>& Collage::JsonMembers() {
  // Inside Collage the bare names CollageLayout, CollageImages and Background mean its data
  // members, which hide the record types; the header writes Network:: to reach the types.
  static const auto members = Members<Collage>(Policy::ExplicitKeys)
                                  .Field("collage_layout", &Collage::CollageLayout)
                                  .Field("collage_images", &Collage::CollageImages)
                                  .Field("background", &Collage::Background);
  return members;
}

}  // namespace LumivaPro::Network
