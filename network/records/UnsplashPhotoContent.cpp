/*
 * Describes a stock photo and its author twice: as key tables for JSON and as properties
 * registered by name with the runtime. The two lists are kept by hand and use different names,
 * such as "preview_url" and "PreviewUrl", so a new field needs an entry in each list where it
 * should appear.
 */
#include "network/records/UnsplashPhotoContent.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<UnsplashUser>& UnsplashUser::JsonMembers() {
  static const auto members = Members<UnsplashUser>(Policy::MemberName)
                                  .Field("name", &UnsplashUser::Name)
                                  .Field("web_url", &UnsplashUser::WebUrl);
  return members;
}

const Members<UnsplashPhotoContent>& UnsplashPhotoContent::JsonMembers() {
  using U = UnsplashPhotoContent;
  // The address is a private field, so it goes through the getter and the setter, both called
  // PhotoUrl; the parameter types of Property pick the overload for each place.
  static const auto members = Members<U>(Policy::MemberName)
                                  .Base<Response>()
                                  .Property("original_url", &U::PhotoUrl, &U::PhotoUrl)
                                  .Field("preview_url", &U::PreviewUrl)
                                  .Field("user", &U::User);
  return members;
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::UnsplashUser) {
  using U = LumivaPro::Network::UnsplashUser;
  type.Base<Platform::Runtime::Object>();
  // The cast is unchecked, so the object passed must really be an UnsplashUser. The result is a
  // copy, unset when there is no name.
  type.ComputedProperty<std::optional<std::string>>("Name", [](const Platform::Runtime::Object& o) {
    return static_cast<const U&>(o).Name;
  });
  type.ComputedProperty<std::optional<std::string>>("WebUrl", [](const Platform::Runtime::Object& o) {
    return static_cast<const U&>(o).WebUrl;
  });
}
PLATFORM_TYPE(LumivaPro::Network::UnsplashPhotoContent) {
  using U = LumivaPro::Network::UnsplashPhotoContent;
  type.Base<LumivaPro::Network::PhotosContentBase>();
  type.ComputedProperty<std::optional<std::string>>("PreviewUrl", [](const Platform::Runtime::Object& o) {
    return static_cast<const U&>(o).PreviewUrl;
  });
  // Copying the shared pointer gives the caller a share in the author's ownership; the pointer can
  // be null.
  type.ComputedProperty<std::shared_ptr<LumivaPro::Network::UnsplashUser>>("User", [](const Platform::Runtime::Object& o) {
    return static_cast<const U&>(o).User;
  });
}
