/*
 * Drives the table effect explorer through its two jobs, rendering thumbnails of a photo through
 * effect tables and handing a picked effect on as a record. UpdateExplorer takes the source photo
 * and the category list, writes thumbnails onto the shared effect objects, and can be stopped by a
 * second run or by Dispose. Setting SelectedItem starts a pick that gives nothing to await, so the
 * tests pump the dispatcher until the result reaches groups. Failures on both paths are expected
 * to end in the log with the indicator hidden, not in an exception.
 */
#include "catalogues/explorers/LutEffectExplorerViewModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "TestPictures.h"
#include "editor/document/ResourceSettings.h"
#include "network/records/EffectSettingsTexture.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/Pictures.h"
#include "tools/effect-tables/EffectTables.h"

using LumivaPro::Editor::LutEffectManager;
using LumivaPro::Network::EffectSettingsCategory;
using LumivaPro::Network::EffectSettingsItem;
using LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel;
using Record = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

// Returns the raw pixel bytes of a generated table, the form that DecodedBuffer takes, and not an
// encoded image. An unknown name throws, so a misspelt one fails the test instead of rendering
// with an empty table.
std::vector<std::uint8_t> LutTable(std::string_view name) {
  for (const auto& table : LumivaTools::Tables())
    if (table.name == name) {
      const auto pixels = LumivaTools::MakeTable(table.function);
      return {pixels.Bytes().begin(), pixels.Bytes().end()};
    }
  throw std::logic_error("no such table");
}

// Without a table the buffer stays empty, and without a texture address the textures collection
// stays unset. The None effect needs neither, while a quick start pick passes an address and no
// table.
std::shared_ptr<EffectSettingsItem> LutEffect(const std::string& name, std::vector<std::uint8_t> table = {},
                                              std::optional<std::string> texture = std::nullopt) {
  auto effect = std::make_shared<EffectSettingsItem>();
  effect->effect_name = name;
  effect->DecodedBuffer = std::move(table);
  if (texture) {
    auto entry = std::make_shared<LumivaPro::Network::EffectSettingsTexture>();
    entry->resource_url = *texture;
    effect->textures = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<LumivaPro::Network::EffectSettingsTexture>>>();
    effect->textures->Add(entry);
  }
  return effect;
}

// Each inner vector becomes one category in the given order, so {{none, identity}, {inverted}}
// makes a category of two effects and one of a single effect. The effects are shared pointers, so
// a test that keeps its own pointer sees the thumbnail written to the same object.
LutEffectExplorerViewModel::CategoryList LutCategories(std::vector<std::vector<std::shared_ptr<EffectSettingsItem>>> groups) {
  auto list = std::make_shared<LutEffectExplorerViewModel::CategoryList::element_type>();
  for (auto& effects : groups) {
    auto category = std::make_shared<EffectSettingsCategory>();
    category->effects = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectSettingsItem>>>();
    for (auto& effect : effects) category->effects->Add(std::move(effect));
    list->Add(std::move(category));
  }
  return list;
}

std::shared_ptr<Platform::Graphics::Bitmap> AsBitmap(const Platform::Imaging::WriteableBitmap& icon) {
  // The stride is handed over from the pixel buffer and not computed from the width, so the rows
  // are found correctly even if they are padded.
  return Platform::Graphics::Bitmap::Create({icon.PixelWidth(), icon.PixelHeight()}, icon.PixelBuffer().Bytes(),
                                            static_cast<std::uint32_t>(icon.PixelBuffer().Stride()));
}

