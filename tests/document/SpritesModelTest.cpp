/*
 * Drives a whole document model through generating, selecting, copying, grouping, removing and key
 * presses, and checks that three views of it agree: the flat list of sprites, the list of groups
 * and the stack of engine layers. Items go in through Generate, operations run on the model,
 * messages land in a recorded list, and ExpectConsistent compares the views afterwards. Small
 * sprite kinds registered in SetUp supply the layer layouts that make ordering hard: a bottom
 * layer, companion layers and a background outside any block. The group list and the test helpers
 * run top first, while engine indices count from the bottom.
 */
#include "editor/document/SpritesModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/DocumentServices.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/LayerBlocks.h"
#include "editor/document/SpriteFactory.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/ServiceProvider.h"
#include "platform/ui/window/WindowEventArgs.h"
#include "shell/ServiceRegistrations.h"
#include "strings/LocalizedStrings.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Runtime::NotifyCollectionChangedAction;
using Platform::Security::Guid;
using Platform::UI::VirtualKey;
using Sprite = SpritesModel::Sprite;

namespace {

// Like the canvas: its layer goes under the others, it is no object to move and cannot be
// deleted.
class CanvasLikeSprite : public TestSprite {
 public:
  // IsNotCanvas(false) is what keeps this sprite out of multi-selections and arrow moves;
  // IsDeletable below is a separate rule, read by the Delete key.
  CanvasLikeSprite(ToolType tool, SpriteFactory::Services services, SpriteFactory::Drawing drawing)
      : TestSprite(tool, std::move(services), std::move(drawing)) {
    IsNotCanvas(false);
    TextureWidth = 16;
    TextureHeight = 12;
  }
  bool IsDeletable() const override { return false; }
  Task AdjustAndAddDxLayer() override {
    // Index 0 is the bottom of the engine's stack. On an empty engine AddLayer puts the layer at
    // that same index, so both branches end with this sprite lowest.
    if (DrawingService()->GetDXLayersCount() > 0)
      DrawingService()->AddLayerAt(DxLayer(), 0);
    else
      DrawingService()->AddLayer(DxLayer());
    co_return;
  }
};

// A kind with layers above its own that move with it.
class CompanionSprite : public TestSprite {
 public:
  CompanionSprite(int companions, ToolType tool, SpriteFactory::Services services, SpriteFactory::Drawing drawing)
      : TestSprite(tool, std::move(services), std::move(drawing)) {
    // Set in the constructor so that the count is known before the layers are made. The companions
    // are part of LayerBlock and must stay directly above the sprite's own layer through every
    // reordering.
    CompanionCount = companions;
  }
};

// Like the sketch of the sixth style: its layer on top, and a background directly above the
// bottom layer that belongs to no block.
class SketchLikeSprite : public TestSprite {
 public:
  using TestSprite::TestSprite;
  Task AdjustAndAddDxLayer() override {
    // The sprite's own layer has to go in first: it guarantees at least one layer, so that index 1
    // exists. With a canvas at index 0 the background then lies directly over it.
    co_await TestSprite::AdjustAndAddDxLayer();
    Background = NewLayer();
    DrawingService()->AddLayerAt(Background, 1);
    // The mark tells the layer blocks that this layer is left out on purpose. Reordering must
    // neither count it with a sprite nor carry it away from the bottom.
    DrawingService()->Blocks().Mark(Background, UnplacedLayer::SketchBackground);
  }
  // LayerBlock does not contain the background, so it is taken out here, before the base class
  // disposes of the rest. Otherwise it would stay on the engine after its sprite was gone.
  void DisposeAdditionalResources() override {
    DisposeDxLayerAndRemoveFromEngine(Background);
    TestSprite::DisposeAdditionalResources();
  }
  std::shared_ptr<Inkora::Layer> Background;
};

// A kind whose set-up fails after its layer was added.
class FailingSprite : public TestSprite {
 public:
  FailingSprite(ToolType tool, SpriteFactory::Services services, SpriteFactory::Drawing drawing)
      : TestSprite(tool, std::move(services), std::move(drawing)) {
    // The text of the resulting error carries this step name, which is how the test below
    // recognises the failure.
    FailAt = "ApplyInitialSettings";
  }
};

// One message from the model, with its key and the sprite or group it carried.
struct Message {
  std::string key;
  std::shared_ptr<Platform::Runtime::Object> payload;
};

class SpritesModelTest : public SpriteTest {
 protected:
  // The base fixture comes first, since the engine, the services and the picture folder are needed
  // by what follows. The kinds are registered before the model generates anything, because the
  // factory finds them by name.
  void SetUp() override {
    SpriteTest::SetUp();
    service->SetUpEngine(CanvasSize(1600, 1200));
    ImageSpriteViewModel::RegisterKind();
    SpriteFactory::Register("CanvasSpriteViewModel", [](ToolType tool, auto services, auto drawing) {
      return std::make_shared<CanvasLikeSprite>(tool, std::move(services), std::move(drawing));
    });
    SpriteFactory::Register("CollageFrameSpriteViewModel", [](ToolType tool, auto services, auto drawing) {
      return std::make_shared<TestSprite>(tool, std::move(services), std::move(drawing));
    });
    SpriteFactory::Register("TextSpriteViewModel", [](ToolType tool, auto services, auto drawing) {
      return std::make_shared<FailingSprite>(tool, std::move(services), std::move(drawing));
    });
    SpriteFactory::Register("BrushSpriteViewModel", [](ToolType tool, auto services, auto drawing) {
      return std::make_shared<CompanionSprite>(1, tool, std::move(services), std::move(drawing));
    });
    SpriteFactory::Register("WindowSpriteViewModel", [](ToolType tool, auto services, auto drawing) {
      return std::make_shared<CompanionSprite>(2, tool, std::move(services), std::move(drawing));
    });
    SpriteFactory::Register("SketchSpriteViewModel", [](ToolType tool, auto services, auto drawing) {
      return std::make_shared<SketchLikeSprite>(tool, std::move(services), std::move(drawing));
    });
    photo = WritePicture("Photos/small.png", Lumiva::Testing::Gradient(8, 6));
    model = std::make_shared<SpritesModel>(service, common);
    common->MessageService()->Subscribe<SpritesModel>(
        recorder, [this](const std::shared_ptr<SpritesModel>& sender, const std::string& key,
                         const Platform::Runtime::Value& payload) {
          // Read when a message arrives, not when the handler is made, so it compares with the
          // model of the running test.
          EXPECT_EQ(sender, model);
          messages.push_back({key, payload.As<std::shared_ptr<Platform::Runtime::Object>>()});
        });
  }
  void TearDown() override {
    // The model goes before the registrations and the base fixture, so nothing it holds outlives
    // the services it was built on. The factory's table is static, and kinds left in it would
    // reach other tests.
    model.reset();
    for (const char* kind : {"CanvasSpriteViewModel", "CollageFrameSpriteViewModel", "TextSpriteViewModel",
                             "BrushSpriteViewModel", "WindowSpriteViewModel", "SketchSpriteViewModel"})
      SpriteFactory::Unregister(kind);
    SpriteTest::TearDown();
  }

