/*
 * Checks how the brushes explorer builds its categories and what it hands to the editor.
 * Categories come from two sources, the server settings for the artistic brushes and two packaged
 * JSON files for the others, and the fixture controls both through QuickBrushes and Packaged.
 * Picks, new layers and the eraser end in the recording handler, whose groups the tests then take
 * apart. Sources must be prepared before LoadAsync, while the hand-off tests need no load. The
 * last test swaps the temporary package for the assets in the source tree and checks that the
 * pictures they name exist.
 */
#include "catalogues/explorers/BrushesExplorerViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "network/records/SettingsRecords.h"
#include "platform/json/Document.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "tests/support/FileText.h"
#include "tests/support/Pictures.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

using Lumiva::ViewModels::ItemsExplorers::BrushesExplorerViewModel;
using LumivaPro::Network::BrushCategory;
using LumivaPro::Network::Stamp;

namespace {

// Points the package folder at an empty temporary directory, so a test sees just the brush files
// it writes itself.
class BrushesExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    // Set before the explorer is built, so that construction and loading both see the temporary
    // package.
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
    explorer = std::make_shared<BrushesExplorerViewModel>();
    explorer->ItemSelectedHandler = Recording();
  }

  // A packaged brush file of the test's own package; none leaves it out.
  void Packaged(const std::string& file, const std::optional<std::string>& json) {
    const auto path = package.Path() / "Assets" / "jsons" / "Categories" / file;
    // Removing first means that passing none leaves no file behind from an earlier case. Removing
    // a file that does not exist is not an error.
    std::filesystem::remove(path);
    if (json) Lumiva::Testing::WriteBytes(path, std::vector<std::uint8_t>(json->begin(), json->end()));
  }
  // Server settings whose quick brushes hold `count` stamps; -1: no quick brushes at all.
  void QuickBrushes(int count) {
    // New settings replace the old ones on each call, so returning early for -1 really leaves the
    // quick brushes unset and not left over from the previous case.
    serverSettings->settings = std::make_shared<LumivaPro::Network::TandemSettings>();
    if (count < 0) return;
    auto quick = std::make_shared<LumivaPro::Network::EditorQuickBrushesStamps>();
    quick->stamps = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<Stamp>>>();
    for (int k = 0; k < count; ++k) quick->stamps->Add(std::make_shared<Stamp>());
    serverSettings->settings->editor_quick_brushes_stamps = quick;
  }
  // Shows a category as its name and stamp count, such as "Artistic:3", so one comparison covers
  // presence, order and size. Stamps must not be null.
  std::vector<std::string> Listed() {
    std::vector<std::string> listed;
    for (const auto& category : explorer->BrushesCategory()->Items())
      listed.push_back(category->category() + ":" + std::to_string(category->Stamps->Count()));
    return listed;
  }
  // The settings of a record as "key=int" texts, in their order.
  static std::vector<std::string> Settings(const Lumiva::EditorStartedContext::ResourceItems::ResourceContext& record) {
    // The record must carry settings, because the pointer is dereferenced unchecked. A value of
    // another type becomes a text that matches no expectation, so the comparison shows the wrong
    // key.
    std::vector<std::string> shown;
    for (const auto& [key, value] : *record.ResourceInitialSettings) {
      shown.push_back(key + "=" + (value.Is<std::int32_t>() ? std::to_string(value.As<std::int32_t>()) : "not an integer"));
    }
    return shown;
  }

  Lumiva::Testing::TempDirectory package;
  std::shared_ptr<BrushesExplorerViewModel> explorer;
};

// Compared as a sequence, so the order of the settings matters as well as their values.
const std::vector<std::string> kStampedSettings = {"BrushSize=20", "BrushSpacing=100", "BrushAngle=100", "Opacity=100"};

}  // namespace

