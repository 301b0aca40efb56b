#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/accounts/SimpleUser.h"

namespace LumivaPro::Network {

// The full record of the signed-in user, as the sign-in and sign-up replies carry it.
class User : public SimpleUser {
 public:
  // The cover shown when the user has none.
  static constexpr const char* DefaultCoverPath = "ms-appx:///Assets/transparency_patten.png";

  // The API key; never written to the stored user file.
  Text key;
  Text email;
  std::vector<std::string> interests;
  std::int32_t following_count = 0;
  // The stored address, or the packaged transparency pattern when it is none or empty.
  std::string Cover() const;
  void Cover(Text value) { SetProperty(cover_, std::move(value), "Cover"); }
  std::int32_t likes_count() const { return likesCount_; }
  void likes_count(std::int32_t value) { SetProperty(likesCount_, value, "likes_count"); }
  std::int32_t locations_count = 0;
  std::int32_t tags_count = 0;
  const std::vector<std::string>& Tags() const { return tags_; }
  void Tags(std::vector<std::string> value) { SetProperty(tags_, std::move(value), "Tags"); }
  bool mature = false;
  bool registered = false;
  std::int32_t streams_count = 0;
  // streams_count, never negative; setting it sets streams_count.
  std::int32_t Streams_count() const { return streams_count < 0 ? 0 : streams_count; }
  void Streams_count(std::int32_t value) { streams_count = value; }
  bool username_changed() const { return usernameChanged_; }
  void username_changed(bool value) { SetProperty(usernameChanged_, value, "CanChangeUsername"); }
  bool CanChangeUsername() const { return !usernameChanged_; }
  void CanChangeUsername(bool value) { username_changed(!value); }
  const Text& status_message() const { return statusMessage_; }
  void status_message(Text value) { SetProperty(statusMessage_, std::move(value), "status_message"); }
  // "facebook", "google" or "microsoft" for a provider's sign-in.
  Text provider;
  std::int32_t remix_score = 0;

  // The signed-in user has this record's id or user name.
  bool IsSelfUser() const;
  Visibility NoPhotoStateVisibility() const { return VisibleIf(Photos_count() == 0 && Stickers_public_count() == 0); }
  Visibility NoFollowersStateVisibility() const { return VisibleIf(followers_count == 0); }
  Visibility NoFollowingStateVisibility() const { return VisibleIf(following_count == 0); }
  Visibility NoStreamsStateVisibility() const { return VisibleIf(streams_count <= 0); }
  Visibility InvNoStreamsStateVisibility() const { return VisibleIf(streams_count > 0 && IsSelfUser()); }

  // Users are equal when their API keys are.
  bool Equals(const SimpleUser& other) const override;

  // Empty or only white space.
  static bool IsBlank(const Text& text);

  static const Platform::Json::Members<User>& JsonMembers();

 private:
  const Text& StoredCover() const { return cover_; }

  Text cover_;
  std::int32_t likesCount_ = 0;
  std::vector<std::string> tags_;
  bool usernameChanged_ = false;
  Text statusMessage_;
};

}  // namespace LumivaPro::Network
