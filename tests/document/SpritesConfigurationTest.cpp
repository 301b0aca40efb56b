/*
 * Tests the table that tells the editor which commands, tools and settings groups each kind of
 * sprite offers. One fixture feeds small JSON texts to Table::FromFile, or places them in a
 * temporary package folder for the table shared by the process, and registers a fake commands
 * provider that lookups consult. A derived fixture loads the packaged configuration and checks its
 * names, order and completeness against the lists written out here. Global slots are saved and
 * restored around each test, because both the provider and the loaded table outlive a single call.
 */
#include "editor/document/SpritesConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/PathResolver.h"
#include "strings/TextData.h"
#include "strings/TextKey.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/TempDirectory.h"

using namespace LumivaPro::Editor;
using Table = SpritesConfiguration::Table;

namespace {

// A command that only has its title, recorded by the fake factory.
class TitledCommand : public ICommandItem {
 public:
  explicit TitledCommand(std::string title) : title_(std::move(title)) {}
  std::string ItemTitle() const override { return title_; }

 private:
  std::string title_;
};

// The seventeen commands of the editor, in the commands factory's order.
const std::vector<std::string> kEditorTitles = {"Group",  "UnGroup",   "Erase",   "Delete",     "Invert",     "Redo",
                                                "Reset",  "ResetCanvas", "Sketch", "Effect",     "Undo",       "Duplicate",
                                                "Replace", "EraserRedo", "EraserUndo", "Crop", "EraserReset"};

// The tool names a record may use. They are compared as exact text, so the blank in "Pixel
// Stretch" and its absence in "StyleTransfer" both matter.
const std::vector<std::string> kToolNames = {"Canvas",  "Images", "Text",  "Stickers", "Overlays", "Magic", "Brushes",
                                             "Pixel Stretch", "Polygon", "Filters", "Sketch", "Double Exposure",
                                             "Color Exposure", "Erase", "Person", "Draw", "Lasso", "Canvas Effect",
                                             "StyleTransfer", "Shape", "CollageGrid", "CollageTemplate", "Templates"};

// The settings panel's 65 keys, in the order it lists them.
const std::vector<std::string> kGroupKeys = {
    "WINDOWSPRITE_REPLACE_IMAGE", "WINDOWSPRITE_PHOTO_POSITION", "WINDOWSPRITE_PHOTO_ADJUST", "COLLAGE_POSITION",
    "COLLAGE_REPLACE_IMAGE", "COLLAGE_ADJUST", "POLYGON_STROKE", "POLYGON_ADJUST", "LUT_TEXTURE", "LUT_BLEND",
    "LUT_ADJUST", "STYLE_ADJUST", "STYLE_BLEND", "MAGIC_ADJUST", "MAGIC_BLEND", "PIXEL_STRETCH_POSITION",
    "STRETCH_POSITION", "BACKGROUND_SKETCH_PATTERN", "BACKGROUND_SKETCH_COLOR", "BACKGROUND_SKETCH_POSITION",
    "BACKGROUND_SKETCH_BLEND", "BACKGROUND_SKETCH_ADJUST", "POLYGON_SKETCH_COLOR", "POLYGON_SKETCH_BLEND",
    "POLYGON_SKETCH_ADJUST", "SKETCH_COLOR", "SKETCH_POSITION", "SKETCH_BLEND", "SKETCH_ADJUST",
    "DOUBLE_EXPOSURE_OVERLAY_POSITION", "DOUBLE_EXPOSURE_OVERLAY_BLEND", "DOUBLE_EXPOSURE_OVERLAY_ADJUST",
    "DOUBLE_EXPOSURE_BACKGROUND_ADJUST", "COLOR_EXPOSURE_OVERLAY_BLEND", "COLOR_EXPOSURE_OVERLAY_ADJUST",
    "COLOR_EXPOSURE_BACKGROUND_ADJUST", "IMAGE_CHOOSER_EXPOSURE", "PHOTO_POSITION", "PHOTO_BLEND", "PHOTO_ADJUST",
    "PHOTO_SHADOW", "STATIC_PHOTO_ADJUST", "MASK_POSITION", "MASK_BLEND", "MASK_ADJUST", "STICKER_ADJUST",
    "STICKER_BLEND", "STICKER_COLOR", "STICKER_SHADOW", "BRUSHES_BLEND", "BRUSHES_COLOR", "BRUSHES_DRAWING_ADJUST",
    "BRUSHES_ARTISTIC_ADJUST", "BRUSHES_DOTTED_ADJUST", "BRUSHES_ERASE_ADJUST", "TEXT_FONTS", "TEXT_COLOR",
    "TEXT_BLEND", "TEXT_STROKE", "TEXT_HIGHLIGHT", "TEXT_TEXTURE", "TEXT_PACKAGES", "CANVAS_COLOR",
    "CANVAS_GRADIENT", "CANVAS_BACKGROUND"};

// Walks the enum upwards from 0 until a value has no name. This relies on the values being
// contiguous: a gap would end the list early and hide the kinds after it.
std::vector<ResourceItemType> AllKinds() {
  std::vector<ResourceItemType> kinds;
  for (int value = 0; !ToString(static_cast<ResourceItemType>(value)).empty(); ++value)
    kinds.push_back(static_cast<ResourceItemType>(value));
  return kinds;
}

// Keeps order and repeats, since the tests compare both.
std::vector<std::string> Titles(const CommandItems& commands) {
  std::vector<std::string> titles;
  for (const auto& command : commands) titles.push_back(command->ItemTitle());
  return titles;
}

std::vector<std::string> Keys(const SpritesConfiguration::Groups& groups) {
  std::vector<std::string> keys;
  for (const auto& group : groups) keys.push_back(group->GroupKey);
  return keys;
}

class SpritesConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override { Provide(kEditorTitles); }