  // The group id decides which items end up together, and the tool decides the kind of sprite. An
  // item without a tool can be one that makes no sprite.
  std::shared_ptr<ResourceContext> Item(ResourceItemType type, Guid id, std::optional<ToolKind> tool) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = type;
    item->ResourceGroupId = id;
    item->Type = tool;
    item->LayerItemTitle = "gen_apply";
    return item;
  }
  // The default argument is evaluated at each call, so photos made without an id get different
  // ones and land in separate groups. Passing the same id puts them into one group.
  std::shared_ptr<ResourceContext> Photo(Guid id = Guid::NewGuid()) {
    auto item = Item(ResourceItemType::Photo, id, ToolKind::PhotoToolModel);
    item->ItemVFile = photo;
    return item;
  }
  std::shared_ptr<ResourceContext> Canvas() { return Item(ResourceItemType::Canvas, Guid::NewGuid(), ToolKind::CanvasToolModel); }
  // Kinds with one and with two companion layers, and one with a background of its own.
  std::shared_ptr<ResourceContext> Brush(Guid id = Guid::NewGuid()) {
    return Item(ResourceItemType::Brushes, id, ToolKind::BrushesToolModel);
  }
  std::shared_ptr<ResourceContext> Window(Guid id = Guid::NewGuid()) {
    return Item(ResourceItemType::CollageImage, id, ToolKind::TemplateToolModel);
  }
  std::shared_ptr<ResourceContext> Sketch() { return Item(ResourceItemType::Sketch, Guid::NewGuid(), ToolKind::SketchToolModel); }
  std::shared_ptr<ResourceContext> CollageFrame(Guid id, ToolKind tool) { return Item(ResourceItemType::Collage, id, tool); }

  // The sprites the items made, in item order.
  std::vector<Sprite> Generate(std::vector<std::shared_ptr<ResourceContext>> items, std::optional<std::string> title = {}) {
    // New sprites are appended to the flat list, so what lies past the old count is what this call
    // made. Items that make no sprite leave the result shorter than the input.
    const auto before = model->Sprites()->Count();
    auto resource = std::make_shared<GroupResource>();
    resource->ResourceItems = std::move(items);
    resource->GroupTitle = std::move(title);
    Await(model->GenerateSprite(resource));
    const auto& all = model->Sprites()->Items();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  // Needs an item that does make a sprite, because front() on an empty vector is undefined.
  Sprite GenerateOne(std::shared_ptr<ResourceContext> item) { return Generate({std::move(item)}).front(); }
  // A document of a canvas and `count` photos, each in a group of its own.
  std::vector<Sprite> Document(int count) {
    std::vector<Sprite> sprites{GenerateOne(Canvas())};
    for (int i = 0; i < count; ++i) sprites.push_back(GenerateOne(Photo()));
    return sprites;
  }
  void Duplicate(const Sprite& sprite) { Await(model->DuplicateAsync(sprite)); }
  // The key handler leaves the event unhandled for each key pressed in these tests, so other
  // listeners still receive it.
  void Press(VirtualKey key) {
    Platform::UI::KeyEventArgs args(key, {});
    model->CoreWindow_KeyDown(nullptr, args);
    EXPECT_FALSE(args.Handled());
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& message : messages) keys.push_back(message.key);
    return keys;
  }
  // The layer list, top first, as the sprites it shows.
  std::vector<std::vector<Sprite>> Rows() const {
    std::vector<std::vector<Sprite>> rows;
    for (const auto& group : *model->SpritesGroups()) rows.push_back(group->Sprites()->Items());
    return rows;
  }
  // The engine's layers, top first; a layer of no sprite of the document shows as null.
  std::vector<std::shared_ptr<Inkora::Layer>> EngineLayers() const {
    std::vector<std::shared_ptr<Inkora::Layer>> layers(static_cast<std::size_t>(service->GetDXLayersCount()));
    for (const auto& sprite : *model->Sprites()) {
      auto own = sprite->LayerBlock();
      if (const auto sketch = std::dynamic_pointer_cast<SketchLikeSprite>(sprite)) own.push_back(sketch->Background);
      for (const auto& layer : own) {
        const auto index = service->GetLayerIndexOnEngine(layer);
        // Turns the bottom-up index round: of 5 layers, index 0 goes to slot 4. A layer that is
        // not on the engine has index -1 and is skipped.
        if (index >= 0) layers[layers.size() - 1 - static_cast<std::size_t>(index)] = layer;
      }
    }
    return layers;
  }

