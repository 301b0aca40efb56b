#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "network/replies/Response.h"
#include "platform/net/Uri.h"
#include "platform/ui/core/Visibility.h"

namespace LumivaPro::Network {

// The short form of a user that lists and other records carry.
class SimpleUser : public Response {
 public:
  using Visibility = Platform::UI::Visibility;

  // The avatar shown when the user has none of their own.
  static constexpr const char* DefaultAvatarPath = "/Assets/def_avatar.png";

  const Text& id() const { return id_; }
  void id(Text value) { SetProperty(id_, std::move(value), "id"); }
  const Text& username() const { return username_; }
  void username(Text value);
  const Text& name() const { return name_; }
  void name(Text value) { SetProperty(name_, std::move(value), "name"); }
  const std::optional<bool>& is_verified() const { return isVerified_; }
  void is_verified(std::optional<bool> value) { SetProperty(isVerified_, value, "is_verified"); }
  // The stored address, or the packaged default avatar when none is stored or the stored one is
  // the service's generic placeholder.
  Text photo() const;
  // None keeps the stored address; an address without a size query gets "?c120x120".
  void photo(Text value);
  std::int32_t Photos_count() const { return photosCount_; }
  void Photos_count(std::int32_t value) { SetProperty(photosCount_, value, "Photos_count"); }
  std::int32_t Stickers_public_count() const { return stickersPublicCount_; }
  void Stickers_public_count(std::int32_t value) {
    SetProperty(stickersPublicCount_, value, "Stickers_public_count");
  }
  std::int32_t followers_count = 0;
  bool is_blocked() const { return isBlocked_; }
  void is_blocked(bool value) { SetProperty(isBlocked_, value, "is_blocked"); }
  // True until a value is set.
  bool IsRequest() const { return isRequest_.value_or(true); }
  void IsRequest(bool value);

  Text Id() const override { return id_; }
  void Id(Text value) override { id(std::move(value)); }
  // The user name with a leading "@".
  std::string usernameShowXAml() const { return "@" + username_.value_or(""); }
  std::int32_t UserPostsCount() const { return photosCount_ + stickersPublicCount_; }
  // "12 Followers", in the current language when it has the word.
  std::string followersCount() const;
  // `photo` as an address, made at the first read and kept from then on; none when it is not one.
  const std::optional<Platform::Net::Uri>& PhotoUrl() const;
  // The signed-in user is this one.
  bool IsSelf() const;
  Visibility InvIsSelfVisibility() const { return IsSelf() ? Visibility::Collapsed : Visibility::Visible; }
  Visibility IsVerifiedVisibility() const { return VisibleIf(isVerified_ == true); }
  Visibility StickersVisibility() const { return VisibleIf(stickersPublicCount_ > 0); }
  Visibility StickersSeeAllVisibility() const { return VisibleIf(stickersPublicCount_ > 3); }
  Visibility PhotosTitleVisibility() const { return VisibleIf(photosCount_ > 0 && stickersPublicCount_ > 0); }

  // Records are equal when their Id texts are.
  virtual bool Equals(const SimpleUser& other) const { return Id() == other.Id(); }
  friend bool operator==(const SimpleUser& a, const SimpleUser& b) { return a.Equals(b); }

  static const Platform::Json::Members<SimpleUser>& JsonMembers();

 protected:
  static Visibility VisibleIf(bool condition) { return condition ? Visibility::Visible : Visibility::Collapsed; }

 private:
  // Written in place of the shown address, so that a stored record reads back as it was.
  const Text& StoredPhoto() const { return photo_; }

  Text id_;
  Text username_;
  Text name_;
  std::optional<bool> isVerified_;
  Text photo_;
  std::int32_t photosCount_ = 0;
  std::int32_t stickersPublicCount_ = 0;
  bool isBlocked_ = false;
  std::optional<bool> isRequest_;
  mutable std::optional<std::optional<Platform::Net::Uri>> photoUrl_;
};

}  // namespace LumivaPro::Network
