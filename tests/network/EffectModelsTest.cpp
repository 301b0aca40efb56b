/*
 * Covers the effect records: how categories and effects read from the effects.json fixture derive
 * their display values, what change events they raise, and how a category turns an effect's
 * address into a file. Fixture documents become records through ReadFixture, and events are
 * collected into a list of property names so that order and repeats can be compared. The download
 * test goes through the process-wide shared downloader, which a RecordingDownloader fills partway
 * through that test and the fixture's teardown empties again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/ai/AIData.h"
#include "network/records/EffectSettingsData.h"
#include "network/requests/IGeneralDownloader.h"
#include "network/ai/MagicEffectData.h"
#include "tests/support/DispatcherTest.h"

using namespace LumivaPro::Network;
using Lumiva::IO::VFile;
using Lumiva::Testing::Fixture;
using Lumiva::Testing::RecordingDownloader;
using Lumiva::Testing::ReadFixture;
using Platform::UI::Visibility;

namespace {

class EffectModelsTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // The shared downloader slot outlives a test, so it is emptied here; otherwise the
  // RecordingDownloader of one test would still answer in the next.
  void TearDown() override {
    IGeneralDownloader::Shared(nullptr);
    DispatcherTest::TearDown();
  }
};

// An effect without a name gives an empty string instead of being skipped, so positions in the
// result match positions in the list. The list pointer must not be null.
std::vector<std::string> Names(const EffectSettingsCategory::ItemList& items) {
  std::vector<std::string> names;
  for (const auto& item : *items) names.push_back(item->effect_name.value_or(""));
  return names;
}

}  // namespace

// The short list holds at most four effects: three stay three, ten become e1 to e4, and none gives
// an empty list, not null.
TEST_F(EffectModelsTest, ShortEffectsAreTheFirstFourOnEveryRead) {
  auto three = ReadFixture<EffectSettingsCategory>("effects.json", "threeEffects");
  auto ten = ReadFixture<EffectSettingsCategory>("effects.json", "tenEffects");
  auto none = ReadFixture<EffectSettingsCategory>("effects.json", "noEffects");
  EXPECT_EQ(Names(three->shortEffects()), (std::vector<std::string>{"None", "fade", "warm"}));
  EXPECT_EQ(Names(ten->shortEffects()), (std::vector<std::string>{"e1", "e2", "e3", "e4"}));
  EXPECT_TRUE(none->shortEffects()->Empty());
  // Two reads give two different list objects, because the short list is built anew from effects
  // each time. A caller that holds on to one does not see later changes.
  EXPECT_NE(ten->shortEffects(), ten->shortEffects());
  // With e1 gone the first four are e2 to e5, which a list cached by the earlier reads would not
  // show.
  ten->effects->RemoveAt(0);
  EXPECT_EQ(Names(ten->shortEffects()), (std::vector<std::string>{"e2", "e3", "e4", "e5"}));
}

TEST_F(EffectModelsTest, EffectsShowTheirColourAndTitle) {
  auto category = ReadFixture<EffectSettingsCategory>("effects.json", "threeEffects");
  const auto& none = (*category->effects)[0];
  const auto& fade = (*category->effects)[1];
  const auto& warm = (*category->effects)[2];
  EXPECT_EQ(none->BackColor(), "#64000000");
  EXPECT_EQ(fade->BackColor(), "#80FF0000");
  EXPECT_EQ(none->Title(), "None");
  // Titles are not the effect names: the same fixture names its effects None, fade and warm, yet
  // their titles read None, Fade and None.
  EXPECT_EQ(warm->Title(), "None");
  EXPECT_EQ(fade->Title(), "Fade");
  EXPECT_EQ(fade->prefetch_effect, true);
  // A missing prefetch flag stays nullopt, so it can be told apart from an explicit false.
  EXPECT_EQ(warm->prefetch_effect, std::nullopt);
  EXPECT_EQ((*fade->textures)[0]->resource_url, "https://cdn.test/fade.png");
  EXPECT_EQ(fade->targets, std::vector<std::string>{"photo"});

  std::vector<std::string> changed;
  // Subscribed only after the record was read, so the list holds nothing but what the Thumbnail
  // setter raises.
  fade->PropertyChanged().add([&](const auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  fade->Thumbnail(std::make_shared<Platform::Imaging::WriteableBitmap>(2, 2));
  EXPECT_EQ(changed, std::vector<std::string>{"Thumbnail"});
}

// The second Selected(true) changes no value and still raises both names, so two calls give four
// events. Neither name is Selected itself, and SettingsCollapsed comes first each time.
TEST_F(EffectModelsTest, SelectingAMagicEffectAlwaysRaisesItsTwoVisibilities) {
  auto magic = std::make_shared<MagicEffectData>();
  std::vector<std::string> changed;
  magic->PropertyChanged().add([&](const auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  EXPECT_EQ(magic->SettingsVisiblity(), Visibility::Collapsed);
  EXPECT_EQ(magic->SettingsCollapsed(), Visibility::Visible);
  magic->Selected(true);
  magic->Selected(true);
  EXPECT_EQ(changed, (std::vector<std::string>{"SettingsCollapsed", "SettingsVisiblity", "SettingsCollapsed",
                                               "SettingsVisiblity"}));
  EXPECT_EQ(magic->SettingsVisiblity(), Visibility::Visible);
  EXPECT_EQ(magic->SettingsCollapsed(), Visibility::Collapsed);
}

// A null list gives null, and so does a name that matches nothing. An empty name picks the first
// effect, here Pop, but on an empty list it gives null as well. The name popart finds the effect
// titled Pop, so the lookup does not compare titles.
TEST_F(EffectModelsTest, MagicEffectsAreFoundByNameIgnoringCase) {
  auto list = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<MagicEffectData>>>(
      Platform::Json::Deserialize<std::vector<std::shared_ptr<MagicEffectData>>>(Fixture("effects.json", "magic")).value());
  EXPECT_EQ(MagicEffectData::GetDetail(nullptr, "ink"), nullptr);
  EXPECT_EQ(MagicEffectData::GetDetail(list, "")->title, "Pop");
  EXPECT_EQ(MagicEffectData::GetDetail(list, "popart")->title, "Pop");
  EXPECT_EQ(MagicEffectData::GetDetail(list, "INK")->title, "Ink");
  EXPECT_EQ(MagicEffectData::GetDetail(list, "sketch"), nullptr);
  auto empty = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<MagicEffectData>>>();
  EXPECT_EQ(MagicEffectData::GetDetail(empty, ""), nullptr);
}

TEST_F(EffectModelsTest, PackagedCategoriesNameTheirFilesAndServerCategoriesDownloadThem) {
  const std::string address = "https://cdn.test/fade.png";
  auto local = std::make_shared<LocalEffectSettingsCategory>();
  auto server = std::make_shared<EffectSettingsCategory>();

  // Started while no shared downloader is set. The call stands outside EXPECT_THROW, so the error
  // has to arrive through the awaited task and not from the call itself.
  auto missing = server->CreateVFileFromEffect(address, {});
  EXPECT_THROW(Await(missing), Platform::Runtime::InvalidOperationException);

  auto downloader = std::make_shared<RecordingDownloader>();
  // Registered before the packaged category is asked, so that the empty asked list shows it went
  // past an available downloader.
  IGeneralDownloader::Shared(downloader);
  auto packaged = Await(local->CreateVFileFromEffect(address, {}));
  EXPECT_EQ(packaged->FilePath(), address);
  EXPECT_EQ(packaged->OriginSources().value_or(""), "");
  EXPECT_TRUE(downloader->asked.empty());

  auto downloaded = Await(server->CreateVFileFromEffect(address, {}));
  // This path is the fixed answer of RecordingDownloader, which shows that the server category
  // hands on the downloader's file unchanged.
  EXPECT_EQ(downloaded->FilePath(), "Cache\\downloads\\1.png");
  EXPECT_EQ(downloader->asked, std::vector<std::string>{address});

  auto catalogue = ReadFixture<EffectSettingsData>("effects.json", "catalogue");
  EXPECT_EQ(catalogue->version, 7);
  // Null and empty effects are kept apart: the first category has no list at all, the second has a
  // list without items.
  EXPECT_EQ((*catalogue->data)[0]->effects, nullptr);
  EXPECT_TRUE((*catalogue->data)[1]->effects->Empty());
}

TEST_F(EffectModelsTest, TheAIReplyCarriesItsResultAddressAndNumbers) {
  auto reply = ReadFixture<AIData>("effects.json", "aiReply");
  ASSERT_NE(reply, nullptr);
  EXPECT_TRUE(reply->IsSucsses());
  EXPECT_EQ(reply->code, 0);
  EXPECT_EQ(reply->data->url, "https://ai.test/r/1.png");
  EXPECT_EQ(reply->data->Metadata, (std::vector<std::int32_t>{3, 1, 4}));
}