  // Every sprite is listed in exactly one group, which its id names; no group is empty and no
  // two share an id; the engine's layers from the top are the listed sprites in list order, each
  // as its block, companions above; a sketch background sits directly above the bottom layer.
  void ExpectConsistent() const {
    std::map<SpriteViewModelBase*, int> listed;
    std::set<Guid> ids;
    std::vector<std::shared_ptr<Inkora::Layer>> expectedLayers;
    for (const auto& group : *model->SpritesGroups()) {
      ASSERT_TRUE(group->Sprites());
      EXPECT_FALSE(group->Sprites()->Empty());
      EXPECT_TRUE(group->IsAvailable());
      EXPECT_TRUE(ids.insert(group->GroupId()).second) << "two groups share an id";
      for (const auto& sprite : *group->Sprites()) {
        ++listed[sprite.get()];
        EXPECT_EQ(sprite->GroupId(), group->GroupId());
        const auto block = sprite->LayerBlock();
        // A block lists the sprite's own layer first and its companions after it, bottom up. The
        // picture is compared from the top, so the block is read backwards.
        expectedLayers.insert(expectedLayers.end(), block.rbegin(), block.rend());
      }
    }
    EXPECT_EQ(listed.size(), model->Sprites()->Count());
    // operator[] yields 0 for a sprite that no group lists, so a missing sprite fails here as well
    // as one listed twice.
    for (const auto& sprite : *model->Sprites()) EXPECT_EQ(listed[sprite.get()], 1);
    auto layers = EngineLayers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
      if (service->Blocks().MarkOf(layers[i]) != UnplacedLayer::SketchBackground) continue;
      // Slots run from the top, so the place directly above the bottom layer is size - 2.
      EXPECT_EQ(i, layers.size() - 2) << "a sketch background away from the bottom layer";
    }
    // The backgrounds have had their own check and belong to no block, so they are dropped before
    // the rest is compared with the listed blocks.
    std::erase_if(layers, [this](const auto& layer) {
      return service->Blocks().MarkOf(layer) == UnplacedLayer::SketchBackground;
    });
    EXPECT_EQ(layers, expectedLayers);
  }

  std::shared_ptr<Lumiva::IO::VFile> photo;
  std::shared_ptr<SpritesModel> model;
  // Only an object to subscribe with; its value is not read.
  std::shared_ptr<int> recorder = std::make_shared<int>();
  std::vector<Message> messages;
};

std::string Localized(const char* key) { return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(key).value(); }

}  // namespace

// ---- selection and generation ----

TEST_F(SpritesModelTest, SelectingASpriteOfAGroupAnnouncesTheGroupThenTheSprite) {
  const Guid id = Guid::NewGuid();
  const auto members = Generate({Photo(id), Photo(id), Photo(id)});
  // Items with one id leave the group checked. This addition fills the multi-selection, so that
  // the next call has both a group view and a selection to clear.
  model->AddSpriteToSelection(members[0], false);
  messages.clear();
  model->SelectSprite(members[1]);
  // The order matters to listeners: the group is announced before the sprite inside it. Each
  // payload is the object that changed, not its id.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"SpriteGroupChangedEvent", "SpriteChangedEvent"}));
  EXPECT_EQ(messages[0].payload, model->SpritesGroups()->Items()[0]);
  EXPECT_EQ(messages[1].payload, members[1]);
  EXPECT_FALSE(model->IsGroupView());
  EXPECT_TRUE(model->SelectedSprites()->Empty());
  EXPECT_TRUE(members[1]->IsEnabled());
  EXPECT_FALSE(members[0]->IsEnabled());
  EXPECT_TRUE(members[1]->LayerItemModel()->IsSelected());
  EXPECT_FALSE(model->CurrentGroup()->IsChecked());
}

// Several frames with one id form a group like any other, yet SelectGroup must not check it or
// announce it.
TEST_F(SpritesModelTest, ACollageFramesGroupNeverEntersGroupView) {
  for (ToolKind tool : {ToolKind::CollageGridToolModel, ToolKind::CollageTemplateToolModel}) {
    const Guid id = Guid::NewGuid();
    // Cleared before generation, so an announcement made while the frames are generated would be
    // counted too.
    messages.clear();
    const auto frames = Generate({CollageFrame(id, tool), CollageFrame(id, tool)});
    EXPECT_TRUE(frames[0]->SpriteType() == ToolType::CollageGrid || frames[0]->SpriteType() == ToolType::CollageTemplate);
    model->SelectSprite(frames[0]);
    model->SelectGroup(model->CurrentGroup());
    EXPECT_FALSE(model->IsGroupView());
    const auto keys = Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "SpriteGroupChangedEvent"), 0);
  }
  ExpectConsistent();
}

