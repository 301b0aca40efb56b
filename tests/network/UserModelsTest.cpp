/*
 * Checks what user and collection records derive from a JSON reply or a setter call: avatar
 * address, count labels, visibility values, equality and change notifications. Records come from a
 * fixture file or are built empty, and the same getters are then read back. The self checks
 * compare a record with the user that a SignedIn object puts in place. The avatar checks depend on
 * the configured placeholder address, which the fixture class supplies for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/accounts/User.h"
#include "network/records/UserCollectionItem.h"
#include "network/accounts/UserStates.h"
#include "platform/storage/AppConfig.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::ReadFixture;
using Lumiva::Testing::SignedIn;
using Platform::UI::Visibility;

namespace {

class UserModelsTest : public ::testing::Test {
 protected:
  Lumiva::Testing::AppFolders folders;
  // An avatar equal to this address is treated as no avatar, so photo() returns the default path
  // for it.
  Lumiva::Testing::LocalConfig config{folders.Local(),
                                      R"({"Backend": {"PlaceholderAvatarUrl": "https://cdn.test/avatars/none.png"}})"};
};

// The names a model notifies, in order.
struct Notifications {
  // The handler captures this and is not removed again, so the object must not be copied or moved
  // while in use, and the model must not notify after it is gone. The tests create it after the
  // model and change nothing once it goes out of scope.
  explicit Notifications(Lumiva::BindableBase& model) {
    model.PropertyChanged().add([this](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
      names.push_back(args.PropertyName());
    });
  }
  std::vector<std::string> names;
};

}  // namespace

TEST_F(UserModelsTest, AFullReplyReadsEveryMemberAndItsDisplayValues) {
  auto user = ReadFixture<User>("users.json", "full");
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->IsSucsses());
  EXPECT_EQ(user->Id(), "u1");
  EXPECT_EQ(user->usernameShowXAml(), "@anna");
  // The size query is added by the record, as the avatar table below shows for a plain address.
  EXPECT_EQ(user->photo(), "https://cdn.test/avatars/u1.jpg?c120x120");
  EXPECT_EQ(user->Photos_count(), 2);
  EXPECT_EQ(user->Stickers_public_count(), 4);
  EXPECT_EQ(user->UserPostsCount(), 6);
  EXPECT_EQ(user->followersCount(), "12 Followers");
  EXPECT_EQ(user->key, "K-123");
  EXPECT_EQ(user->interests, (std::vector<std::string>{"art", "travel"}));
  EXPECT_EQ(user->Tags(), (std::vector<std::string>{"sun"}));
  EXPECT_EQ(user->likes_count(), 7);
  EXPECT_EQ(user->provider, "google");
  EXPECT_EQ(user->Cover(), User::DefaultCoverPath);
  EXPECT_FALSE(user->CanChangeUsername());
  EXPECT_EQ(user->IsVerifiedVisibility(), Visibility::Visible);
  EXPECT_EQ(user->StickersVisibility(), Visibility::Visible);
  EXPECT_EQ(user->StickersSeeAllVisibility(), Visibility::Visible);
  EXPECT_EQ(user->PhotosTitleVisibility(), Visibility::Visible);
  // The empty-state values follow the counts: 2 photos, 12 followers and 3 streams collapse their
  // notices, while the following notice is shown.
  EXPECT_EQ(user->NoPhotoStateVisibility(), Visibility::Collapsed);
  EXPECT_EQ(user->NoFollowersStateVisibility(), Visibility::Collapsed);
  EXPECT_EQ(user->NoFollowingStateVisibility(), Visibility::Visible);
  EXPECT_EQ(user->Streams_count(), 3);
  EXPECT_EQ(user->NoStreamsStateVisibility(), Visibility::Collapsed);
  EXPECT_TRUE(user->IsRequest());
}

TEST_F(UserModelsTest, ABareReplyFallsBackToTheDefaults) {
  auto user = ReadFixture<User>("users.json", "bare");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->photo(), SimpleUser::DefaultAvatarPath);
  ASSERT_TRUE(user->PhotoUrl().has_value());
  // The default avatar is a path inside the app, so the Uri must accept a relative address.
  EXPECT_FALSE(user->PhotoUrl()->IsAbsoluteUri());
  EXPECT_EQ(user->PhotoUrl()->ToString(), "/Assets/def_avatar.png");
  // Kept from the first read on.
  user->photo("https://cdn.test/later.jpg");
  EXPECT_EQ(user->PhotoUrl()->ToString(), "/Assets/def_avatar.png");

  // The field keeps the number as received, and the getter raises negatives to zero. With -3 the
  // getter gives 0, so the notice for no streams is shown.
  EXPECT_EQ(user->streams_count, -3);
  EXPECT_EQ(user->Streams_count(), 0);
  EXPECT_EQ(user->NoStreamsStateVisibility(), Visibility::Visible);
  EXPECT_EQ(user->StickersSeeAllVisibility(), Visibility::Collapsed);
  EXPECT_EQ(user->StickersVisibility(), Visibility::Visible);
  EXPECT_EQ(user->PhotosTitleVisibility(), Visibility::Collapsed);
  EXPECT_EQ(user->IsVerifiedVisibility(), Visibility::Collapsed);
  EXPECT_EQ(user->NoFollowersStateVisibility(), Visibility::Visible);
  EXPECT_TRUE(user->CanChangeUsername());
  EXPECT_EQ(user->key, std::nullopt);
}

TEST_F(UserModelsTest, AvatarAddressesGetTheSizeQueryUnlessTheyNameASize) {
  struct Case {
    std::optional<std::string> given;
    std::string shown;
  };
  // Only a plain address gets "?c120x120". One that already has a size in its query is kept as it
  // is, which also avoids adding the suffix twice. The configured placeholder and a missing
  // address both lead to the default path.
  for (const auto& c : std::vector<Case>{
           {"https://cdn.test/a.jpg", "https://cdn.test/a.jpg?c120x120"},
           {"https://cdn.test/a.jpg?c120x120", "https://cdn.test/a.jpg?c120x120"},
           {"https://graph.test/me/picture?type=large", "https://graph.test/me/picture?type=large"},
           {"https://images.test/p.jpg?sz=50", "https://images.test/p.jpg?sz=50"},
           {"https://cdn.test/avatars/none.png", SimpleUser::DefaultAvatarPath},
           {std::nullopt, SimpleUser::DefaultAvatarPath},
       }) {
    auto user = std::make_shared<SimpleUser>();
    user->photo(c.given);
    EXPECT_EQ(user->photo(), c.shown) << c.given.value_or("none");
  }

  auto user = std::make_shared<SimpleUser>();
  Notifications seen(*user);
  // Three calls, one notification: the second repeats the value, and nullopt is ignored once an
  // address is set, so the first address stays.
  user->photo("https://cdn.test/a.jpg");
  user->photo("https://cdn.test/a.jpg");
  user->photo(std::nullopt);
  EXPECT_EQ(seen.names, std::vector<std::string>{"photo"});
  EXPECT_EQ(user->photo(), "https://cdn.test/a.jpg?c120x120");
}

TEST_F(UserModelsTest, AStoredUserReadsBackAsItWasWritten) {
  for (const char* name : {"full", "bare", "sizedPhotos"}) {
    auto user = ReadFixture<User>("users.json", name);
    // The key is left out of the written text. The search for "K-123" proves it for the "full"
    // entry, which carries that key.
    auto text = Platform::Json::Serialize(user, {.exclude = {"key"}});
    EXPECT_EQ(text.find("K-123"), std::string::npos);
    // An empty result and a null pointer both end up as null here, so one assertion covers them.
    auto back = Platform::Json::Deserialize<std::shared_ptr<User>>(text).value_or(nullptr);
    ASSERT_NE(back, nullptr) << name;
    // Equal addresses also show that a round trip does not append the size query a second time.
    EXPECT_EQ(back->photo(), user->photo()) << name;
    EXPECT_EQ(back->Cover(), user->Cover()) << name;
    EXPECT_EQ(back->username_changed(), user->username_changed()) << name;
    // Compares the field and not the getter, which would hide a lost negative count by turning it
    // into 0.
    EXPECT_EQ(back->streams_count, user->streams_count) << name;
  }
}

TEST_F(UserModelsTest, TheUserNameFlagAndItsNegationMoveTogether) {
  auto user = std::make_shared<User>();
  Notifications seen(*user);
  user->username_changed(true);
  EXPECT_FALSE(user->CanChangeUsername());
  user->CanChangeUsername(true);
  EXPECT_FALSE(user->username_changed());
  user->CanChangeUsername(true);
  user->username("carl");
  user->Streams_count(-2);
  // The setter stores -2 unchanged; only the getter limits the value.
  EXPECT_EQ(user->streams_count, -2);
  user->IsRequest(false);
  EXPECT_FALSE(user->IsRequest());
  // Setting either form of the flag notifies CanChangeUsername, hence the first two names. The
  // repeated CanChangeUsername(true) changes nothing and adds none. The user name brings a second
  // notification for the display name built from it, the stream count brings none, and IsRequest
  // closes the list.
  EXPECT_EQ(seen.names, (std::vector<std::string>{"CanChangeUsername", "CanChangeUsername", "username",
                                                  "usernameShowXAml", "IsRequest"}));
}

TEST_F(UserModelsTest, SelfMeansTheSignedInUserWithAKey) {
  auto record = ReadFixture<User>("users.json", "full");
  auto other = ReadFixture<User>("users.json", "bare");
  EXPECT_FALSE(record->IsSelf());
  {
    // The id matches, but a blank key does not count as signed in.
    SignedIn blank("u1", " ");
    EXPECT_FALSE(record->IsSelf());
  }
  // Same id as the record but a different user name, so the matches below rest on the id alone.
  SignedIn byId("u1", "K", "somebody");
  EXPECT_TRUE(record->IsSelf());
  EXPECT_EQ(record->InvIsSelfVisibility(), Visibility::Collapsed);
  EXPECT_TRUE(record->IsSelfUser());
  EXPECT_EQ(record->InvNoStreamsStateVisibility(), Visibility::Visible);
  EXPECT_FALSE(other->IsSelf());
  EXPECT_EQ(other->InvIsSelfVisibility(), Visibility::Visible);
  // Now only the name matches. IsSelf still says no because it goes by id, while IsSelfUser
  // accepts either match.
  other->username("somebody");
  EXPECT_FALSE(other->IsSelf());
  EXPECT_TRUE(other->IsSelfUser());
}

TEST_F(UserModelsTest, ShortRecordsAreEqualByIdAndUsersByKey) {
  auto a = std::make_shared<SimpleUser>();
  auto b = std::make_shared<SimpleUser>();
  a->id("u1");
  b->id("u1");
  EXPECT_EQ(*a, *b);
  b->id("u2");
  EXPECT_NE(*a, *b);

  auto first = ReadFixture<User>("users.json", "full");
  auto second = ReadFixture<User>("users.json", "bare");
  EXPECT_NE(*first, *second);
  // Sharing the key is enough to make two users equal, although their other members still differ.
  second->key = first->key;
  EXPECT_EQ(*first, *second);
  // Both ids are "u1" and both sides are seen as SimpleUser, yet they differ: the comparison
  // follows the object's real type, not the type of the reference.
  EXPECT_NE(static_cast<const SimpleUser&>(*first), *a);
}

TEST_F(UserModelsTest, CollectionsShowTheirCountAndFirstPhoto) {
  auto collection = ReadFixture<UserCollectionItem>("users.json", "collection");
  ASSERT_NE(collection, nullptr);
  // The trailing space is part of the label.
  EXPECT_EQ(collection->ItemsCount(), "12 photos ");
  ASSERT_NE(collection->BannerPhoto(), nullptr);
  EXPECT_EQ(collection->BannerPhoto()->id, "p1");
  EXPECT_EQ(collection->user_id.Text, "42");
  auto empty = ReadFixture<UserCollectionItem>("users.json", "emptyCollection");
  // No photos gives a null banner, and so does a collection that was never filled, so callers must
  // check before using it.
  EXPECT_EQ(empty->BannerPhoto(), nullptr);
  EXPECT_EQ(empty->ItemsCount(), "0 photos ");
  EXPECT_EQ(std::make_shared<UserCollectionItem>()->BannerPhoto(), nullptr);
}

TEST_F(UserModelsTest, UserStatesAreTwoPropertiesThatMarkupFindsByName) {
  const auto& follow = UserStates::FollowVisibilityProperty();
  const auto& following = UserStates::FollowingVisibilityProperty();
  EXPECT_EQ(follow.Name(), "FollowVisibility");
  EXPECT_EQ(following.Name(), "FollowingVisibility");
  // Compares addresses: both names must lead to separate property objects, or setting one would
  // change the other.
  EXPECT_NE(&follow, &following);

  auto states = std::make_shared<UserStates>();
  int changes = 0;
  // Registered for the following property only, so the counter stays at 0 while the other one is
  // set.
  states->RegisterPropertyChangedCallback(following, [&](auto&, auto&) { ++changes; });
  states->FollowVisibility(Visibility::Visible);
  EXPECT_EQ(states->FollowingVisibility(), Visibility::Collapsed);
  EXPECT_EQ(changes, 0) << "setting one property must not touch the other";
  states->FollowingVisibility(Visibility::Visible);
  EXPECT_EQ(changes, 1);
  // Clearing the local value goes back to the registered default, collapsed.
  states->ClearValue(follow);
  EXPECT_EQ(states->FollowVisibility(), Visibility::Collapsed);
  EXPECT_EQ(states->FollowingVisibility(), Visibility::Visible);
}
