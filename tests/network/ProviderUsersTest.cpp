/*
 * Parses saved user replies of three sign-in providers and checks the names, picture addresses and
 * nested values the resulting objects give back. The fixture supplies a configuration as well,
 * because the Live picture address is put together from a configured base and the user's id.
 * Missing Facebook pictures are also checked through the log.
 */
#include <gtest/gtest.h>

#include "NetworkTesting.h"
#include "network/accounts/ProviderUsers.h"
#include "platform/storage/AppConfig.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::ReadFixture;

namespace {

class ProviderUsersTest : public Lumiva::Testing::NetworkTest {
 protected:
  Lumiva::Testing::AppFolders folders;
  // Declared after `folders`, whose local path it needs when members are initialised in order.
  Lumiva::Testing::LocalConfig config{folders.Local(),
                                      R"({"OAuth": {"Microsoft": {"ApiBaseUrl": "https://live.test/v5.0/"}}})"};
};

}  // namespace

TEST_F(ProviderUsersTest, AFacebookPictureIsFollowedDownItsChainAndAMissingLinkIsLogged) {
  auto user = ReadFixture<FacebookUser>("providers.json", "facebook");
  EXPECT_EQ(user->ProfilePictureUrl(), "https://graph.test/f1.jpg");
  EXPECT_EQ(user->Username(), "AnnaKay");
  EXPECT_TRUE(log->records.empty());

  for (const char* name : {"facebookWithoutPicture", "facebookWithEmptyPicture"}) {
    // Emptied each round so that the single expected record belongs to this reply alone.
    log->records.clear();
    auto partial = ReadFixture<FacebookUser>("providers.json", name);
    EXPECT_EQ(partial->ProfilePictureUrl(), std::nullopt) << name;
    EXPECT_EQ(log->records.size(), 1u) << name;
  }
  EXPECT_EQ(ReadFixture<FacebookUser>("providers.json", "facebookWithoutPicture")->Username(), "Ben");
}

TEST_F(ProviderUsersTest, NamesJoinWithoutASeparatorAndTheLivePictureIsBuiltFromTheId) {
  auto google = ReadFixture<GoogleInfo>("providers.json", "google");
  EXPECT_EQ(google->Username(), "AnnaKay");
  EXPECT_TRUE(google->verified_email);
  EXPECT_EQ(google->picture, "https://images.test/g1.jpg");

  auto live = ReadFixture<LiveUser>("providers.json", "live");
  EXPECT_EQ(live->Username(), "Anna");
  // The slash in the id is escaped too, so the id stays one path segment.
  EXPECT_EQ(live->PictureUrl(), "https://live.test/v5.0/a%20b%2Fc/picture");
  EXPECT_EQ(live->emails->account, "anna@live.test");
  // Holds the raw JSON, so an object keeps its braces.
  EXPECT_EQ(live->emails->business.Text, R"({"x":1})");
  EXPECT_EQ(live->gender.Text, "null");
}
