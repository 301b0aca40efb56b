/*
 * Maps the JSON keys of a collage layout to its members through a single table. Keys differ from
 * member names in case and underscores, except "size", which fills ItemSize.
 */
#include "editor/document/CollageDetail.h"

#include "platform/json/Json.h"

namespace LumivaPro::Editor {

const Platform::Json::Members<CollageDetail>& CollageDetail::JsonMembers() {
  using C = CollageDetail;
  // The static table is initialised once, even when threads race for the first call, and the
  // returned reference stays valid until static objects are destroyed at exit.
  static const auto members = Platform::Json::Members<C>(Platform::Json::Policy::DataMembers)
                                  .ReadIn(Platform::Json::ReadOrder::OrdinalKeys)
                                  .Field("cell_count", &C::CellCount)
                                  .Field("controls", &C::Controls)
                                  .Field("frame", &C::Frame)
                                  .Field("height", &C::Height)
                                  .Field("layout_name", &C::LayoutName)
                                  .Field("paths", &C::Paths)
                                  .Field("ratio", &C::Ratio)
                                  .Field("shape_border_width", &C::ShapeBorderWidth)
                                  .Field("shapes", &C::Shapes)
                                  .Field("size", &C::ItemSize)
                                  .Field("visibility", &C::Visibility)
                                  .Field("width", &C::Width);
  return members;
}

}  // namespace LumivaPro::Editor
