/*
 * Checks which tiles the style transfer explorer lists and what it hands to the editor when one is
 * picked. A test first writes a style list with Presets, then awaits LoadAsync, and only then
 * takes tiles from StyleTransferEffects and passes them to OnStyleItemSelected. The resulting
 * records are read from groups, so an empty groups means nothing was handed over. The start photo,
 * the file chooser and the package folder belong to the fixture and are shared by its helpers and
 * the tests.
 */
#include "catalogues/explorers/StyleTransferExplorerViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/ResourceSettings.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"

using Lumiva::ViewModels::ItemsExplorers::StyleTransferExplorerViewModel;
using Style = StyleTransferExplorerViewModel::Style;
using StartRecord = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
namespace fs = std::filesystem;

namespace {

class StyleTransferExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    LumivaPro::Explorers::IFileChooser::Current(chooser);
    explorer->ItemSelectedHandler = Recording();
    explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
    start->ItemVFile = TempFile("start.png", Picture());
    explorer->StartResource->ResourceItems.push_back(start);
  }
  static std::vector<std::uint8_t> Picture() {
    return Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(32, 24), Platform::Imaging::ImageFormat::Png);
  }
  // The presets of a packaged list of the test's own.
  void Presets(const std::string& json) {
    // The explorer is already built when this runs, so the new folder counts only because the list
    // is looked up during LoadAsync. Call this before the load.
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
    Lumiva::Testing::WriteBytes(package.Path() / "Assets" / "jsons" / "Categories" / "StyleTransfer.json",
                                std::vector<std::uint8_t>(json.begin(), json.end()));
  }
  fs::path Pickable(const std::string& name) {
    const auto path = package.Path() / "picks" / name;
    // The bytes are PNG whatever the name says, so first.jpg and second.png differ in name alone.
    Lumiva::Testing::WriteBytes(path, Picture());
    return path;
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& style : explorer->StyleTransferEffects()->Items()) titles.push_back(style->Title().value_or(""));
    return titles;
  }

  // Declared ahead of start and explorer, so it is destroyed after both.
  Lumiva::Testing::TempDirectory package;
  std::shared_ptr<StartRecord> start = std::make_shared<StartRecord>();
  std::shared_ptr<StyleTransferExplorerViewModel> explorer = std::make_shared<StyleTransferExplorerViewModel>();
};

TEST_F(StyleTransferExplorerTest, APresetHandsTheExactRecord) {
  Presets(R"([{"Id":"1","Title":"Ink","Url":"https://img.example/ink.jpg"}])");
  Await(explorer->LoadAsync());
  ASSERT_EQ(Titles(), (std::vector<std::string>{"None", "Ink"}));
  // Index 0 is the None tile. The icon address has ?r240x240 appended, while the record below
  // carries the address as the list gave it.
  const auto preset = explorer->StyleTransferEffects()->Items()[1];
  EXPECT_EQ(preset->IconUrl(), "https://img.example/ink.jpg?r240x240");
  Await(explorer->OnStyleItemSelected(preset));
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0]->ResourceItems.size(), 1u);
  const auto& record = *groups[0]->ResourceItems[0];
  EXPECT_EQ(record.LayerItemTitle, "Style Transfer");
  EXPECT_EQ(record.ItemVFile, start->ItemVFile);
  EXPECT_EQ(record.SvgPath, explorer->PhotoId());
  EXPECT_EQ(record.AdditionalInfo, "https://img.example/ink.jpg");
  EXPECT_EQ(record.EffectVfile, nullptr);
  EXPECT_EQ(record.Text, "Ink");
  EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::StyleTransfer);
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::StyleTransferToolModel);
  EXPECT_FALSE(record.ResourceGroupId == Platform::Security::Guid());
  std::vector<std::string> keys;
  // Keys are collected in iteration order, so the comparison also fixes the order: Opacity comes
  // first although it sorts after BlendingMode.
  for (const auto& pair : *record.ResourceInitialSettings) keys.push_back(pair.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"Opacity", "BlendingMode"}));
  EXPECT_EQ(record.ResourceInitialSettings->Item("Opacity").As<std::int32_t>(), 100);
  EXPECT_EQ(record.ResourceInitialSettings->Item("BlendingMode").As<std::string>(), "Normal");
}