// The largest channel difference of two icons of the same size; -1 for different sizes.
int LargestDifference(const Platform::Imaging::WriteableBitmap& a, const Platform::Imaging::WriteableBitmap& b,
                      bool inverted = false) {
  if (a.PixelWidth() != b.PixelWidth() || a.PixelHeight() != b.PixelHeight()) return -1;
  int largest = 0;
  for (std::uint32_t y = 0; y < a.PixelHeight(); ++y) {
    // Row pointers are fetched anew for each line, so the two icons may differ in stride.
    const std::uint8_t* p = a.PixelBuffer().Row(y);
    const std::uint8_t* q = b.PixelBuffer().Row(y);
    for (std::uint32_t x = 0; x < a.PixelWidth(); ++x)
      for (int c = 0; c < 3; ++c) {
        // Compares the first three bytes of each four-byte pixel and leaves out the fourth. When
        // inverted, a value of 200 in b is expected as 55 in a, so a value of 57 there counts as a
        // difference of 2.
        const int expected = inverted ? 255 - q[4 * x + c] : q[4 * x + c];
        largest = std::max(largest, std::abs(p[4 * x + c] - expected));
      }
  }
  return largest;
}

class LutEffectExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    photo = TempFile("photo.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(500, 250), Platform::Imaging::ImageFormat::Png));
    explorer->SourceFile(photo);
    explorer->ItemSelectedHandler = Recording();
    // The name set here comes back as AdditionalInfo on the record of a picked effect.
    explorer->CategoryName("win_filters_warm");
  }
  // Counts every thumbnail written to `effect`.
  void CountThumbnails(const std::shared_ptr<EffectSettingsItem>& effect) {
    // The handler stays attached and is added anew by each call, so call this once per effect, or
    // every write would be counted twice.
    effect->PropertyChanged().add([this](auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
      if (args.PropertyName() == "Thumbnail") ++thumbnailsWritten;
    });
  }
  // Picks through the view's binding and pumps until the pick ended.
  void Pick(const std::shared_ptr<EffectSettingsItem>& effect, std::size_t groupsAfter) {
    explorer->SelectedItem(effect);
    // groupsAfter is the total number of groups expected so far, not the number this pick adds, so
    // a second pick passes 2. The indicator has to be hidden too, because the group may arrive
    // before the pick has ended. A pick that hands nothing cannot be waited for this way.
    dispatcher->RunUntil([&] { return groups.size() >= groupsAfter && !indicator->IsShown(); });
    Settle();
  }

  std::shared_ptr<Lumiva::IO::VFile> photo;
  // Has to stay above explorer: members are initialised in the order of their declaration, and the
  // explorer is built from the manager.
  std::shared_ptr<LutEffectManager> manager = LutEffectManager::Create();
  std::shared_ptr<LutEffectExplorerViewModel> explorer = std::make_shared<LutEffectExplorerViewModel>(manager);
  int thumbnailsWritten = 0;
};

TEST_F(LutEffectExplorerTest, ThumbnailsShowThePhotosIconThroughEachTableAndThePlainIconWithoutOne) {
  auto identity = LutEffect("identity", LutTable("identity"));
  auto inverted = LutEffect("invert", LutTable("invert"));
  auto none = LutEffect("None");
  explorer->LutEffectCategory(LutCategories({{none, identity}, {inverted}}));
  Await(explorer->UpdateExplorer());
  ASSERT_NE(none->Thumbnail(), nullptr);
  ASSERT_NE(identity->Thumbnail(), nullptr);
  ASSERT_NE(inverted->Thumbnail(), nullptr);
  // The thumbnail of None has gone through no table, so it serves as the reference for the other
  // two.
  const auto& plain = *none->Thumbnail();
  EXPECT_EQ(plain.PixelWidth(), 120u);
  // One step is allowed for the identity table and two for the inverted one, which leaves room for
  // rounding on the way through the table.
  EXPECT_LE(LargestDifference(*identity->Thumbnail(), plain), 1);
  EXPECT_LE(LargestDifference(*inverted->Thumbnail(), plain, true), 2);
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*AsBitmap(*inverted->Thumbnail()), "lut_inverted_thumbnail"));
  EXPECT_EQ(LogEntries(), 0u);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(LutEffectExplorerTest, TheCatalogueComesFromTheManagerOnceItRunsAndAFailureIsAskedAgainNextTime) {
  // The manager has not started: the run ends, logged, and the list stays unset.
  Await(explorer->UpdateExplorer());
  EXPECT_EQ(explorer->LutEffectCategory(), nullptr);
  EXPECT_EQ(LogEntries(), 1u);
  EXPECT_FALSE(indicator->IsShown());
  // Only the manager is started between the runs and the explorer is not reset, so the failed run
  // must not have left a state that blocks the next one.
  Await(manager->Start());
  Await(explorer->UpdateExplorer());
  ASSERT_NE(explorer->LutEffectCategory(), nullptr);
  ASSERT_GT(explorer->LutEffectCategory()->Count(), 0u);
  const auto fetched = explorer->LutEffectCategory();
  for (const auto& category : fetched->Items())
    for (const auto& effect : category->effects->Items()) EXPECT_NE(effect->Thumbnail(), nullptr);
  Await(explorer->UpdateExplorer());
  // The same list object after a further run shows that the categories are kept and not fetched
  // again. The log still holds just the entry of the first, failed run.
  EXPECT_EQ(explorer->LutEffectCategory(), fetched);
  EXPECT_EQ(LogEntries(), 1u);
}