TEST_F(SpritesModelTest, ItemsWithDistinctIdsMakeAGroupEachTheLastOnTopAndCurrent) {
  std::vector<std::pair<NotifyCollectionChangedAction, int>> changes;
  model->SpritesGroups()->CollectionChanged().add(
      [&](const auto&, const auto& args) { changes.emplace_back(args.Action(), args.NewStartingIndex()); });
  const auto made = Generate({Photo(), Photo(), Photo()}, "Photos");
  // Each group arrives as its own insertion at index 0. A reset or a move would rebuild more of a
  // bound list than needed.
  EXPECT_EQ(changes, (std::vector<std::pair<NotifyCollectionChangedAction, int>>(3, {NotifyCollectionChangedAction::Add, 0})));
  EXPECT_EQ(model->Sprites()->Items(), made);
  EXPECT_EQ(Rows(), (std::vector<std::vector<Sprite>>{{made[2]}, {made[1]}, {made[0]}}));
  EXPECT_EQ(model->CurrentSprite(), made[2]);
  EXPECT_EQ(model->CurrentGroup(), model->SpritesGroups()->Items()[0]);
  EXPECT_EQ(model->CurrentGroup()->GroupTitle(), "Photos");
  EXPECT_EQ(model->CurrentGroup()->LayerTitle(), "gen_apply");
  EXPECT_FALSE(model->IsGroupView());
  ExpectConsistent();
}

TEST_F(SpritesModelTest, ItemsWithOneIdMakeOneGroupNewestFirstInGroupView) {
  const Guid id = Guid::NewGuid();
  const auto made = Generate({Photo(id), Photo(id), Photo(id)});
  EXPECT_EQ(Rows(), (std::vector<std::vector<Sprite>>{{made[2], made[1], made[0]}}));
  EXPECT_EQ(model->CurrentSprite(), made[2]);
  // Unlike items with different ids, a shared id ends with the whole group selected, and the
  // group's event comes last.
  EXPECT_TRUE(model->IsGroupView());
  EXPECT_TRUE(model->CurrentGroup()->IsChecked());
  EXPECT_EQ(Keys().back(), "SpriteGroupChangedEvent");
  ExpectConsistent();
}

TEST_F(SpritesModelTest, NoItemsFailOnAnEmptyDocumentAndReselectTheLastSpriteOtherwise) {
  auto empty = std::make_shared<GroupResource>();
  // With nothing made and no sprite to fall back on, generation fails. The document stays empty.
  EXPECT_EQ(MessageOf([&] { Await(model->GenerateSprite(empty)); }), "There is not created any sprite");
  EXPECT_TRUE(model->SpritesGroups()->Empty());

  const auto sprites = Document(2);
  model->SelectSprite(sprites[1]);
  messages.clear();
  Await(model->GenerateSprite(empty));
  // The fallback is the last sprite of the flat list, not the one that was current: sprites[1] was
  // selected, yet sprites[2] becomes current.
  EXPECT_EQ(model->CurrentSprite(), sprites[2]);
  EXPECT_EQ(Keys(), std::vector<std::string>{"SpriteChangedEvent"});
}

TEST_F(SpritesModelTest, MaxSpriteSizeIsFixedOnceFromTheSecondSprite) {
  auto big = WritePicture("Photos/big.png", Lumiva::Testing::Gradient(800, 600));
  const auto canvas = GenerateOne(Canvas());
  // A single sprite does not fix the size yet, so it still reads 0 after the canvas.
  EXPECT_EQ(model->MaxSpriteSize(), 0);
  auto item = Photo();
  item->ItemVFile = big;
  const auto first = GenerateOne(item);
  EXPECT_FLOAT_EQ(first->Width(), 400);
  EXPECT_FLOAT_EQ(first->Height(), 300);
  EXPECT_FLOAT_EQ(model->MaxSpriteSize(), 800);
  // The value is handed to sprites that already exist, the canvas included, and not just to the
  // new one.
  EXPECT_FLOAT_EQ(canvas->MaxSpriteSize(), 800);
  EXPECT_FLOAT_EQ(first->MaxSpriteSize(), 800);
  // Widening the sprite would show up below if the limit were worked out again from the present
  // sizes. It has to stay at 800.
  first->Width(1000);
  const auto later = GenerateOne(Photo());
  EXPECT_FLOAT_EQ(later->MaxSpriteSize(), 800);
  EXPECT_FLOAT_EQ(model->MaxSpriteSize(), 800);
}

