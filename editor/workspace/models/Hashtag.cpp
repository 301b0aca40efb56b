/*
 * Ties the two JSON keys of a hashtag to its fields and registers the class with the runtime's
 * type system, with Object as its base.
 */
#include "editor/workspace/models/Hashtag.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Models {

const Platform::Json::Members<Hashtag>& Hashtag::JsonMembers() {
  // Built on the first call and shared by later ones.
  static const auto members = Platform::Json::Members<Hashtag>(Platform::Json::Policy::DataMembers)
                                  .Field("title", &Hashtag::title)
                                  .Field("fill_color", &Hashtag::fill_color);
  return members;
}

}  // namespace LumivaPro::Models

PLATFORM_TYPE(LumivaPro::Models::Hashtag) { type.Base<Platform::Runtime::Object>(); }