  // The commands factory holds one command per title, in this order.
  void Provide(const std::vector<std::string>& titles) {
    CommandItems commands;
    for (const auto& title : titles) commands.push_back(std::make_shared<TitledCommand>(title));
    // The lambda holds its own copy of the list, so it stays valid after this call returns.
    // Registering again replaces the earlier provider, which lets a test change the commands
    // halfway through.
    RegisterCommandItemsProvider([commands] { return commands; });
  }

  // A package folder whose configuration file holds `json`.
  void PackageWith(const std::string& json) {
    Lumiva::Testing::WriteText(package.Path() / "Assets/jsons/SpriteConfiguration/SpriteConfiguration.json", json);
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
  }

  // Each call overwrites the same file, so a test should load its table before asking for another
  // text. Tables read from here do not touch the one shared by the process.
  std::filesystem::path FileIn(const std::string& json) {
    auto path = package.Path() / "fixture.json";
    Lumiva::Testing::WriteText(path, json);
    return path;
  }

  // Declared first and so destroyed last: the global slots are put back after the folders and the
  // package directory are gone.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TempDirectory package;
};

// Built from edge cases. Photo names "A" twice and a command called "Nothing" that no provider
// offers, Text has no lists at all, and the third record differs from the first just in the case
// of its kind.
constexpr const char* kFixture = R"([
  {"SpriteType": "Photo",
   "ObjectModePrimaryCommands": ["C", "A", "B", "A", "Nothing"], "ObjectModeSecondaryCommands": ["B"],
   "BrushModePrimaryCommands": ["A"], "BrushModeSecondaryCommands": [],
   "Tools": ["Erase"],
   "SettingsGroups": [{"DisplayName": "win_blend", "GroupKey": "K1", "Tag": "x"},
                      {"DisplayName": "win_blend", "GroupKey": "K2", "Tag": "y"},
                      {"DisplayName": "win_blend", "GroupKey": "K3", "Tag": "x"}]},
  {"SpriteType": "Text"},
  {"SpriteType": "photo", "ObjectModePrimaryCommands": ["B"]}
])";

}  // namespace