TEST_F(LutEffectExplorerTest, ASecondRunCancelsTheFirstSoItWritesNoMoreThumbnails) {
  std::vector<std::shared_ptr<EffectSettingsItem>> effects;
  for (const char* name : {"identity", "invert", "warm", "cool"}) effects.push_back(LutEffect(name, LutTable(name)));
  for (const auto& effect : effects) CountThumbnails(effect);
  explorer->LutEffectCategory(LutCategories({effects}));
  auto first = explorer->UpdateExplorer();
  // The source is taken now because the second run replaces it, and the test needs the old one to
  // see that it was cancelled.
  const auto firstSource = explorer->CancellationRendering();
  // The first run is under way when the second starts.
  dispatcher->RunUntil([&] { return thumbnailsWritten >= 1; });
  ASSERT_FALSE(first.IsCompleted());
  // Counting restarts before the second run, so any write the first one still made would push the
  // total above the four of the second.
  thumbnailsWritten = 0;
  auto second = explorer->UpdateExplorer();
  EXPECT_TRUE(firstSource->IsCancellationRequested());
  EXPECT_NE(explorer->CancellationRendering(), firstSource);
  Await(second);
  // Awaiting the first run too gives a late write the chance to show before the count is checked.
  // It also shows that a cancelled run ends normally, since an exception would fail the test here.
  Await(first);
  // Only the second run's thumbnails, each once.
  EXPECT_EQ(thumbnailsWritten, 4);
  for (const auto& effect : effects) EXPECT_NE(effect->Thumbnail(), nullptr);
  EXPECT_EQ(LogEntries(), 0u);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(LutEffectExplorerTest, DisposeMidRunStopsItQuietly) {
  std::vector<std::shared_ptr<EffectSettingsItem>> first, second;
  for (const char* name : {"identity", "invert"}) first.push_back(LutEffect(name, LutTable(name)));
  for (const char* name : {"warm", "cool"}) second.push_back(LutEffect(name, LutTable(name)));
  explorer->LutEffectCategory(LutCategories({first, second}));
  // The panel closes as the first thumbnail appears.
  first[0]->PropertyChanged().add([this](auto&, const Platform::Runtime::PropertyChangedEventArgs&) { explorer->Dispose(); });
  Await(explorer->UpdateExplorer());
  EXPECT_NE(first[0]->Thumbnail(), nullptr);
  EXPECT_EQ(first[1]->Thumbnail(), nullptr);
  EXPECT_EQ(second[0]->Thumbnail(), nullptr);
  EXPECT_EQ(second[1]->Thumbnail(), nullptr);
  EXPECT_EQ(LogEntries(), 0u);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(LutEffectExplorerTest, APhotoThatGivesNoIconEndsTheRunLoggedWithTheIndicatorGone) {
  explorer->LutEffectCategory(LutCategories({{LutEffect("identity", LutTable("identity"))}}));
  // Four bytes that form no picture, so the run has a file but cannot make an icon from it.
  explorer->SourceFile(TempFile("broken.png", {1, 2, 3, 4}));
  Await(explorer->UpdateExplorer());
  EXPECT_EQ(LogEntries(), 1u);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(indicator->OpenRequests(), 0u);
  // No photo at all is treated like an unreadable one: the run returns normally and adds a second
  // log entry.
  explorer->SourceFile(nullptr);
  Await(explorer->UpdateExplorer());
  EXPECT_EQ(LogEntries(), 2u);
  // A later run over a good photo works: nothing was left behind.
  explorer->SourceFile(photo);
  Await(explorer->UpdateExplorer());
  EXPECT_NE(explorer->LutEffectCategory()->Items()[0]->effects->Items()[0]->Thumbnail(), nullptr);
  EXPECT_EQ(LogEntries(), 2u);
}

TEST_F(LutEffectExplorerTest, NoneHandsARecordWithoutFiles) {
  // None has no table and still hands a record, whereas any other effect without its table is
  // refused, as the test with "warm" and no file shows.
  Pick(LutEffect("None"), 1);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0]->ResourceItems.size(), 1u);
  const Record& record = *groups[0]->ResourceItems[0];
  EXPECT_EQ(record.AdditionalInfo, "None");
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::LutEffectToolModel);
  EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Lut);
  EXPECT_EQ(record.Resources, nullptr);
  EXPECT_EQ(record.ItemVFile, nullptr);
  EXPECT_EQ(record.ResourceInitialSettings, nullptr);
}