TEST_F(SpritesModelTest, ASpriteInNoGroupCannotBeSelectedAndChangesNothing) {
  const auto sprites = Document(1);
  messages.clear();
  // Made by the fixture and not by the model, so it has a layer but no group that lists it.
  auto stranger = SetUpSprite();
  // The group is looked up before anything changes. A later failure would leave the old sprite
  // disabled or listeners told of a selection that did not happen.
  EXPECT_THROW(model->SelectSprite(stranger), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(model->CurrentSprite(), sprites[1]);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(sprites[1]->IsEnabled());
  // The model does not know this sprite and will not dispose of it, so the test takes its layer
  // out itself.
  stranger->Dispose();
}

TEST_F(SpritesModelTest, AFailingItemLeavesTheEarlierSpritesAndNoLayerOfItsOwn) {
  const auto sprites = Document(1);
  auto resource = std::make_shared<GroupResource>();
  // The second item fails after its layer was added. The first photo stays, the third is not
  // reached, and the layer of the failed one must go again: 2 + 1 sprites and three layers.
  resource->ResourceItems = {Photo(), Item(ResourceItemType::Text, Guid::NewGuid(), ToolKind::TextToolModel), Photo()};
  EXPECT_EQ(MessageOf([&] { Await(model->GenerateSprite(resource)); }), "failed at ApplyInitialSettings");
  EXPECT_EQ(model->Sprites()->Count(), 3u);
  EXPECT_EQ(service->GetDXLayersCount(), 3);
  ExpectConsistent();
}

TEST_F(SpritesModelTest, AKindThatMakesNoSpriteIsSkipped) {
  Document(1);
  auto resource = std::make_shared<GroupResource>();
  // Having no sprite for an item is no error: generation goes on with the photo after it, and 2 +
  // 1 sprites remain.
  resource->ResourceItems = {Item(ResourceItemType::ShapeErase, Guid::NewGuid(), std::nullopt), Photo()};
  Await(model->GenerateSprite(resource));
  EXPECT_EQ(model->Sprites()->Count(), 3u);
  ExpectConsistent();
}

TEST_F(SpritesModelTest, AGroupGeneratedIntoBelowTheTopTakesItsPlaceInThePicture) {
  const Guid id = Guid::NewGuid();
  const auto first = GenerateOne(Brush(id));
  const auto other = GenerateOne(Window());
  // The photo joins the group of `first`, which lies below `other`. Its layer therefore has to sit
  // above the two layers of the brush and below the three of the window, not on top of the
  // picture.
  const auto joined = GenerateOne(Photo(id));
  EXPECT_EQ(Rows(), (std::vector<std::vector<Sprite>>{{other}, {joined, first}}));
  ExpectConsistent();
  // A canvas made after the others goes to the bottom of the list, as of the picture.
  const auto canvas = GenerateOne(Canvas());
  EXPECT_EQ(Rows().back(), std::vector<Sprite>{canvas});
  ExpectConsistent();
}

// ---- the scripted document ----

TEST_F(SpritesModelTest, EveryOperationKeepsListIdsAndPictureInStep) {
  // A canvas, a sketch whose background lies directly over it, a photo and two kinds whose
  // companion layers move with them.
  GenerateOne(Canvas());
  GenerateOne(Sketch());
  const auto p1 = GenerateOne(Photo()), p2 = GenerateOne(Brush()), p3 = GenerateOne(Window());
  ExpectConsistent();

  SCOPED_TRACE("a one-sprite group is copied on top, the copy current");
  model->SelectSprite(p2);
  // A sprite that is alone in its group gets a copy with a group and id of its own, placed on the
  // top row.
  Duplicate(p2);
  const auto p2Copy = model->Sprites()->Items().back();
  EXPECT_EQ(Rows().front(), std::vector<Sprite>{p2Copy});
  EXPECT_NE(p2Copy->GroupId(), p2->GroupId());
  EXPECT_EQ(model->CurrentSprite(), p2Copy);
  EXPECT_FALSE(model->IsGroupView());
  ExpectConsistent();

  SCOPED_TRACE("one sprite of a two-sprite group joins the group under its id, the source current");
  const Guid pairId = Guid::NewGuid();
  const auto pair = Generate({Brush(pairId), Window(pairId)});  // [pair1, pair0]
  GenerateOne(Photo());                                        // the pair is no longer on top
  model->SelectSprite(pair[0]);
  Duplicate(pair[0]);
  const auto pairCopy = model->Sprites()->Items().back();
  // Row 1, because the photo generated after the pair holds row 0.
  const auto pairGroup = model->SpritesGroups()->Items()[1];
  // The copy goes to the front of its source's group and not to the top of the document, so its
  // layers have to be slotted in below the photo's.
  EXPECT_EQ(pairGroup->Sprites()->Items(), (std::vector<Sprite>{pairCopy, pair[1], pair[0]}));
  EXPECT_EQ(pairCopy->GroupId(), pairId);
  EXPECT_EQ(model->CurrentSprite(), pair[0]);
  ExpectConsistent();

  SCOPED_TRACE("a three-sprite group in group view is copied in reverse under a new id");
  model->SelectGroup(pairGroup);
  ASSERT_TRUE(model->IsGroupView());
  // In group view the argument does not narrow the copy: all three sprites are copied, whichever
  // member is passed.
  Duplicate(pair[1]);
  const auto copied = model->SpritesGroups()->Items()[0];
  ASSERT_EQ(copied->Sprites()->Count(), 3u);
  EXPECT_NE(copied->GroupId(), pairId);
  EXPECT_EQ(model->CurrentSprite(), copied->Sprites()->Items()[2]);
  EXPECT_FALSE(model->IsGroupView());
  ExpectConsistent();

  SCOPED_TRACE("a multi-selection is copied sprite by sprite, the current sprite kept");
  model->SelectSprite(p1);
  model->AddSpriteToSelection(p3, false);
  const auto groupsBefore = model->SpritesGroups()->Count();
  Duplicate(p1);
  // The two selected sprites are copied one by one, each into a group of its own, so two rows are
  // added instead of one shared group.
  EXPECT_EQ(model->SpritesGroups()->Count(), groupsBefore + 2);
  EXPECT_EQ(model->CurrentSprite(), p1);
  ExpectConsistent();

  SCOPED_TRACE("removing one of a two-sprite group leaves a one-sprite group at its row");
  const Guid twoId = Guid::NewGuid();
  const auto two = Generate({Window(twoId), Photo(twoId)});
  GenerateOne(Photo());
  model->SelectSprite(two[0]);
  std::vector<Platform::Runtime::NotifyCollectionChangedEventArgs> changes;
  const auto token = model->SpritesGroups()->CollectionChanged().add(
      [&](const auto&, const auto& args) { changes.push_back(args); });
  model->Remove(two[0]);
  model->SpritesGroups()->CollectionChanged().remove(token);
  // The remaining sprite gets a new one-sprite group that replaces the old one in a single change
  // at row 1. Removing and inserting would give two changes and could lose the row.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].Action(), NotifyCollectionChangedAction::Replace);
  EXPECT_EQ(changes[0].NewStartingIndex(), 1);
  const auto rest = model->SpritesGroups()->Items()[1];
  EXPECT_EQ(rest->Sprites()->Items(), std::vector<Sprite>{two[1]});
  // The replacement group takes its layer title from the localized text and has no group title,
  // unlike a group made by generation.
  EXPECT_EQ(rest->LayerTitle(), Localized("gen_apply"));
  EXPECT_FALSE(rest->GroupTitle());
  ExpectConsistent();

  SCOPED_TRACE("removing in group view removes the whole group");
  model->SelectGroup(pairGroup);
  // Group view decides the extent here too: passing one member takes out all three. Afterwards the
  // first sprite of the top row becomes current.
  model->Remove(pair[1]);
  EXPECT_EQ(std::find(model->SpritesGroups()->begin(), model->SpritesGroups()->end(), pairGroup),
            model->SpritesGroups()->end());
  EXPECT_FALSE(model->IsGroupView());
  EXPECT_EQ(model->CurrentSprite(), Rows()[0][0]);
  ExpectConsistent();

  SCOPED_TRACE("removing a one-sprite group removes its row");
  const auto rows = model->SpritesGroups()->Count();
  // This sprite is not the current one; outside group view and without a multi-selection the
  // argument alone says what goes.
  model->Remove(p2Copy);
  EXPECT_EQ(model->SpritesGroups()->Count(), rows - 1);
  ExpectConsistent();

  SCOPED_TRACE("three one-sprite groups grouped: \"Group\" on top, the first id, layers in selection order");
  model->SelectSprite(p3);
  model->AddSpriteToSelection(p1, false);
  model->AddSpriteToSelection(p2, false);
  // Taken before grouping, since grouping gives the members one shared id, that of the sprite
  // selected first.
  const Guid firstId = p3->GroupId();
  model->MakeGroup();
  const auto made = model->SpritesGroups()->Items()[0];
  EXPECT_EQ(made->GroupTitle(), "Group");
  EXPECT_EQ(made->GroupId(), firstId);
  // Selection order decides, not the earlier stacking p3, p2, p1. The layers are reordered to
  // match, which ExpectConsistent verifies.
  EXPECT_EQ(made->Sprites()->Items(), (std::vector<Sprite>{p3, p1, p2}));
  EXPECT_EQ(model->CurrentGroup(), made);
  EXPECT_TRUE(model->IsGroupView());
  EXPECT_TRUE(model->SelectedSprites()->Empty());
  ExpectConsistent();

  SCOPED_TRACE("ungrouping a group in the middle splits it in place without changing the picture");
  const auto top = GenerateOne(Photo());
  // Ungrouping may change the rows but not the stack, so the layers are recorded with another
  // photo above the group.
  const auto picture = EngineLayers();
  model->SelectGroup(made);
  model->UnGroup();
  EXPECT_EQ(EngineLayers(), picture);
  EXPECT_EQ(Rows()[0], std::vector<Sprite>{top});
  // The members take the place of the group's single row in their old order, directly below the
  // photo, and the first of them becomes current.
  EXPECT_EQ(Rows()[1], std::vector<Sprite>{p3});
  EXPECT_EQ(Rows()[2], std::vector<Sprite>{p1});
  EXPECT_EQ(Rows()[3], std::vector<Sprite>{p2});
  EXPECT_EQ(model->CurrentSprite(), p3);
  EXPECT_FALSE(model->IsGroupView());
  ExpectConsistent();
  // Each member now has its own id, so a removal takes exactly one sprite. A leftover shared id
  // would take the others along.
  for (const auto& member : {p1, p3, p2}) {
    const auto count = model->Sprites()->Count();
    model->Remove(member);
    EXPECT_EQ(model->Sprites()->Count(), count - 1);
    ExpectConsistent();
  }

  SCOPED_TRACE("a selection touching a two-sprite group groups nothing");
  const Guid againId = Guid::NewGuid();
  const auto again = Generate({Photo(againId), Photo(againId)});
  const auto single = GenerateOne(Photo());
  model->SelectSprite(single);
  model->AddSpriteToSelection(again[0], false);
  const auto before = Rows();
  // One selected sprite belongs to a group of two. Grouping it would tear that group apart, so the
  // call does nothing.
  model->MakeGroup();
  EXPECT_EQ(Rows(), before);
  ExpectConsistent();
}

// Members of a made group came from separate groups, so this proves that they now count as one,
// whichever of them is passed to Remove.
TEST_F(SpritesModelTest, RemovingAnyMemberOfAMadeGroupInGroupViewRemovesAllThree) {
  const auto sprites = Document(4);
  for (std::size_t victim = 0; victim < 3; ++victim) {
    SCOPED_TRACE(victim);
    std::vector<Sprite> photos;
    for (int i = 0; i < 3; ++i) photos.push_back(GenerateOne(Photo()));
    model->SelectSprite(photos[0]);
    // Selected in the order 0, 2, 1, so that list order and creation order differ within the
    // group.
    model->AddSpriteToSelection(photos[2], false);
    model->AddSpriteToSelection(photos[1], false);
    model->MakeGroup();
    ASSERT_TRUE(model->IsGroupView());
    const auto count = model->Sprites()->Count();
    model->Remove(photos[victim]);
    EXPECT_EQ(model->Sprites()->Count(), count - 3);
    // Index -1 means that the layer is no longer on the engine.
    for (const auto& photo : photos) EXPECT_EQ(service->GetLayerIndexOnEngine(photo->DxLayer()), -1);
    ExpectConsistent();
  }
  EXPECT_EQ(model->Sprites()->Count(), sprites.size());
}

TEST_F(SpritesModelTest, RemovingAMultiSelectionRemovesEverySelectedSprite) {
  const auto sprites = Document(3);
  model->SelectSprite(sprites[1]);
  model->AddSpriteToSelection(sprites[3], false);
  // The multi-selection overrides the argument: sprites[2] is passed but not selected, so it
  // stays, while sprites[1] and sprites[3] go.
  model->Remove(sprites[2]);
  EXPECT_EQ(model->Sprites()->Items(), (std::vector<Sprite>{sprites[0], sprites[2]}));
  EXPECT_EQ(model->CurrentSprite(), sprites[2]);
  EXPECT_TRUE(model->SelectedSprites()->Empty());
  ExpectConsistent();
}

TEST_F(SpritesModelTest, RemovingTheLastGroupKeepsTheCurrentSprite) {
  const auto photo = GenerateOne(Photo());
  model->Remove(photo);
  EXPECT_TRUE(model->SpritesGroups()->Empty());
  // With no group left there is nothing to select instead, so the removed sprite remains current
  // although the document no longer lists it.
  EXPECT_EQ(model->CurrentSprite(), photo);
  EXPECT_EQ(service->GetDXLayersCount(), 0);
}

TEST_F(SpritesModelTest, DuplicatingACollageFrameMakesNoCopyAndNoGroup) {
  Document(1);
  const auto frame = GenerateOne(CollageFrame(Guid::NewGuid(), ToolKind::CollageGridToolModel));
  const auto rows = model->SpritesGroups()->Count();
  // Duplicating a frame is a silent no-op rather than an error, and it must not leave an empty
  // group behind.
  Duplicate(frame);
  EXPECT_EQ(model->SpritesGroups()->Count(), rows);
  EXPECT_EQ(model->Sprites()->Count(), 3u);
  ExpectConsistent();
}

TEST_F(SpritesModelTest, ACopyFailingInAGroupTakesTheCopiesBeforeItAlong) {
  Document(1);
  const Guid id = Guid::NewGuid();
  // The newest member is listed first, so the canvas-like sprite precedes the photo in the group.
  const auto group = Generate({Photo(id), Item(ResourceItemType::Canvas, id, ToolKind::CanvasToolModel)});
  // The group's first sprite (the canvas-like one) copies well, the photo's copy fails to decode.
  group[0]->ResourceContext()->ItemVFile = std::make_shared<Lumiva::IO::VFile>("Photos/missing.png");
  model->SelectGroup(model->CurrentGroup());
  const auto layers = service->GetDXLayersCount();
  EXPECT_THROW(Duplicate(group[0]), std::exception);
  // The copy made before the failure had already added a layer. The same count as before shows
  // that it was taken back.
  EXPECT_EQ(service->GetDXLayersCount(), layers);
  ExpectConsistent();
}

// ---- multi-selection and keys ----

TEST_F(SpritesModelTest, TheCanvasNeverJoinsTheSelectionAndEachAdditionIsAnnounced) {
  const auto sprites = Document(2);
  model->SelectSprite(sprites[0]);
  messages.clear();
  model->AddSpriteToSelection(sprites[1], false);
  // The current sprite normally seeds the selection, but here it is the canvas, so only the added
  // photo is in it.
  EXPECT_EQ(model->SelectedSprites()->Items(), std::vector<Sprite>{sprites[1]});
  EXPECT_TRUE(sprites[1]->IsEnabled());
  EXPECT_FALSE(model->IsGroupView());
  // Two additions that are ignored without a message: the canvas, and a sprite that is already
  // selected. That is why only two events are counted.
  model->AddSpriteToSelection(sprites[0], false);
  model->AddSpriteToSelection(sprites[1], false);
  model->AddSpriteToSelection(sprites[2], true);
  EXPECT_EQ(model->SelectedSprites()->Items(), (std::vector<Sprite>{sprites[1], sprites[2]}));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"MultiSelectionEvent", "MultiSelectionEvent"}));
  // The payload is the sprite that was current, the canvas, and not the one just added.
  EXPECT_EQ(messages[0].payload, sprites[0]);
  // Shown as a group frame, which takes the sprites' handles.
  EXPECT_TRUE(model->IsGroupView());
  EXPECT_FALSE(sprites[1]->IsEnabled());
  EXPECT_TRUE(sprites[2]->LayerItemModel()->IsSelected());

  model->RemoveSpriteFromSelection(sprites[2]);
  EXPECT_FALSE(sprites[2]->IsEnabled());
  EXPECT_FALSE(sprites[2]->LayerItemModel()->IsSelected());
  model->SelectSprite(sprites[2]);
  EXPECT_TRUE(model->SelectedSprites()->Empty());
  // One more than before: taking a sprite out of the selection sends nothing, and a sprite alone
  // in its group is announced without a group event.
  EXPECT_EQ(Keys().size(), 3u);
  EXPECT_EQ(Keys().back(), "SpriteChangedEvent");
}