TEST_F(SpritesConfigurationTest, ModesChooseTheListsAndNamesOrderTheCommands) {
  auto table = Table::FromFile(FileIn(kFixture));
  // Registered after the table was loaded, since commands are looked up on each call and not when
  // the file is read. "D" is offered but not named by the record, so it does not appear.
  Provide({"B", "A", "C", "D"});
  // Commands are ordered by the first place of their title in the record: C at 0, A at 1, B at 2.
  // A is named twice and so comes twice, both times at its first place and ahead of B. "Nothing"
  // matches no command and drops out.
  EXPECT_EQ(Titles(table->GetPrimaryCommands(ResourceItemType::Photo, Modes::ObjectMode)),
            (std::vector<std::string>{"C", "A", "A", "B"}));
  // Modes other than ObjectMode use the brush lists, and that includes None.
  for (Modes mode : {Modes::EraserMode, Modes::CropMode, Modes::None})
    EXPECT_EQ(Titles(table->GetPrimaryCommands(ResourceItemType::Photo, mode)), std::vector<std::string>{"A"});
  EXPECT_EQ(Titles(table->GetSecondaryCommands(ResourceItemType::Photo, Modes::ObjectMode)),
            std::vector<std::string>{"B"});
  // A list that is present but empty gives an empty result. This differs from a missing list,
  // which throws.
  EXPECT_TRUE(table->GetSecondaryCommands(ResourceItemType::Photo, Modes::EraserMode).empty());

  // Whatever the factory's order; a title it lists twice comes twice.
  Provide({"A", "C", "B", "C"});
  EXPECT_EQ(Titles(table->GetPrimaryCommands(ResourceItemType::Photo, Modes::ObjectMode)),
            (std::vector<std::string>{"C", "C", "A", "A", "B"}));
  // A missing list of names is an error here as well, and is not treated as an empty one.
  EXPECT_THROW(SpritesConfiguration::GetCommands(std::nullopt), Platform::Runtime::ArgumentNullException);
}

TEST_F(SpritesConfigurationTest, GroupsAreFilteredByTagIntoANewList) {
  auto table = Table::FromFile(FileIn(kFixture));
  // Without a tag all groups come back in file order. With "x" just K1 and K3 remain, and an
  // unknown tag gives an empty list instead of an exception.
  EXPECT_EQ(Keys(table->GetSettingsGroups(ResourceItemType::Photo)), (std::vector<std::string>{"K1", "K2", "K3"}));
  EXPECT_EQ(Keys(table->GetSettingsGroups(ResourceItemType::Photo, "x")), (std::vector<std::string>{"K1", "K3"}));
  EXPECT_TRUE(table->GetSettingsGroups(ResourceItemType::Photo, "nobody").empty());
  auto first = table->GetSettingsGroups(ResourceItemType::Photo, "x");
  // The caller owns the returned list: emptying it must not change what the next lookup finds.
  first.clear();
  EXPECT_EQ(table->GetSettingsGroups(ResourceItemType::Photo, "x").size(), 2u);
  EXPECT_EQ(table->GetAvailableTools(ResourceItemType::Photo), std::vector<std::string>{"Erase"});
}