TEST_F(BrushesExplorerTest, EachCategoryShowsOnlyWhenItsListOfStampsExists) {
  const std::string two = R"([{"name": "a", "shape_resource": "a"}, {"name": "b", "shape_resource": "b"}])";
  struct Case {
    const char* name;
    int quick;  // -2: no settings; -1: settings without quick brushes
    std::optional<std::string> drawing;
    std::optional<std::string> dotted;
    std::vector<std::string> listed;
  };
  // An empty list and an absent one differ. A quick count of 0 lists "Artistic:0" while -1 lists
  // no Artistic entry, and a file holding [] gives "Drawing:0" while a missing or unparsable file
  // drops its category. One bad source does not affect the others.
  const Case cases[] = {
      {"all three", 3, two, two, {"Artistic:3", "Drawing:2", "Dotted:2"}},
      {"no settings", -2, two, two, {"Drawing:2", "Dotted:2"}},
      {"settings without quick brushes", -1, two, two, {"Drawing:2", "Dotted:2"}},
      {"an empty quick list is kept", 0, two, two, {"Artistic:0", "Drawing:2", "Dotted:2"}},
      {"a missing file drops its category", 1, std::nullopt, two, {"Artistic:1", "Dotted:2"}},
      {"an unreadable file drops its category", 1, two, std::string("{oops"), {"Artistic:1", "Drawing:2"}},
      {"an empty array keeps it", -2, std::string("[]"), std::string("[]"), {"Drawing:0", "Dotted:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The value -2 removes the settings object itself; -1 and above go through QuickBrushes, which
    // creates one.
    if (c.quick == -2) {
      serverSettings->settings = nullptr;
    } else {
      QuickBrushes(c.quick);
    }
    Packaged("ColorBrushes.json", c.drawing);
    Packaged("DottedBrushes.json", c.dotted);
    // A new explorer for each case keeps categories loaded by the previous case out of the result.
    explorer = std::make_shared<BrushesExplorerViewModel>();
    Await(explorer->LoadAsync());
    EXPECT_EQ(Listed(), c.listed);
  }
}

TEST_F(BrushesExplorerTest, TheCategoriesCarryTheirNamesIconsAndTheArtisticSearchBlock) {
  QuickBrushes(1);
  Packaged("ColorBrushes.json", "[]");
  Packaged("DottedBrushes.json", "[]");
  Await(explorer->LoadAsync());
  struct Expected {
    const char* name;
    const char* icon;
    bool searchBlock;
  };
  const Expected expected[] = {{"Artistic", "PStickerBrush", true}, {"Drawing", "PDrawingBrush", false}, {"Dotted", "PDottedBrush", false}};
  const auto& categories = explorer->BrushesCategory()->Items();
  // Stops the test on a wrong size, because the loop below indexes three entries.
  ASSERT_EQ(categories.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(expected[k].name);
    EXPECT_EQ(categories[k]->name, expected[k].name);
    EXPECT_EQ(categories[k]->category(), expected[k].name);
    EXPECT_EQ(categories[k]->IconPath, expected[k].icon);
    EXPECT_EQ(categories[k]->title(), "");
    EXPECT_EQ(categories[k]->icon_url(), "");
    EXPECT_EQ(categories[k]->SearchItemBlock(), expected[k].searchBlock);
  }
  // Compares pointers: the category shows the very collection held by the settings, not a copy of
  // it.
  EXPECT_EQ(categories[0]->Stamps, serverSettings->settings->editor_quick_brushes_stamps->stamps);
}

TEST_F(BrushesExplorerTest, AStampPickHandsANewBrushLayerEachTime) {
  auto stamp = std::make_shared<Stamp>();
  Await(explorer->OnBrushItemSelected(stamp));
  // Picking the same stamp again shows that the new group id belongs to the pick and not to the
  // stamp.
  Await(explorer->OnBrushItemSelected(stamp));
  ASSERT_EQ(groups.size(), 2u);
  for (const auto& group : groups) {
    ASSERT_EQ(group->ResourceItems.size(), 1u);
    const auto& record = *group->ResourceItems[0];
    EXPECT_EQ(record.Stamp, stamp);
    EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::BrushesToolModel);
    EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Brushes);
    EXPECT_EQ(record.ItemVFile, nullptr);
    EXPECT_EQ(Settings(record), kStampedSettings);
    // A default Guid stands for no group, so the record must have been given an id of its own.
    EXPECT_FALSE(record.ResourceGroupId == Platform::Security::Guid());
  }
  EXPECT_FALSE(groups[0]->ResourceItems[0]->ResourceGroupId == groups[1]->ResourceItems[0]->ResourceGroupId);
  EXPECT_EQ(indicator->TimesShown(), 2u);
}

TEST_F(BrushesExplorerTest, AClearedSelectionHandsNothing) {
  // A null stamp stands for a cleared selection: it returns normally, hands over no group and does
  // not show the indicator.
  Await(explorer->OnBrushItemSelected(nullptr));
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(indicator->TimesShown(), 0u);
}

TEST_F(BrushesExplorerTest, ANewLayerIsTheToolAndANewGroupAlone) {
  Await(explorer->AddNewLayer());
  Await(explorer->AddNewLayer());
  ASSERT_EQ(groups.size(), 2u);
  for (const auto& group : groups) {
    ASSERT_EQ(group->ResourceItems.size(), 1u);
    const auto& record = *group->ResourceItems[0];
    EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::BrushesToolModel);
    EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Brushes);
    EXPECT_EQ(record.Stamp, nullptr);
    EXPECT_EQ(record.ItemVFile, nullptr);
    // Null settings, not empty ones: a new layer leaves them out, whereas a stamp pick sends four
    // values.
    EXPECT_EQ(record.ResourceInitialSettings, nullptr);
  }
  EXPECT_FALSE(groups[0]->ResourceItems[0]->ResourceGroupId == groups[1]->ResourceItems[0]->ResourceGroupId);
  // Adding a layer does not show the indicator, unlike picking a stamp or the eraser.
  EXPECT_EQ(indicator->TimesShown(), 0u);
  handlerFailure = "The editor refused.";
  // A failure in the handler is passed on to whoever awaits the call.
  EXPECT_THROW(Await(explorer->AddNewLayer()), Platform::Runtime::InvalidOperationException);
}