TEST_F(SpritesModelTest, TheSeedIsTheCheckedGroupOrTheCurrentSprite) {
  Document(0);
  const Guid id = Guid::NewGuid();
  const auto group = Generate({Photo(id), Photo(id)});
  const auto other = GenerateOne(Photo());
  // Row 1 is the pair, since `other` was generated later and lies on top.
  model->SelectGroup(model->SpritesGroups()->Items()[1]);
  messages.clear();
  model->AddSpriteToSelection(other, false);
  // The whole checked group enters first, in list order, followed by the added sprite. Three
  // sprites entered, so three messages were sent.
  EXPECT_EQ(model->SelectedSprites()->Items(), (std::vector<Sprite>{group[1], group[0], other}));
  EXPECT_EQ(Keys(), std::vector<std::string>(3, "MultiSelectionEvent"));
  // A group of several never groups again.
  model->MakeGroup();
  EXPECT_EQ(model->SelectedSprites()->Count(), 3u);
  ExpectConsistent();
}

TEST_F(SpritesModelTest, ArrowsMoveOnlyEnabledSpritesThatAreNotTheCanvas) {
  const auto sprites = Document(3);
  struct Case {
    VirtualKey key;
    double dx, dy;
  };
  const std::vector<Case> cases = {
      {VirtualKey::Left, -5, 0}, {VirtualKey::Up, 0, -5}, {VirtualKey::Right, 5, 0}, {VirtualKey::Down, 0, 5}};
  model->SelectSprite(sprites[1]);
  model->AddSpriteToSelection(sprites[2], false);
  model->AddSpriteToSelection(sprites[3], false);
  // Disabled by hand to show that being selected is not enough for an arrow key to move a sprite.
  sprites[3]->IsEnabled(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    std::vector<std::pair<double, double>> before;
    // Taken again for each key, because the moves add up from one case to the next.
    for (const auto& s : sprites) before.emplace_back(s->CanvasLeft(), s->CanvasTop());
    Press(c.key);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      const bool moves = i == 1 || i == 2;
      EXPECT_EQ(sprites[i]->CanvasLeft(), before[i].first + (moves ? c.dx : 0));
      EXPECT_EQ(sprites[i]->CanvasTop(), before[i].second + (moves ? c.dy : 0));
    }
  }
  // The canvas alone, current: nothing moves.
  model->SelectSprite(sprites[0]);
  Press(VirtualKey::Right);
  EXPECT_EQ(sprites[0]->CanvasLeft(), 0);
}