TEST_F(SpritesConfigurationTest, AMissingRecordOrListFailsClearly) {
  auto table = Table::FromFile(FileIn(kFixture));
  // "photo" is not "Photo": kinds are matched exactly.
  try {
    // No record has this kind, so the lookup throws, and the message has to name the kind to be of
    // use to whoever edits the file.
    table->GetAvailableTools(ResourceItemType::Sticker);
    ADD_FAILURE();
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_NE(std::string(error.what()).find("Sticker"), std::string::npos) << error.what();
  }
  // The Text record exists but lacks every list, which is a different failure from a missing
  // record: ArgumentNullException with the parameter name "source". Groups are tried with and
  // without a tag, so both forms have to report it alike.
  const std::vector<std::function<void()>> withoutLists = {
      [&] { table->GetPrimaryCommands(ResourceItemType::Text, Modes::ObjectMode); },
      [&] { table->GetSecondaryCommands(ResourceItemType::Text, Modes::EraserMode); },
      [&] { table->GetAvailableTools(ResourceItemType::Text); },
      [&] { table->GetSettingsGroups(ResourceItemType::Text); },
      [&] { table->GetSettingsGroups(ResourceItemType::Text, "x"); },
  };
  for (const auto& lookup : withoutLists) {
    try {
      lookup();
      // Reached when a lookup throws nothing. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE();
    } catch (const Platform::Runtime::ArgumentNullException& error) {
      EXPECT_EQ(error.ParamName(), "source");
    }
  }
}

TEST_F(SpritesConfigurationTest, CommandsNeedTheWorkspacesProvider) {
  auto table = Table::FromFile(FileIn(kFixture));
  // The Photo record is complete, so the provider that was just cleared is the one thing left to
  // fail. The message has to say that it is not registered.
  RegisterCommandItemsProvider(nullptr);
  try {
    table->GetPrimaryCommands(ResourceItemType::Photo, Modes::ObjectMode);
    ADD_FAILURE();
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_NE(std::string(error.what()).find("not registered"), std::string::npos) << error.what();
  }
}

TEST_F(SpritesConfigurationTest, TheProcessTableIsReadOnceAndAFailedLoadFailsEveryUse) {
  // Three ways to be unreadable: an empty file, text that breaks off, and valid JSON whose top
  // level is an object instead of an array.
  for (const char* broken : {"", "[{\"SpriteType\": ", "{\"SpriteType\": \"Photo\"}"}) {
    SCOPED_TRACE(broken);
    // Isolates each pass. The outcome of the first load is kept in a global slot, so without this
    // the first broken text would decide the result for the later ones.
    Lumiva::Testing::RestoreGlobalSlots fresh;
    PackageWith(broken);
    // Used twice to show that the failure repeats, and that a second call does not find an empty
    // or half-read table.
    for (int use = 0; use < 2; ++use)
      EXPECT_ANY_THROW(SpritesConfiguration::GetAvailableTools(ResourceItemType::Photo)) << use;
    // Mended on disk, it still fails: the outcome of the first use stands.
    PackageWith(kFixture);
    EXPECT_ANY_THROW(SpritesConfiguration::LoadJson());
  }
  {
    Lumiva::Testing::RestoreGlobalSlots fresh;
    // The folder does not exist. The kind of exception is checked on both calls, so the second use
    // has to report the same cause as the first.
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", (package.Path() / "none").string());
    EXPECT_THROW(SpritesConfiguration::LoadJson(), Platform::Runtime::FileNotFoundException);
    EXPECT_THROW(SpritesConfiguration::GetSettingsGroups(ResourceItemType::Photo), Platform::Runtime::FileNotFoundException);
  }
  // The blocks above restored the slots on leaving, so no load has happened yet for this part and
  // the good file can be read.
  PackageWith(kFixture);
  Provide({"A"});
  // This first use reads the file. CropMode takes the brush list, which holds just "A".
  EXPECT_EQ(Titles(SpritesConfiguration::GetPrimaryCommands(ResourceItemType::Photo, Modes::CropMode)),
            std::vector<std::string>{"A"});
  // With the file gone, the lookups below can succeed only from the table already in memory.
  std::filesystem::remove(package.Path() / "Assets/jsons/SpriteConfiguration/SpriteConfiguration.json");
  EXPECT_EQ(SpritesConfiguration::GetAvailableTools(ResourceItemType::Photo), std::vector<std::string>{"Erase"});
  EXPECT_EQ(Keys(SpritesConfiguration::GetSettingsGroups(ResourceItemType::Photo, "y")), std::vector<std::string>{"K2"});
}

