/*
 * Implements the parts of the short user record that go beyond plain storage: the photo address,
 * the follower text and the comparison with the signed-in user. A photo address gets its size
 * query on the way in, and the backend's placeholder is swapped for the packaged avatar only on
 * the way out, so the stored value stays as received apart from that query.
 */
#include "network/accounts/SimpleUser.h"

#include "network/accounts/IAccountState.h"
#include "network/accounts/User.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "strings/AppResources.h"

namespace LumivaPro::Network {

namespace {
constexpr const char* SizeSuffix = "?c120x120";

// The address as it is stored: with the avatar size query unless it names a size already.
std::string WithSizeQuery(std::string address) {
  // "a.png" becomes "a.png?c120x120", while "a.png?sz=50" stays as it is. Having the suffix itself
  // in the list keeps a saved address from growing a second one when it is read back.
  for (const char* sized : {"?c120x120", "?sz=", "?type="}) {
    if (address.find(sized) != std::string::npos) return address;
  }
  return address + SizeSuffix;
}
}  // namespace

void SimpleUser::username(Text value) {
  // usernameShowXAml is computed from the user name, so its bindings have to be told separately.
  if (SetProperty(username_, std::move(value), "username")) NotifyPropertyChanged("usernameShowXAml");
}

SimpleUser::Text SimpleUser::photo() const {
  if (!photo_) return DefaultAvatarPath;
  auto placeholder = Platform::Storage::AppConfig::Current()->GetString(Platform::Storage::ConfigKeys::BackendPlaceholderAvatarUrl);
  // The setter may have added the size query to the placeholder, so both forms are compared. An
  // empty setting switches the comparison off.
  if (!placeholder.empty() && (*photo_ == placeholder || *photo_ == WithSizeQuery(placeholder))) return DefaultAvatarPath;
  return photo_;
}

void SimpleUser::photo(Text value) {
  if (!value) return;
  SetProperty(photo_, Text(WithSizeQuery(std::move(*value))), "photo");
}

void SimpleUser::IsRequest(bool value) { SetProperty(isRequest_, std::optional<bool>(value), "IsRequest"); }

std::string SimpleUser::followersCount() const {
  // The English word stays when there is no table or the table lacks the key.
  std::string word = "Followers";
  if (const auto* table = LocalizeRes::Resources::AppResources::CurrentTable()) {
    if (auto text = table->Find("social_followers")) word = std::string(*text);
  }
  return std::to_string(followers_count) + " " + word;
}

const std::optional<Platform::Net::Uri>& SimpleUser::PhotoUrl() const {
  // The outer optional says whether the address was tried, the inner one whether it was valid, so
  // a failed attempt is remembered too.
  if (!photoUrl_) photoUrl_.emplace(Platform::Net::Uri::TryCreate(photo().value_or("")));
  return *photoUrl_;
}

bool SimpleUser::IsSelf() const {
  auto self = IAccountState::RegisteredUser();
  // With nobody registered this is false, even for a record without an id.
  return self && self->id() == id_;
}

const Platform::Json::Members<SimpleUser>& SimpleUser::JsonMembers() {
  using S = SimpleUser;
  // Reading goes through the setters, so a photo from JSON gets its size query like any other.
  static const auto members = Platform::Json::Members<S>(Platform::Json::Policy::MemberName)
                                  .Base<Response>()
                                  .Property("id", &S::id, &S::id)
                                  .Property("username", &S::username, &S::username)
                                  .Property("name", &S::name, &S::name)
                                  .Property("is_verified", &S::is_verified, &S::is_verified)
                                  .Property("photo", &S::StoredPhoto, &S::photo)
                                  .Property("Photos_count", &S::Photos_count, &S::Photos_count)
                                  .Property("Stickers_public_count", &S::Stickers_public_count, &S::Stickers_public_count)
                                  .Field("followers_count", &S::followers_count)
                                  .Property("is_blocked", &S::is_blocked, &S::is_blocked)
                                  .Property("IsRequest", &S::IsRequest, &S::IsRequest);
  return members;
}

}  // namespace LumivaPro::Network
