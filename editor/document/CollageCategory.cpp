/*
 * Maps the JSON keys of a collage category to its members through one table, built on the first
 * call and shared by later ones; "items" fills Details.
 */
#include "editor/document/CollageCategory.h"

namespace LumivaPro::Editor {

const Platform::Json::Members<CollageCategory>& CollageCategory::JsonMembers() {
  using C = CollageCategory;
  static const auto members = Platform::Json::Members<C>(Platform::Json::Policy::DataMembers)
                                  .ReadIn(Platform::Json::ReadOrder::OrdinalKeys)
                                  .Field("category", &C::Category)
                                  .Field("items", &C::Details)
                                  .Field("name", &C::name);
  return members;
}

}  // namespace LumivaPro::Editor