// The packaged file, checked against every rule it is written to.
class AuthoredSpritesConfigurationTest : public SpritesConfigurationTest {
 protected:
  void SetUp() override {
    // The base class registers the full set of editor commands, which the lookups in these tests
    // need. No package folder is substituted, so Current loads the real configuration.
    SpritesConfigurationTest::SetUp();
    table = SpritesConfiguration::Current();
  }
  std::shared_ptr<const Table> table;
};

TEST_F(AuthoredSpritesConfigurationTest, HoldsOneCompleteRecordPerKind) {
  std::vector<std::string> kinds;
  for (auto kind : AllKinds())
    if (kind != ResourceItemType::ShapeErase) kinds.push_back(ToString(kind));
  std::vector<std::string> types;
  for (const auto& record : table->Records()) {
    types.push_back(record->SpriteType);
    // This asks whether each list is present, not whether it has entries: an empty list passes,
    // while an absent one would make lookups throw.
    EXPECT_TRUE(record->ObjectModePrimaryCommands && record->ObjectModeSecondaryCommands &&
                record->BrushModePrimaryCommands && record->BrushModeSecondaryCommands && record->Tools &&
                record->SettingsGroups)
        << record->SpriteType;
  }
  EXPECT_EQ(types.size(), 25u);
  std::sort(types.begin(), types.end());
  std::sort(kinds.begin(), kinds.end());
  // Sorted lists are compared instead of sets, so a kind that is missing, unknown or recorded
  // twice shows up as a difference.
  EXPECT_EQ(types, kinds);
}

TEST_F(AuthoredSpritesConfigurationTest, NamesOnlyCommandsToolsAndGroupsThatExist) {
  const std::set<std::string> titles(kEditorTitles.begin(), kEditorTitles.end());
  const std::set<std::string> tools(kToolNames.begin(), kToolNames.end());
  std::map<std::string, std::size_t> keyOrder;
  for (std::size_t i = 0; i < kGroupKeys.size(); ++i) keyOrder[kGroupKeys[i]] = i;
  // Guards the list in this file: a key written twice would collapse into one map entry and give
  // fewer than 65.
  ASSERT_EQ(keyOrder.size(), 65u);
  std::set<std::string> tags;
  for (const auto& record : table->Records()) {
    SCOPED_TRACE(record->SpriteType);
    // The lists are dereferenced without a check, so this loop depends on each record being
    // complete.
    for (const auto* list : {&record->ObjectModePrimaryCommands, &record->ObjectModeSecondaryCommands,
                             &record->BrushModePrimaryCommands, &record->BrushModeSecondaryCommands})
      for (const auto& name : **list) EXPECT_TRUE(titles.count(name)) << name;
    for (const auto& name : *record->Tools) EXPECT_TRUE(tools.count(name)) << name;
    EXPECT_TRUE(record->ObjectModeSecondaryCommands->empty());
    // Groups have to follow the settings panel's order. Equal positions are allowed, so a key may
    // be repeated, for example under different tags, but a later group may not step back to an
    // earlier key.
    std::size_t previous = 0;
    for (const auto& group : *record->SettingsGroups) {
      auto found = keyOrder.find(group->GroupKey);
      ASSERT_NE(found, keyOrder.end()) << group->GroupKey;
      EXPECT_GE(found->second, previous) << group->GroupKey;
      previous = found->second;
      // Brushes is the one kind whose groups carry tags. They are gathered here and compared as a
      // whole after the loop, while the other kinds must leave the tag empty.
      if (record->SpriteType == "Brushes")
        tags.insert(group->Tag);
      else
        EXPECT_EQ(group->Tag, "") << group->GroupKey;
      // The display name has to lead to a known text key with a default text that is not empty.
      // The key is asserted first because its value is the index into the table of defaults.
      auto key = LocalizeRes::Resources::TextKeyFromName(group->DisplayNameKey());
      ASSERT_TRUE(key) << group->DisplayNameKey();
      EXPECT_STRNE(LocalizeRes::Resources::TextData::kDefaults[static_cast<std::size_t>(*key)], "")
          << group->DisplayNameKey();
    }
  }
  EXPECT_EQ(tags, (std::set<std::string>{"Drawing", "Dotted", "Artistic", "EraserBrush"}));
}