TEST_F(BrushesExplorerTest, TheEraserRecordIsExact) {
  Await(explorer->EraseBrush());
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0]->ResourceItems.size(), 1u);
  const auto& record = *groups[0]->ResourceItems[0];
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::BrushesToolModel);
  EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Brushes);
  EXPECT_EQ(Settings(record), kStampedSettings);
  ASSERT_NE(record.Stamp, nullptr);
  const Stamp& eraser = *record.Stamp;
  // An untouched stamp gives the expected values for the members the eraser leaves alone, so a
  // changed default in Stamp does not break this test.
  const Stamp fresh;
  // The expected numbers, 44.5 included, have exact binary forms, so they can be compared without
  // a tolerance.
  EXPECT_EQ(eraser.Size, 30.0);
  EXPECT_EQ(eraser.Opacity, 44.5);
  EXPECT_EQ(eraser.SizeJitter, 0.0);
  EXPECT_EQ(eraser.Angle, 225.0);
  EXPECT_EQ(eraser.AngleJitter, 0.0);
  EXPECT_EQ(eraser.Scatter, 0.0);
  EXPECT_EQ(eraser.Spacing, 2.0);
  EXPECT_EQ(eraser.ShapeResource, "texture_1");
  EXPECT_EQ(eraser.BrushCategory, BrushCategory::BrushesErase);
  // Every other member as a new stamp has it: no thumbnail, so not an artistic brush.
  EXPECT_EQ(eraser.ThumbUrl(), fresh.ThumbUrl());
  EXPECT_EQ(eraser.Icon, fresh.Icon);
  EXPECT_EQ(eraser.Name, fresh.Name);
  EXPECT_EQ(eraser.Resources.size(), 0u);
  EXPECT_EQ(eraser.Alpha, fresh.Alpha);
  EXPECT_EQ(eraser.MaxThickness, fresh.MaxThickness);
  EXPECT_EQ(eraser.HueJitter, fresh.HueJitter);
  EXPECT_EQ(eraser.Id, fresh.Id);
  EXPECT_EQ(indicator->TimesShown(), 1u);
}

TEST_F(BrushesExplorerTest, AFailingEraserHandOffReachesTheCallerAfterTheIndicatorIsGone) {
  handlerFailure = "The editor refused.";
  EXPECT_THROW(Await(explorer->EraseBrush()), Platform::Runtime::InvalidOperationException);
  // The exception must not skip the hiding step, or the indicator would stay up after a failed
  // hand-off. The stamp pick below is held to the same rule.
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_THROW(Await(explorer->OnBrushItemSelected(std::make_shared<Stamp>())), Platform::Runtime::InvalidOperationException);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(BrushesExplorerTest, ThePackagedBrushesReadAndNameOnlyPenPicturesThatShip) {
  // Replaces the temporary folder chosen in SetUp, and has to do so before the load reads the
  // files.
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", Lumiva::Testing::SourcePath("assets").string());
  // Without settings there is no artistic category, so the two packaged ones are what remains to
  // be counted.
  serverSettings->settings = nullptr;
  Await(explorer->LoadAsync());
  ASSERT_EQ(explorer->BrushesCategory()->Count(), 2u);
  const auto brushes = Lumiva::Testing::SourcePath("assets/Assets/Brushes");
  for (const auto& category : explorer->BrushesCategory()->Items()) {
    SCOPED_TRACE(category->category());
    EXPECT_GT(category->Stamps->Count(), 0u);
    for (const auto& stamp : category->Stamps->Items()) {
      // Ties the category value read for a stamp to the list it is shown in, so a brush filed in
      // the wrong JSON file is caught.
      EXPECT_EQ(std::string(LumivaPro::Network::BrushCategoryName(stamp->BrushCategory)), category->category());
      // Guards the dereference in the next check, since the shape is optional.
      ASSERT_TRUE(stamp->ShapeResource.has_value());
      // The shape is stored without an extension: a value of "texture_1" would be looked up as
      // texture_1.png.
      EXPECT_TRUE(std::filesystem::is_regular_file(brushes / (*stamp->ShapeResource + ".png"))) << *stamp->ShapeResource;
      // The other category is done after its shape check; the resource list is required of dotted
      // brushes alone.
      if (stamp->BrushCategory != BrushCategory::Dotted) continue;
      EXPECT_FALSE(stamp->Resources.empty());
      for (const auto& entry : stamp->Resources) {
        // The entry holds raw JSON text, quotes included, so it is parsed to get the plain string.
        // That name is joined as it stands, with no extension added.
        const auto name = Platform::Json::Document::Parse(entry.Text).Root().GetString();
        EXPECT_TRUE(std::filesystem::is_regular_file(brushes / name)) << name;
      }
    }
  }
}
