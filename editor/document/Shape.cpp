/*
 * Ties four JSON keys of a shape entry to its members, in a table that is built on the first call
 * and handed to later callers by reference.
 */
#include "editor/document/Shape.h"

namespace LumivaPro::Editor {

const Platform::Json::Members<Shape>& Shape::JsonMembers() {
  static const auto members = Platform::Json::Members<Shape>(Platform::Json::Policy::DataMembers)
                                  .ReadIn(Platform::Json::ReadOrder::OrdinalKeys)
                                  .Field("gravity_center", &Shape::GravityCenter)
                                  .Field("path_str", &Shape::PathStr)
                                  .Field("placement", &Shape::Placement)
                                  .Field("scale", &Shape::Scale);
  return members;
}

}  // namespace LumivaPro::Editor
