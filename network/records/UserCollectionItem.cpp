/*
 * Gives a user's collection its JSON keys, its banner photo and the properties a list binds to.
 * BannerPhoto keeps no state of its own but reads preview_all, so it yields null until that list
 * has been filled.
 */
#include "network/records/UserCollectionItem.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

std::shared_ptr<Photo> UserCollectionItem::BannerPhoto() const {
  // The null test has to come before Empty, which is called through the pointer. With three
  // previews, the photo at index 0 is returned.
  if (!preview_all || preview_all->Empty()) return nullptr;
  return (*preview_all)[0];
}

const Platform::Json::Members<UserCollectionItem>& UserCollectionItem::JsonMembers() {
  using U = UserCollectionItem;
  static const auto members = Platform::Json::Members<U>(Platform::Json::Policy::MemberName)
                                  .Field("id", &U::id)
                                  .Field("title", &U::title)
                                  .Field("locked", &U::locked)
                                  .Field("is_public", &U::is_public)
                                  .Field("user_id", &U::user_id)
                                  .Field("created", &U::created)
                                  .Field("type", &U::type)
                                  .Field("preview_all", &U::preview_all)
                                  .Field("items_count", &U::items_count);
  return members;
}

}  // namespace LumivaPro::Network

// The chooser's collection list binds these by name.
PLATFORM_TYPE(LumivaPro::Network::UserCollectionItem) {
  using U = LumivaPro::Network::UserCollectionItem;
  // An unset title reaches the binding as an empty string. This property name is lower case,
  // unlike the two below, and bindings must spell it the same way.
  type.ComputedProperty<std::string>(
      "title", [](const Platform::Runtime::Object& target) { return static_cast<const U&>(target).title.value_or(""); });
  type.Property("ItemsCount", &U::ItemsCount);
  type.Property("BannerPhoto", &U::BannerPhoto);
}