TEST_F(StyleTransferExplorerTest, UserStylesGoRightAfterTheNoneTileNewestFirstAndHandTheirFiles) {
  Presets(R"([{"Id":"1","Title":"Ink","Url":"https://img.example/ink.jpg"}])");
  Await(explorer->LoadAsync());
  chooser->picks = {Pickable("first.jpg")};
  Await(explorer->MyComputerPhotos());
  chooser->picks = {Pickable("second.png")};
  Await(explorer->MyComputerPhotos());
  // Each pick goes in at index 1 and pushes the earlier one down, so first.jpg starts there and
  // ends at index 2.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"None", "My Style", "My Style", "Ink"}));
  EXPECT_EQ(chooser->askedTypes.back(), (std::vector<std::string>{".jpg", ".png", ".jpeg"}));
  EXPECT_EQ(chooser->askedKinds.back(), Lumiva::AppManager::Recents::RecentItemType::Photo);
  const auto& items = explorer->StyleTransferEffects()->Items();
  EXPECT_EQ(fs::path(items[1]->IconUrl()).filename(), "second.png");
  EXPECT_EQ(fs::path(items[2]->IconUrl()).filename(), "first.jpg");
  // A user style is the mirror of a preset: its file goes into EffectVfile and AdditionalInfo
  // stays empty, where a preset leaves the file null and gives its address.
  for (std::size_t k : {1u, 2u}) {
    Await(explorer->OnStyleItemSelected(items[k]));
    const auto& record = *groups.back()->ResourceItems.at(0);
    EXPECT_EQ(record.EffectVfile, items[k]->VFile);
    EXPECT_EQ(record.AdditionalInfo, "");
    EXPECT_EQ(record.Text, "My Style");
  }
  // With nothing picked the list keeps its four tiles: None, two user styles and Ink. The
  // indicator must be down on this path too.
  chooser->picks.clear();
  Await(explorer->MyComputerPhotos());
  EXPECT_EQ(explorer->StyleTransferEffects()->Count(), 4u);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(StyleTransferExplorerTest, TheNoneTileAndAStyleWithoutAddressOrFileHandNothingAndLogOnce) {
  Presets(R"([{"Id":"2","Title":"Blank","Url":""}])");
  Await(explorer->LoadAsync());
  for (const auto& style : explorer->StyleTransferEffects()->Items()) {
    // Read afresh for each tile, so the check is one new entry per selection and entries from the
    // load do not count.
    const auto entries = LogEntries();
    Await(explorer->OnStyleItemSelected(style));
    EXPECT_EQ(LogEntries(), entries + 1) << style->Title().value_or("");
  }
  EXPECT_TRUE(groups.empty());
}

TEST_F(StyleTransferExplorerTest, AStartWithoutAPhotoHandsNothing) {
  Presets(R"([{"Id":"1","Title":"Ink","Url":"https://img.example/ink.jpg"}])");
  Await(explorer->LoadAsync());
  // Removed after the load, so the photo has to be looked for when a style is selected.
  explorer->StartResource->ResourceItems.clear();
  Await(explorer->OnStyleItemSelected(explorer->StyleTransferEffects()->Items()[1]));
  EXPECT_TRUE(groups.empty());
}

TEST_F(StyleTransferExplorerTest, AnUnreadableListFailsTheLoad) {
  Presets("{");
  EXPECT_THROW(Await(explorer->LoadAsync()), Platform::Runtime::InvalidOperationException);
  // A failed load leaves the list null, not empty.
  EXPECT_EQ(explorer->StyleTransferEffects(), nullptr);
}

TEST_F(StyleTransferExplorerTest, EachExplorerHasItsOwnPhotoId) {
  StyleTransferExplorerViewModel other;
  EXPECT_EQ(explorer->PhotoId().size(), 36u);
  EXPECT_NE(other.PhotoId(), explorer->PhotoId());
}

}  // namespace