TEST_F(AuthoredSpritesConfigurationTest, ExactlyTheErasableKindsOfferTheEraser) {
  // Thirteen kinds. The check runs both ways: a listed kind without "Erase" fails, and so does a
  // kind that has it without being listed.
  const std::set<std::string> erasable = {"Photo",          "Sticker",      "Mask",        "Magic",   "Lut",
                                          "Polygon",        "Sketch",       "SketchPolygon", "SketchBackground",
                                          "Stretch",        "PixelStretch", "CanvasEffect",  "StyleTransfer"};
  for (const auto& record : table->Records()) {
    SCOPED_TRACE(record->SpriteType);
    const auto& commands = *record->ObjectModePrimaryCommands;
    const bool erases = std::find(commands.begin(), commands.end(), "Erase") != commands.end();
    EXPECT_EQ(erases, erasable.count(record->SpriteType) == 1);
    // The eraser needs its tool and both brush lists, so these are filled exactly when "Erase" is
    // offered. A record with just some of them would open a mode with missing parts.
    EXPECT_EQ(!record->Tools->empty(), erases);
    EXPECT_EQ(!record->BrushModePrimaryCommands->empty(), erases);
    EXPECT_EQ(!record->BrushModeSecondaryCommands->empty(), erases);
  }
  EXPECT_FALSE(table->GetSettingsGroups(ResourceItemType::Canvas).empty());
  EXPECT_FALSE(table->GetSettingsGroups(ResourceItemType::Polygon).empty());
}

// As the editor's mode handlers walk it.
TEST_F(AuthoredSpritesConfigurationTest, ServesTheModeHandlers) {
  for (const auto& record : table->Records()) {
    SCOPED_TRACE(record->SpriteType);
    // Dereferenced directly, so each SpriteType in the file has to be a name the parser knows.
    auto kind = *ParseResourceItemType(record->SpriteType);
    // Equality with the record's own list means each name finds exactly one command and no name is
    // repeated, since an unknown name would drop out and a repeated one would be regrouped.
    EXPECT_EQ(Titles(SpritesConfiguration::GetPrimaryCommands(kind, Modes::ObjectMode)),
              *record->ObjectModePrimaryCommands);
    const auto& commands = *record->ObjectModePrimaryCommands;
    // Kinds without the eraser have empty brush lists, so the checks below do not apply to them.
    if (std::find(commands.begin(), commands.end(), "Erase") == commands.end()) continue;
    auto tools = SpritesConfiguration::GetAvailableTools(kind);
    EXPECT_NE(std::find(tools.begin(), tools.end(), "Erase"), tools.end());
    // The provider lists EraserRedo before EraserUndo, so this order can come only from the
    // record.
    EXPECT_EQ(Titles(SpritesConfiguration::GetPrimaryCommands(kind, Modes::EraserMode)),
              (std::vector<std::string>{"EraserUndo", "EraserRedo", "EraserReset"}));
  }
  // Filtering by tag keeps the panel's order, and leaves out the adjust groups of the other three
  // brush tags.
  EXPECT_EQ(Keys(SpritesConfiguration::GetSettingsGroups(ResourceItemType::Brushes, "Drawing")),
            (std::vector<std::string>{"BRUSHES_BLEND", "BRUSHES_COLOR", "BRUSHES_DRAWING_ADJUST"}));
}