TEST_F(SpritesModelTest, DeleteRemovesTheFirstTargetOnlyWhenItIsDeletable) {
  const auto sprites = Document(2);
  model->SelectSprite(sprites[0]);
  // The canvas is current but reports that it cannot be deleted, so the key has no effect.
  Press(VirtualKey::Delete);
  EXPECT_EQ(model->Sprites()->Count(), 3u);
  Press(VirtualKey::A);
  Press(VirtualKey::Enter);
  EXPECT_EQ(model->Sprites()->Count(), 3u);
  EXPECT_EQ(sprites[0]->CanvasLeft(), 0);
  model->SelectSprite(sprites[2]);
  Press(VirtualKey::Delete);
  EXPECT_EQ(model->Sprites()->Items(), (std::vector<Sprite>{sprites[0], sprites[1]}));
  ExpectConsistent();
}

// With no selection and no current sprite there is no target, and the handler has to return before
// it looks at one.
TEST_F(SpritesModelTest, KeysWithoutACurrentSpriteDoNothing) {
  Press(VirtualKey::Delete);
  Press(VirtualKey::Left);
  EXPECT_TRUE(model->Sprites()->Empty());
}

TEST_F(SpritesModelTest, DisposeTakesEveryLayerOutAndUnloadsItsTexture) {
  const auto sprites = Document(3);
  model->Dispose();
  EXPECT_EQ(service->GetDXLayersCount(), 0);
  for (const auto& sprite : sprites) {
    // The layer keeps its texture object after leaving the engine; only the loaded content is
    // released.
    ASSERT_TRUE(sprite->DxLayer()->GetTexture());
    EXPECT_FALSE(sprite->DxLayer()->GetTexture()->IsLoaded());
  }
}