TEST_F(LutEffectExplorerTest, AnEffectHandsThePhotoAndItsTableEveryTimeItIsSetAndNoneOnlyStores) {
  auto effect = LutEffect("warm");
  // With VFile already set the pick has its table at hand and nothing to fetch.
  effect->VFile = TempFile("warm.png", Lumiva::Testing::EncodedGradient(4, 4, Platform::Imaging::ImageFormat::Png));
  std::vector<std::string> changed;
  explorer->PropertyChanged().add([&](auto&, const Platform::Runtime::PropertyChangedEventArgs& args) { changed.push_back(args.PropertyName()); });
  Pick(effect, 1);
  // Setting the same effect again hands a second group, although SelectedItem is announced only
  // once for both. The pick therefore must not depend on the property having changed.
  Pick(effect, 2);
  ASSERT_EQ(groups.size(), 2u);
  const Record& record = *groups[0]->ResourceItems.at(0);
  ASSERT_NE(record.Resources, nullptr);
  // The order matters: the photo comes first and the table second.
  EXPECT_EQ(*record.Resources, (std::vector<std::shared_ptr<Lumiva::IO::VFile>>{photo, effect->VFile}));
  EXPECT_EQ(record.AdditionalInfo, "win_filters_warm");
  EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Lut);
  EXPECT_EQ(record.ResourceInitialSettings->Item("Opacity").As<std::int32_t>(), 100);
  EXPECT_EQ(record.ResourceInitialSettings->Item("BlendingMode").As<std::string>(), "Normal");
  // Each pick gets its own group id, even for the same effect, so two picks are not taken for one.
  EXPECT_FALSE(record.ResourceGroupId == groups[1]->ResourceItems.at(0)->ResourceGroupId);
  EXPECT_EQ(changed, std::vector<std::string>{"SelectedItem"});
  // Clearing the selection is stored and announced like any other change, but it starts no pick.
  explorer->SelectedItem(nullptr);
  Settle();
  EXPECT_EQ(groups.size(), 2u);
  EXPECT_EQ(changed, (std::vector<std::string>{"SelectedItem", "SelectedItem"}));
}

