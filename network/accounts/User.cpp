/*
 * Supplies the parts of the user record that need more than a field read: the fallback cover, the
 * comparisons with other users, the blank test and the JSON table.
 */
#include "network/accounts/User.h"

#include "network/accounts/IAccountState.h"

namespace LumivaPro::Network {

std::string User::Cover() const {
  if (!cover_ || cover_->empty()) return DefaultCoverPath;
  return *cover_;
}

bool User::IsSelfUser() const {
  // Asked for on each call, not kept, so the answer goes with whoever is registered now; with
  // nobody registered it is false.
  auto self = IAccountState::RegisteredUser();
  return self && (self->id() == id() || self->username() == username());
}

bool User::Equals(const SimpleUser& other) const {
  // The cast gives null for a SimpleUser that is not a User, so such a record is never equal, even
  // with the same id.
  const auto* user = dynamic_cast<const User*>(&other);
  return user && user->key == key;
}

bool User::IsBlank(const Text& text) {
  // A missing text counts as blank. " \t" has no other character and is blank; " a" has one at
  // index 1 and is not.
  return !text || text->find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

const Platform::Json::Members<User>& User::JsonMembers() {
  using U = User;
  // Cover is read through StoredCover, not Cover(), so the packaged default path is not written
  // out as if it were the user's own address. The Property entries go through accessors, whose
  // setters call SetProperty; the Field entries reach the member directly.
  static const auto members = Platform::Json::Members<U>(Platform::Json::Policy::MemberName)
                                  .Base<SimpleUser>()
                                  .Field("key", &U::key)
                                  .Field("email", &U::email)
                                  .Field("interests", &U::interests)
                                  .Field("following_count", &U::following_count)
                                  .Property("Cover", &U::StoredCover, &U::Cover)
                                  .Property("likes_count", &U::likes_count, &U::likes_count)
                                  .Field("locations_count", &U::locations_count)
                                  .Field("tags_count", &U::tags_count)
                                  .Property("Tags", &U::Tags, &U::Tags)
                                  .Field("mature", &U::mature)
                                  .Field("registered", &U::registered)
                                  .Field("streams_count", &U::streams_count)
                                  .Property("username_changed", &U::username_changed, &U::username_changed)
                                  .Property("status_message", &U::status_message, &U::status_message)
                                  .Field("provider", &U::provider)
                                  .Field("remix_score", &U::remix_score);
  return members;
}

}  // namespace LumivaPro::Network
