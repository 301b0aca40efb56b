/*
 * Checks what the settings record reads from a reply, what it puts in place of missing values and
 * what survives being serialized and read back. The records come from named entries of
 * settings.json, and the fallback addresses from a configuration the fixture writes into a local
 * folder. The random source is replaced with a constant, so the shuffles have exact expected
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/accounts/TandemSettings.h"
#include "platform/storage/AppConfig.h"
#include "shell/extensions/Ext.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"

using namespace LumivaPro::Network;
using Lumiva::Extensions::Ext;
using Lumiva::Testing::ReadFixture;

namespace {

class SettingsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Always the first of the remaining: each step swaps the front with the last unshuffled item.
    Ext::Random([](int) { return 0; });
  }

  // Declared first and therefore destroyed last, after the folders and the configuration; it also
  // exists before SetUp replaces the random source.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  // Built from the folder above, so it has to stay below it in the declaration order.
  Lumiva::Testing::LocalConfig config{folders.Local(), R"({"Backend": {
        "BaseUrl": "https://backend.test/", "UploadUrl": "https://upload.test/",
        "ResourceUrl": "https://static-default.test/", "DefaultAvatarUrl": "https://cdn.test/default.png"}})"};
};

}  // namespace

TEST_F(SettingsRecordTest, AFullReplyReadsTheNestedRecords) {
  auto settings = ReadFixture<TandemSettings>("settings.json", "full");
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->effects_configuration_test, nullptr);
  EXPECT_EQ(settings->effects_configuration_test->version, 3);
  EXPECT_EQ(settings->effects_configuration_test->data->Count(), 1u);
  ASSERT_NE(settings->editor_quick_brushes_stamps, nullptr);
  EXPECT_EQ(settings->editor_quick_brushes_stamps->Version, 2);
  const auto& pen = (*settings->editor_quick_brushes_stamps->stamps)[0];
  EXPECT_EQ(pen->Thickness, 4);
  EXPECT_EQ(pen->BrushCategory, BrushCategory::Artistic);
  EXPECT_EQ(settings->segments->Items(), (std::vector<std::string>{"new_user", "beta"}));
  EXPECT_EQ((*settings->experiments)[0]->variant, "b");
  EXPECT_EQ(settings->prioritized_packages->stickers, std::vector<std::string>{"s1"});
  EXPECT_EQ(settings->rate_us_props->rate_us_show_index, 2);
  EXPECT_EQ((*settings->effect_packages)[0]->uid, "PopArt");
  EXPECT_EQ((*settings->windows_ads)[0]->interval, 5);
  EXPECT_EQ(settings->shop_promo_categry, "stickers");
  // Each switch reads its own value.
  EXPECT_EQ((std::vector<bool>{settings->ad_regular_enabled, settings->ad_native_enabled, settings->ad_video_enabled,
                               settings->explore_ad_native_enabled, settings->feed_ad_native_enabled}),
            (std::vector<bool>{true, false, true, false, true}));
  // A new record has this switch on, so false here proves that the value was read from the reply.
  EXPECT_FALSE(settings->promote_shop_items_in_social);
  EXPECT_TRUE(std::make_shared<TandemSettings>()->promote_shop_items_in_social);
}

TEST_F(SettingsRecordTest, AddressesAndTagsFallBackToTheirDefaults) {
  auto full = ReadFixture<TandemSettings>("settings.json", "full");
  auto empty = ReadFixture<TandemSettings>("settings.json", "empty");
  EXPECT_EQ(full->Resource_url(), "https://static.test/");
  EXPECT_EQ(empty->Resource_url(), "https://static-default.test/");
  EXPECT_EQ(full->api()->Base_url(), "https://api.test/");
  // The fallback works per address: the same record takes its base address from the reply and its
  // retry address from the configured BaseUrl.
  EXPECT_EQ(full->api()->Retry_url(), "https://backend.test/");
  EXPECT_EQ(full->api()->Upload_url(), "https://upload.test/");
  ASSERT_NE(empty->api(), nullptr);
  // Repeated reads have to give the same object, not a new default each time.
  EXPECT_EQ(empty->api(), empty->api());
  EXPECT_EQ(empty->api()->Notification_url(), "https://backend.test/");
  // Assigning null does not leave the record without an api object; the next read supplies one
  // again.
  empty->api(nullptr);
  EXPECT_NE(empty->api(), nullptr);
  // Zero is kept as a real value and is not mistaken for a missing one, which would give 10000.
  EXPECT_EQ(full->log->SessionTimeout(), 0);
  EXPECT_EQ(empty->log->SessionTimeout(), 10000);
  EXPECT_EQ(full->DefaulAvatarUrl(), "https://cdn.test/default.png");

  EXPECT_EQ(full->TagsArray().size(), 33u);
  EXPECT_EQ(full->TagsArray()[1], "black & white");
  auto commas = ReadFixture<TandemSettings>("settings.json", "oneTag");
  // Empty parts are kept, both between two separators and after the last one, so the positions of
  // the tags do not shift.
  EXPECT_EQ(commas->TagsArray(), (std::vector<std::string>{"a", "", "b", ""}));
  // Equal addresses mean that the list is stored in the record and not split again for each
  // caller.
  EXPECT_EQ(&commas->TagsArray(), &commas->TagsArray());
}

TEST_F(SettingsRecordTest, ACachedCopyKeepsOnlyWhatTheReplySaid) {
  auto empty = ReadFixture<TandemSettings>("settings.json", "empty");
  // This read has to come before the serialization. It makes the record resolve its default, and a
  // getter that stored the result would carry the old address into the cached copy.
  ASSERT_EQ(empty->api()->Base_url(), "https://backend.test/");
  auto cached = Platform::Json::Serialize(empty);
  Lumiva::Testing::WriteText(folders.Local() / "config.json", R"({"Backend": {
      "BaseUrl": "https://moved.test/", "UploadUrl": "https://upload2.test/", "ResourceUrl": "https://static2.test/"}})");
  // The new file counts only after a reload; the restored record must then follow the moved
  // addresses.
  Platform::Storage::AppConfig::Reload();
  auto restored = Platform::Json::Deserialize<std::shared_ptr<TandemSettings>>(cached).value();
  EXPECT_EQ(restored->api()->Base_url(), "https://moved.test/");
  EXPECT_EQ(restored->api()->Upload_url(), "https://upload2.test/");
  EXPECT_EQ(restored->Resource_url(), "https://static2.test/");
  EXPECT_EQ(restored->Gallery_promo_tags(), TandemSettings::DefaultGalleryPromoTags);

  // The opposite case: addresses that the reply did give survive the round trip, although the
  // configuration has changed meanwhile.
  auto full = Platform::Json::Deserialize<std::shared_ptr<TandemSettings>>(
                  Platform::Json::Serialize(ReadFixture<TandemSettings>("settings.json", "full")))
                  .value();
  EXPECT_EQ(full->api()->Base_url(), "https://api.test/");
  EXPECT_EQ(full->Resource_url(), "https://static.test/");
}

TEST_F(SettingsRecordTest, PopularTagsAreShuffledInPlaceAtEveryRead) {
  auto settings = ReadFixture<TandemSettings>("settings.json", "full");
  auto first = settings->ShuffledPopularTags();
  // The same list object comes back, so the stored order itself changes and the next read shuffles
  // the result of this one.
  EXPECT_EQ(first, settings->popular_tags);
  EXPECT_EQ(first->Items(), (std::vector<std::string>{"sea", "sun", "snow", "sky"}));
  auto second = settings->ShuffledPopularTags();
  EXPECT_EQ(second, first);
  // With the constant 0, "sea sun snow sky" becomes "sky sun snow sea", then "snow sun sky sea",
  // then "sun snow sky sea": in effect a rotation by one place.
  EXPECT_EQ(second->Items(), (std::vector<std::string>{"sun", "snow", "sky", "sea"}));

  auto single = ReadFixture<TandemSettings>("settings.json", "oneTag");
  EXPECT_EQ(single->ShuffledPopularTags()->Items(), std::vector<std::string>{"only"});

  auto none = ReadFixture<TandemSettings>("settings.json", "empty");
  auto a = none->ShuffledPopularTags();
  auto b = none->ShuffledPopularTags();
  EXPECT_TRUE(a->Empty());
  // Without tags each read gives a new empty list and stores nothing, so popular_tags stays null.
  EXPECT_NE(a, b);
  EXPECT_EQ(none->popular_tags, nullptr);
}

TEST_F(SettingsRecordTest, PromotedItemsAreShuffledOnceIntoACopy) {
  auto settings = ReadFixture<TandemSettings>("settings.json", "full");
  auto shuffled = settings->ShuffledPromotingShopItems();
  ASSERT_NE(shuffled, nullptr);
  EXPECT_NE(shuffled, settings->promoting_shop_items_uids);
  // From "a b c" the first step gives "c b a" and the second "b c a", while the source list keeps
  // its order.
  EXPECT_EQ(shuffled->Items(), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(settings->promoting_shop_items_uids->Items(), (std::vector<std::string>{"a", "b", "c"}));
  // Later reads return the stored copy, so the order stays stable for this record.
  EXPECT_EQ(settings->ShuffledPromotingShopItems(), shuffled);
  // Unlike the popular tags, a missing list stays null here, so callers have to check for it.
  EXPECT_EQ(ReadFixture<TandemSettings>("settings.json", "empty")->ShuffledPromotingShopItems(), nullptr);

  const auto& tag = settings->MyNetworkTag();
  EXPECT_TRUE(tag == "blackandwhite" || tag == "retro") << tag;
  // The same address on a second read shows that the chosen tag is kept and not drawn again.
  EXPECT_EQ(&settings->MyNetworkTag(), &tag);
}
