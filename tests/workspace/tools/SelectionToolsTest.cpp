/*
 * Drives the tools that turn chosen resource items into sprites and checks what they make,
 * restyle, title, group or remove. A group of items goes to a tool together with the document, and
 * the sprites already there, above all the current one, decide between creating and restyling.
 * Titles and initial settings are written back into the items passed in, so the tests keep hold of
 * those. Several sprite kinds are registered as recording versions, which shows which item reached
 * which sprite.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WorkspaceTestSupport.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/TextSpriteViewModel.h"
#include "editor/workspace/DefaultContext.h"
#include "editor/workspace/StartContext.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/runtime/Exceptions.h"
#include "strings/LocalizedStrings.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using LumivaPro::EditorStartedContext::Contexts::StartType;
using Resource = std::shared_ptr<ResourceContext>;
using Sprite = std::shared_ptr<SpriteViewModelBase>;

namespace {

// A sprite of a test kind that keeps every item it is restyled with.
class RecordingSprite : public TestSprite {
 public:
  using TestSprite::TestSprite;
  // Records the item and completes at once, without passing it to the base class, so nothing about
  // the sprite changes.
  Task ApplySettingsOnSprite(Resource resource) override {
    applied.push_back(resource);
    co_return;
  }
  std::vector<Resource> applied;
};

// The real text kind, keeping the items it is restyled with.
class RecordingText : public TextSpriteViewModel {
 public:
  using TextSpriteViewModel::TextSpriteViewModel;
  Task ApplySettingsOnSprite(Resource resource) override {
    // The item is stored before it is moved on to the real restyling; after the move the parameter
    // would be empty.
    applied.push_back(resource);
    return TextSpriteViewModel::ApplySettingsOnSprite(std::move(resource));
  }
  std::vector<Resource> applied;
};

class SelectionToolsTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    UseWorkspaceTools();
    ImageSpriteViewModel::RegisterKind();
    // Registered under the real kind's name, so the text tool makes recording sprites without
    // knowing it.
    SpriteFactory::Register("TextSpriteViewModel", [](ToolType tool, auto services, auto drawing) -> Sprite {
      return std::make_shared<RecordingText>(tool, services, drawing);
    });
    // These kinds are replaced by plain recorders, which need no effect files or pictures. The
    // image kind stays real, and its items therefore come with a picture file.
    for (const char* kind : {"MagicSpriteViewModel", "RunoutSpriteViewModel", "LutEffectSpriteViewModel",
                             "SketchSpriteViewModel", "ExposureSpriteViewModel", "CanvasSpriteViewModel"})
      SpriteFactory::Register(kind, [](ToolType tool, auto services, auto drawing) -> Sprite {
        return std::make_shared<RecordingSprite>(tool, services, drawing);
      });
  }

  void TearDown() override {
    // The language setting outlives a test, so it is reset here to keep the German of one test out
    // of the next.
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    WorkspaceTest::TearDown();
  }

  std::shared_ptr<SpritesModel> Document() const { return host->document; }
  std::shared_ptr<ToolModelBase> Tool(ToolKind kind) { return ToolModelBase::Resolve(kind); }
  // A photo, sticker or overlay item over a small picture file.
  Resource PictureItem(ResourceItemType type = ResourceItemType::Photo) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = type;
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    // The counter gives a new file name per item, so a later picture does not overwrite one that
    // an earlier sprite was made from.
    item->ItemVFile = WritePicture("picture" + std::to_string(++pictures_) + ".png", Lumiva::Testing::Gradient(8, 6));
    return item;
  }
  // An item with no file, for the kinds that are recorded or made of text. Its fresh group id
  // keeps separately chosen items from counting as one group.
  Resource Item(ResourceItemType type) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = type;
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    return item;
  }
  static std::shared_ptr<LumivaPro::EditorStartedContext::Contexts::StartContext> DefaultStart() {
    auto start = std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(nullptr);
    start->StartType(StartType::Default);
    return start;
  }
  static std::shared_ptr<GroupResource> Group(std::vector<Resource> items) {
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = std::move(items);
    return group;
  }
  // Await passes a tool's failure on to the caller, which is what the tests that expect an
  // exception rely on.
  void Select(ToolKind kind, const std::shared_ptr<GroupResource>& group) {
    Await(Tool(kind)->OnResourceItemSelected(Document(), group));
  }
  std::vector<std::string> Titles(const GroupResource& group) {
    std::vector<std::string> titles;
    // A title that was not set becomes a visible placeholder, so it cannot be mistaken for an
    // empty one in a comparison.
    for (const auto& item : group.ResourceItems) titles.push_back(item->LayerItemTitle.value_or("(none)"));
    return titles;
  }
  std::size_t CountOf(ToolType type) const {
    std::size_t count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& sprite : *Document()->Sprites()) count += sprite->SpriteType() == type;
    return count;
  }
  // A filter item: an effect file is present.
  Resource FilterItem(std::optional<std::string> additionalInfo = std::nullopt) {
    auto item = Item(ResourceItemType::Lut);
    // The list is created so that the member is not null, but it has no entries.
    item->Resources = std::make_shared<std::vector<std::shared_ptr<Lumiva::IO::VFile>>>();
    item->AdditionalInfo = std::move(additionalInfo);
    return item;
  }

 private:
  // Raised before use, so the first file is picture1.png.
  int pictures_ = 0;
};

}  // namespace

TEST_F(SelectionToolsTest, NumberedTitlesCountTheSpritesOfTheToolsOwnKind) {
  struct Case {
    ToolKind tool;
    ResourceItemType type;
    std::string key;
    std::size_t items;
    std::vector<int> numbers;
  };
  // The steps share one document, so the numbers carry on. After three photos and a sticker the
  // next photos are 4 and 5, and the second sticker is 2, because sprites of other kinds are not
  // counted.
  const std::vector<Case> steps = {
      {ToolKind::PhotoToolModel, ResourceItemType::Photo, "gen_photos", 3, {1, 2, 3}},
      {ToolKind::StickerToolModel, ResourceItemType::Sticker, "gen_sticker", 1, {1}},
      {ToolKind::PhotoToolModel, ResourceItemType::Photo, "gen_photos", 2, {4, 5}},
      {ToolKind::StickerToolModel, ResourceItemType::Sticker, "gen_sticker", 1, {2}},
      {ToolKind::MaskToolModel, ResourceItemType::Mask, "gen_mask", 1, {1}},
  };
  for (const auto& step : steps) {
    std::vector<Resource> items;
    for (std::size_t i = 0; i < step.items; ++i) items.push_back(PictureItem(step.type));
    auto group = Group(items);
    Select(step.tool, group);
    std::vector<std::string> expected;
    for (int number : step.numbers) expected.push_back(Lookup(step.key) + " " + std::to_string(number));
    EXPECT_EQ(Titles(*group), expected) << ToString(step.tool);
  }
  EXPECT_EQ(CountOf(ToolType::AddPhoto), 5U);
  EXPECT_EQ(CountOf(ToolType::Sticker), 2U);
  // Five photos, two stickers and one mask make the eight.
  EXPECT_EQ(Document()->Sprites()->Count(), 8U);
}

TEST_F(SelectionToolsTest, GroupTitlesOfOverlaysAndSketchesNameOnlyGroupsOfSeveral) {
  auto one = Group({PictureItem(ResourceItemType::Mask)});
  Select(ToolKind::MaskToolModel, one);
  // A group of one gets an empty title, which is different from a title that was left unset.
  EXPECT_EQ(one->GroupTitle, std::optional<std::string>(""));
  auto two = Group({PictureItem(ResourceItemType::Mask), PictureItem(ResourceItemType::Mask)});
  Select(ToolKind::MaskToolModel, two);
  EXPECT_EQ(two->GroupTitle, Lookup("gen_mask"));

  auto sketch = Tool(ToolKind::SketchToolModel);
  // The sketch tool is given its start context before the selection, as the start type decides
  // what happens to the sprites already there.
  sketch->SetupItemsExplorer(DefaultStart());
  auto sketches = Group({Item(ResourceItemType::Sketch), Item(ResourceItemType::Sketch)});
  Await(sketch->OnResourceItemSelected(Document(), sketches));
  EXPECT_EQ(sketches->GroupTitle, Lookup("win_effect_sketch"));
  EXPECT_EQ(Titles(*sketches), (std::vector<std::string>{Lookup("win_effect_sketch") + " 1", Lookup("win_effect_sketch") + " 2"}));
}

TEST_F(SelectionToolsTest, TextsMakeLayersTitledByTheirTextAndNumberedGroups) {
  auto a = Item(ResourceItemType::Text);
  a->Text = "Alpha";
  auto b = Item(ResourceItemType::Text);
  b->Text = "Beta";
  auto group = Group({a, b});
  Select(ToolKind::TextToolModel, group);
  EXPECT_EQ(Titles(*group), (std::vector<std::string>{"Alpha", "Beta"}));
  // The number counts the text groups and not the texts: two texts make group 1, and the next two
  // make group 2 and not 3.
  EXPECT_EQ(group->GroupTitle, Lookup("category_text") + " 1");
  auto c = Item(ResourceItemType::Text);
  c->Text = "Gamma";
  auto d = Item(ResourceItemType::Text);
  d->Text = "Delta";
  auto second = Group({c, d});
  Select(ToolKind::TextToolModel, second);
  EXPECT_EQ(second->GroupTitle, Lookup("category_text") + " 2");
  EXPECT_EQ(CountOf(ToolType::AddText), 4U);
}

TEST_F(SelectionToolsTest, AMixedTextSelectionRestylesTheCurrentTextAndCreatesNothing) {
  auto hello = Item(ResourceItemType::Text);
  hello->Text = "Hello";
  Select(ToolKind::TextToolModel, Group({hello}));
  auto text = std::dynamic_pointer_cast<RecordingText>(Document()->CurrentSprite());
  ASSERT_NE(text, nullptr);
  auto style = Item(ResourceItemType::Text);
  style->FontName = "Liberation Sans";
  auto withText = Item(ResourceItemType::Text);
  withText->Text = "World";
  // One item without a text is enough to turn the selection into a restyle. The item with just a
  // font is applied, and "World" is neither applied nor made into a layer.
  Select(ToolKind::TextToolModel, Group({style, withText}));
  ASSERT_EQ(text->applied.size(), 1U);
  EXPECT_EQ(text->applied[0], style);
  EXPECT_EQ(Document()->Sprites()->Count(), 1U);

  // With a photo current, nothing happens.
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  // The same selection now finds a photo as the current sprite, so there is no text to restyle.
  // The count of 2 is the text and the photo.
  Select(ToolKind::TextToolModel, Group({style, withText}));
  EXPECT_EQ(text->applied.size(), 1U);
  EXPECT_EQ(Document()->Sprites()->Count(), 2U);
}

TEST_F(SelectionToolsTest, ASecondMagicItemRestylesTheOneMagicSprite) {
  auto first = Item(ResourceItemType::Magic);
  Select(ToolKind::MagicToolModel, Group({first}));
  ASSERT_EQ(CountOf(ToolType::Magic), 1U);
  EXPECT_EQ(first->LayerItemTitle, Lookup("effect_magic"));
  auto magic = std::dynamic_pointer_cast<RecordingSprite>(Document()->CurrentSprite());
  ASSERT_NE(magic, nullptr);
  // Making a photo moves the selection off the magic sprite, so the tool has to find the sprite in
  // the document and not through the selection.
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  auto second = Item(ResourceItemType::Magic);
  Select(ToolKind::MagicToolModel, Group({second}));
  EXPECT_EQ(CountOf(ToolType::Magic), 1U);
  // The list holds the second item alone, since the first one went into creating the sprite and
  // was not applied as a restyle.
  ASSERT_EQ(magic->applied.size(), 1U);
  EXPECT_EQ(magic->applied[0], second);
}

TEST_F(SelectionToolsTest, ANoneGroupChangesNothingInTheMagicToolAndFailsTheOthersCleanly) {
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  // This is a copy of the list, and comparing it later checks the same sprites in the same order.
  const auto before = Document()->Sprites()->Items();
  Select(ToolKind::MagicToolModel, nullptr);
  EXPECT_EQ(Document()->Sprites()->Items(), before);
  for (ToolKind kind : {ToolKind::PhotoToolModel, ToolKind::StickerToolModel, ToolKind::MaskToolModel,
                        ToolKind::TextToolModel, ToolKind::SketchToolModel, ToolKind::RunoutToolModel,
                        ToolKind::LutEffectToolModel, ToolKind::CanvasToolModel, ToolKind::DoubleExposureToolModel,
                        ToolKind::ColorExposureToolModel, ToolKind::BrushesToolModel, ToolKind::ShapeEraseToolModel}) {
    // The try block is used so that the parameter name can be checked as well. A tool that does
    // not throw is reported by name and the loop goes on to the next.
    try {
      Select(kind, nullptr);
      ADD_FAILURE() << ToString(kind) << " took none";
    } catch (const Platform::Runtime::ArgumentNullException& error) {
      EXPECT_EQ(error.ParamName(), "groupResource") << ToString(kind);
    }
    EXPECT_EQ(Document()->Sprites()->Items(), before) << ToString(kind);
  }
}

TEST_F(SelectionToolsTest, AnEmptyGroupFailsBeforeAnyChangeInTheToolsThatReadItsFirstItem) {
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  // With a runout sprite in place the runout tool has something to restyle, so its failure comes
  // from the empty group and not from a missing target.
  Select(ToolKind::RunoutToolModel, Group({Item(ResourceItemType::Stretch)}));
  const auto before = Document()->Sprites()->Items();
  const auto current = Document()->CurrentSprite();
  for (ToolKind kind : {ToolKind::CanvasToolModel, ToolKind::MagicToolModel, ToolKind::LutEffectToolModel,
                        ToolKind::RunoutToolModel, ToolKind::BrushesToolModel, ToolKind::ShapeEraseToolModel}) {
    EXPECT_THROW(Select(kind, Group({})), Platform::Runtime::ArgumentException) << ToString(kind);
    EXPECT_EQ(Document()->Sprites()->Items(), before) << ToString(kind);
    // The selection is compared too, because a tool that picks its target before reading the group
    // would leave the sprites alone and still move the selection.
    EXPECT_EQ(Document()->CurrentSprite(), current) << ToString(kind);
  }
}

TEST_F(SelectionToolsTest, TheNoneFilterRemovesTheFilterAndAFilterOnAFilterRestylesIt) {
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  auto photo = Document()->CurrentSprite();
  Select(ToolKind::LutEffectToolModel, Group({FilterItem()}));
  auto filter = std::dynamic_pointer_cast<RecordingSprite>(Document()->CurrentSprite());
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->SpriteType(), ToolType::Effect);

  auto restyle = FilterItem();
  // The current sprite is the filter itself, so the new item is applied to it and no second filter
  // is made.
  Select(ToolKind::LutEffectToolModel, Group({restyle}));
  ASSERT_EQ(filter->applied.size(), 1U);
  EXPECT_EQ(filter->applied[0], restyle);
  EXPECT_EQ(CountOf(ToolType::Effect), 1U);

  // "None" in the additional info marks the item that takes a filter away; the photo below is left
  // as the one sprite.
  Select(ToolKind::LutEffectToolModel, Group({FilterItem("None")}));
  EXPECT_EQ(CountOf(ToolType::Effect), 0U);
  EXPECT_EQ(Document()->Sprites()->Items(), std::vector<Sprite>{photo});
}

TEST_F(SelectionToolsTest, AFilterOverAPhotoEndsGroupedWithItCentredInInvariantText) {
  // German writes decimals with a comma, so text made with the user's language would give "8,5"
  // where the settings need "8.5".
  Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  auto photo = Document()->CurrentSprite();
  photo->CanvasLeft(10.5);
  photo->CanvasTop(3.25);
  photo->Width(21);
  photo->Height(10.5F);
  auto item = FilterItem();
  auto group = Group({item});
  Select(ToolKind::LutEffectToolModel, group);
  auto filter = Document()->CurrentSprite();
  ASSERT_NE(filter, photo);
  EXPECT_EQ(item->LayerItemTitle, Lookup("win_filters"));
  const auto& settings = *item->ResourceInitialSettings;
  // The centre of the photo: 10.5 + 21 / 2 = 21 across and 3.25 + 10.5 / 2 = 8.5 down.
  EXPECT_EQ(settings.GetStringValue("Translation"), "21 8.5");
  EXPECT_EQ(settings.GetFloatValue("Width"), 21);
  EXPECT_EQ(settings.GetFloatValue("Height"), 10.5F);
  EXPECT_EQ(filter->GroupId(), photo->GroupId());
  ASSERT_NE(Document()->CurrentGroup(), nullptr);
  // The filter comes before its photo in the group, and both share the photo's group id.
  EXPECT_EQ(Document()->CurrentGroup()->Sprites()->Items(), (std::vector<Sprite>{filter, photo}));
  EXPECT_EQ(Document()->SpritesGroups()->Count(), 1U);
}

TEST_F(SelectionToolsTest, AFilterAgainOverItsPhotoReplacesTheOldFilterAndKeepsThePhoto) {
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  auto photo = Document()->CurrentSprite();
  Select(ToolKind::LutEffectToolModel, Group({FilterItem()}));
  auto first = Document()->CurrentSprite();
  // The user picks the photo inside the group, then another filter.
  Document()->CurrentSprite(photo);
  // With the photo current the tool makes a new filter and does not restyle, so the earlier filter
  // of the group has to go or the two would add up.
  Select(ToolKind::LutEffectToolModel, Group({FilterItem()}));
  auto second = Document()->CurrentSprite();
  EXPECT_NE(second, first);
  EXPECT_FALSE(Document()->Sprites()->Contains(first));
  EXPECT_TRUE(Document()->Sprites()->Contains(photo));
  EXPECT_EQ(CountOf(ToolType::Effect), 1U);
  EXPECT_EQ(second->GroupId(), photo->GroupId());
}

TEST_F(SelectionToolsTest, AQuickSketchLeavesOnlyTheFirstSpriteBeforeItsOwn) {
  // Three photos are chosen so that there are two to lose: a quick start keeps the sprite at index
  // 0 and puts the sketch after it.
  Select(ToolKind::PhotoToolModel, Group({PictureItem(), PictureItem(), PictureItem()}));
  auto first = (*Document()->Sprites())[0];
  auto sketch = Tool(ToolKind::SketchToolModel);
  auto quick = std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(nullptr);
  quick->StartType(StartType::Quick);
  sketch->SetupItemsExplorer(quick);
  Select(ToolKind::SketchToolModel, Group({Item(ResourceItemType::Sketch)}));
  ASSERT_EQ(Document()->Sprites()->Count(), 2U);
  EXPECT_EQ((*Document()->Sprites())[0], first);
  EXPECT_EQ((*Document()->Sprites())[1]->SpriteType(), ToolType::Sketch);
}

TEST_F(SelectionToolsTest, ASketchIsPlacedOverTheCurrentSpriteUnlessTheExplorerHandsADefault) {
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  auto photo = Document()->CurrentSprite();
  photo->CanvasLeft(4);
  photo->CanvasTop(6);
  photo->Width(8);
  photo->Height(2);
  auto sketch = Tool(ToolKind::SketchToolModel);
  sketch->SetupItemsExplorer(DefaultStart());
  auto placed = Item(ResourceItemType::Sketch);
  Select(ToolKind::SketchToolModel, Group({placed}));
  ASSERT_NE(placed->ResourceInitialSettings, nullptr);
  // The centre of the photo again: 4 + 8 / 2 = 8 and 6 + 2 / 2 = 7.
  EXPECT_EQ(placed->ResourceInitialSettings->GetStringValue("Translation"), "8 7");

  // The photo is made current again because the first sketch took the selection. The explorer's
  // flag is then what differs from the first run, and with it set the item gets no initial
  // settings.
  Document()->CurrentSprite(photo);
  std::dynamic_pointer_cast<StandInSketchExplorer>(ExplorerNamed("SketchExplorerViewModel"))->DefaultOrRecent(true);
  auto recent = Item(ResourceItemType::Sketch);
  Select(ToolKind::SketchToolModel, Group({recent}));
  EXPECT_EQ(recent->ResourceInitialSettings, nullptr);
}

TEST_F(SelectionToolsTest, ExposureItemsPairWithTheSpritesUpToTheShorterList) {
  // The item's type decides the kind of sprite, so the photo tool makes five exposure sprites
  // here, one per selection.
  for (int i = 0; i < 5; ++i) Select(ToolKind::PhotoToolModel, Group({Item(ResourceItemType::DoubleExposureBackground)}));
  ASSERT_EQ(Document()->Sprites()->Count(), 5U);
  auto items = Group({Item(ResourceItemType::DoubleExposureBackground), Item(ResourceItemType::DoubleExposureBackground),
                      Item(ResourceItemType::DoubleExposureBackground)});
  Select(ToolKind::DoubleExposureToolModel, items);
  for (std::size_t k = 0; k < 5; ++k) {
    auto sprite = std::dynamic_pointer_cast<RecordingSprite>((*Document()->Sprites())[k]);
    ASSERT_NE(sprite, nullptr);
    // Items and sprites are matched by position, so three items reach sprites 0 to 2 and the last
    // two sprites receive nothing.
    if (k < 3) {
      ASSERT_EQ(sprite->applied.size(), 1U) << k;
      EXPECT_EQ(sprite->applied[0], items->ResourceItems[k]);
    } else {
      EXPECT_TRUE(sprite->applied.empty()) << k;
    }
  }
  // Exposure titles carry no number, so the three are equal.
  EXPECT_EQ(Titles(*items), std::vector<std::string>(3, Lookup("win_double_exposure")));

  // More items than sprites: the surplus is left.
  std::vector<Resource> many;
  for (int i = 0; i < 7; ++i) many.push_back(Item(ResourceItemType::ColorExposureBackground));
  auto colour = Group(many);
  Select(ToolKind::ColorExposureToolModel, colour);
  // Seven items meet five sprites: index 4 is the last with a partner, and index 5 keeps its title
  // unset.
  EXPECT_EQ(colour->ResourceItems[4]->LayerItemTitle, Lookup("win_color_exposure"));
  EXPECT_EQ(colour->ResourceItems[5]->LayerItemTitle, std::nullopt);
}

TEST_F(SelectionToolsTest, ARunoutItemWithAPhotoCurrentRestylesTheRunoutSprite) {
  auto makes = Item(ResourceItemType::Stretch);
  Select(ToolKind::RunoutToolModel, Group({makes}));
  // Making the runout sprite leaves the item without a title; the restyle further down does set
  // one.
  EXPECT_EQ(makes->LayerItemTitle, std::nullopt);
  auto runout = std::dynamic_pointer_cast<RecordingSprite>(Document()->CurrentSprite());
  ASSERT_NE(runout, nullptr);
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  auto photo = Document()->CurrentSprite();
  auto restyle = Item(ResourceItemType::Stretch);
  Select(ToolKind::RunoutToolModel, Group({restyle}));
  ASSERT_EQ(runout->applied.size(), 1U);
  EXPECT_EQ(runout->applied[0], restyle);
  EXPECT_EQ(restyle->LayerItemTitle, Lookup("win_pixel_stretch"));
  EXPECT_EQ(CountOf(ToolType::Runout), 1U);
  // The runout sprite is found by its kind and restyled in place, so the user's selection stays on
  // the photo.
  EXPECT_EQ(Document()->CurrentSprite(), photo);
}

TEST_F(SelectionToolsTest, TheCanvasToolSelectsAndRestylesTheDocumentsCanvas) {
  auto canvasTool = Tool(ToolKind::CanvasToolModel);
  Select(ToolKind::PhotoToolModel, Group({PictureItem()}));
  auto photo = Document()->CurrentSprite();
  // No canvas: the current sprite stays.
  Await(canvasTool->Start(host));
  EXPECT_EQ(Document()->CurrentSprite(), photo);
  // Starting without a canvas is allowed and does nothing, but an item needs a canvas to go to, so
  // choosing one fails.
  EXPECT_THROW(Select(ToolKind::CanvasToolModel, Group({Item(ResourceItemType::Canvas)})),
               Platform::Runtime::InvalidOperationException);

  Select(ToolKind::PhotoToolModel, Group({Item(ResourceItemType::Canvas)}));
  auto canvas = std::dynamic_pointer_cast<RecordingSprite>(Document()->CurrentSprite());
  ASSERT_NE(canvas, nullptr);
  // The flag is worded the other way round: false marks this sprite as the document's canvas,
  // which the tool can then find.
  canvas->IsNotCanvas(false);
  Document()->CurrentSprite(photo);
  Await(canvasTool->Start(host));
  EXPECT_EQ(Document()->CurrentSprite(), canvas);
  // The selection goes back to the photo, so the item can reach the canvas only if the tool looks
  // it up again by itself.
  Document()->CurrentSprite(photo);
  auto colour = Item(ResourceItemType::Canvas);
  Select(ToolKind::CanvasToolModel, Group({colour}));
  ASSERT_EQ(canvas->applied.size(), 1U);
  EXPECT_EQ(canvas->applied[0], colour);
}
