/*
 * Implements the title setter, which also announces the caption built from the title, and the JSON
 * table of a collection.
 */
#include "network/records/CubbetItem.h"

namespace LumivaPro::Network {

// UItitle has no setter of its own, so a view bound to it learns of a new title through this
// second notification. It is sent only when SetProperty returns true.
void CubbetItem::title(Text value) {
  if (SetProperty(title_, std::move(value), "title")) NotifyPropertyChanged("UItitle");
}

const Platform::Json::Members<CubbetItem>& CubbetItem::JsonMembers() {
  using C = CubbetItem;
  // Uses getter and setter pairs rather than member pointers because the fields are private.
  static const auto members = Platform::Json::Members<C>(Platform::Json::Policy::MemberName)
                                  .Base<Response>()
                                  .Property("id", &C::id, &C::id)
                                  .Property("total", &C::total, &C::total)
                                  .Property("title", &C::title, &C::title)
                                  .Property("IsReadOnly", &C::IsReadOnly, &C::IsReadOnly)
                                  .Property("IsPublic", &C::IsPublic, &C::IsPublic)
                                  .Property("type", &C::type, &C::type)
                                  .Property("desc", &C::desc, &C::desc)
                                  .Property("photos_count", &C::photos_count, &C::photos_count)
                                  .Property("user", &C::user, &C::user)
                                  .Property("photos", &C::photos, &C::photos);
  return members;
}

}  // namespace LumivaPro::Network