TEST_F(SpritesModelTest, FrameHandlesReachTheCurrentGroupAndTheSelection) {
  const auto sprites = Document(2);
  // Generation chooses the starting positions, so both are set to 0 to make the expected values
  // plain.
  sprites[1]->CanvasLeft(0);
  sprites[2]->CanvasLeft(0);
  model->SelectSprite(sprites[1]);
  model->GroupSpritesUpdate(4, 6, 0, ManipulationTypeEnum::Move);
  EXPECT_EQ(sprites[1]->CanvasLeft(), 4);
  EXPECT_EQ(sprites[2]->CanvasLeft(), 0);
  // A rotation coming from the group frame must not be taken for a move, even though the same
  // offsets are passed.
  model->GroupSpritesUpdate(4, 6, 0, ManipulationTypeEnum::Rotate);
  EXPECT_EQ(sprites[1]->CanvasLeft(), 4);

  model->AddSpriteToSelection(sprites[2], false);
  // sprites[2] is the one being dragged and is left alone. The other follows with its left edge: 4
  // + 10 = 14.
  model->SelectionSpritesUpdate(sprites[2], 10, 0, 0, 0, ManipulationTypeEnum::Left);
  EXPECT_EQ(sprites[1]->CanvasLeft(), 14);
  EXPECT_EQ(sprites[2]->CanvasLeft(), 0);
  model->SelectionSpritesUpdate(sprites[2], 15, 0, 0, 0, ManipulationTypeEnum::Rotate);
  EXPECT_FLOAT_EQ(sprites[1]->Rotation(), -15);
}

// Resolving twice in one scope gives the same document, while another scope has its own. Sharing
// one across scopes would mix the layers of two open documents.
TEST_F(SpritesModelTest, TheLocatorGivesOneDocumentPerScopeOnTheScopesDrawingService) {
  LumivaPro::Editor::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  LumivaPro::ServiceRegistrations::AddTo(services);
  auto provider = services.BuildServiceProvider();
  auto first = provider->CreateScope();
  auto second = provider->CreateScope();
  auto document = first->GetRequiredService<SpritesModel>();
  EXPECT_EQ(first->GetRequiredService<SpritesModel>(), document);
  EXPECT_NE(second->GetRequiredService<SpritesModel>(), document);
  EXPECT_TRUE(document->Sprites()->Empty());
  auto drawing = std::dynamic_pointer_cast<DXDrawingService>(first->GetRequiredService<IDrawingServices>());
  ASSERT_TRUE(drawing);
  // The test disposes of both drawing services itself, one for each scope.
  drawing->Dispose();
  std::dynamic_pointer_cast<DXDrawingService>(second->GetRequiredService<IDrawingServices>())->Dispose();
}