TEST_F(LutEffectExplorerTest, APickWithoutItsTableOrWithoutAPhotoHandsNothingAndIsLoggedOnce) {
  // Set directly and not through Pick, whose wait needs a group to arrive, and none does here.
  explorer->SelectedItem(LutEffect("warm"));
  Settle();
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(LogEntries(), 1u);
  auto effect = LutEffect("cool");
  effect->VFile = TempFile("cool.png", Lumiva::Testing::EncodedGradient(4, 4, Platform::Imaging::ImageFormat::Png));
  // Now the table is there and the photo is missing, so the second log entry comes from the other
  // half of the condition.
  explorer->SourceFile(nullptr);
  explorer->SelectedItem(effect);
  Settle();
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(LogEntries(), 2u);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(LutEffectExplorerTest, AQuickStartUsesPackagedTablesInPlaceAndDownloadsAnyOtherAddressOnce) {
  explorer->IsQuick(true);
  auto packaged = LutEffect("identity", {}, "ms-appx:///Assets/Luts/identity.png");
  Pick(packaged, 1);
  ASSERT_NE(packaged->VFile, nullptr);
  // Index 1 is the table, after the photo. It is the very file stored on the effect, and the empty
  // request list shows that nothing was downloaded for it.
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->Resources->at(1), packaged->VFile);
  EXPECT_TRUE(server.Requests().empty());
  // An address that merely contains the package scheme is an ordinary download.
  const auto table = LumivaTools::EncodeTable(LumivaTools::MakeTable(LumivaTools::Tables()[0].function));
  // Both spellings are answered, so the download succeeds whether or not the double slash is
  // collapsed on the way.
  AnswerBytes("/x/ms-appx:/y.png", table, "image/png");
  AnswerBytes("/x/ms-appx://y.png", table, "image/png");
  auto remote = LutEffect("remote", {}, Url("/x/ms-appx://y.png"));
  Pick(remote, 2);
  // The second pick of the remote effect finds the VFile left by the first, so three picks in this
  // test make one request in all.
  Pick(remote, 3);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(server.Requests().size(), 1u);
  ASSERT_NE(remote->VFile, nullptr);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(remote->VFile->FileFullPath()), table);
}

TEST_F(LutEffectExplorerTest, AQuickStartRendersFromItsStaticPhotoOnLoadAndAnEditorStartWaitsForTheCommand) {
  explorer->LutEffectCategory(LutCategories({{LutEffect("identity", LutTable("identity"))}}));
  // With no photo set, a run started by the load would add a log entry. The unset cancellation
  // source and the log, still empty at the end, both show that none began.
  explorer->SourceFile(nullptr);
  Await(explorer->LoadAsync());
  EXPECT_EQ(explorer->CancellationRendering(), nullptr);

  auto quick = std::make_shared<LutEffectExplorerViewModel>(manager);
  quick->IsQuick(true);
  quick->LutEffectCategory(LutCategories({{LutEffect("identity", LutTable("identity"))}}));
  quick->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  auto other = std::make_shared<Record>();
  other->ResourceItemType = LumivaPro::Editor::ResourceItemType::Sticker;
  auto start = std::make_shared<Record>();
  start->ResourceItemType = LumivaPro::Editor::ResourceItemType::StaticPhoto;
  start->ItemVFile = photo;
  // The sticker stands first on purpose: the photo has to be found by its StaticPhoto type, and
  // taking the first record would fail.
  quick->StartResource->ResourceItems = {other, start};
  Await(quick->LoadAsync());
  EXPECT_EQ(quick->SourceFile(), photo);
  EXPECT_NE(quick->LutEffectCategory()->Items()[0]->effects->Items()[0]->Thumbnail(), nullptr);
  EXPECT_EQ(LogEntries(), 0u);
}

}  // namespace
