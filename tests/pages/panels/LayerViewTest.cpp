/*
 * Checks the layer list against a live document: which rows it shows, what a tap on a row does to
 * the current sprite and the selection, and that dragging a row changes no order. Tests find a row
 * by the group or sprite it shows, tap it through window input and then read the document model. A
 * tap's result depends on the kind of row, the Control key, the start type in the shared context
 * and whether the row is already selected, so those are set up before the tap.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PanelTesting.h"
#include "editor/document/SpritesGroup.h"
#include "editor/workspace/DefaultContext.h"
#include "editor/workspace/panels/LayerViewModel.h"
#include "pages/Views/LayerView.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/media/WriteableBitmapSource.h"
#include "platform/ui/window/Window.h"

namespace {

using namespace Platform::UI;
using LumivaPro::Editor::LayerViewModel;
using LumivaPro::Editor::SpritesGroup;
using LumivaPro::EditorStartedContext::Contexts::StartType;
using LumivaPro::Views::LayerView;
using Sprite = std::shared_ptr<LumivaPro::Editor::SpriteViewModelBase>;

// The layer list over a document of the canvas and three photos, each in a group of its own
// (rows, top first: photo 3, photo 2, photo 1, canvas), started as `Default`.
class LayerViewTest : public LumivaPro::Views::Testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The canvas goes in first and so ends up as the bottom row, with each later photo above it.
    canvasSprite = AddCanvas();
    for (int i = 0; i < 3; ++i) photos.push_back(Photo(40, 30));
    start = std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(nullptr);
    start->StartType(StartType::Default);
    layers = std::make_shared<LayerViewModel>(model);
    // The context is handed over before the view is created, and the fixture keeps it so that
    // tests can change its start type later.
    layers->StartContext(start);
    view = LayerView::Create();
    view->ViewModel(layers);
    Show(view);
  }
  void TearDown() override {
    // A failed assertion can end a test between key down and key up, so Control is released here
    // too.
    window->Input().KeyUp(VirtualKey::Control);
    PanelTest::TearDown();
  }

  TreeView& Tree() { return *view->BaseTreeView(); }
  // The row showing `content` (a group or a sprite); null when none does.
  std::shared_ptr<UIElement> RowOf(const std::shared_ptr<Platform::Runtime::Object>& content) {
    // Rows get their containers during layout, so a document change made just before the call
    // would otherwise be missed. Indexes without a container are skipped, and the type of a node's
    // content is checked before it is read. The match is by identity, not by equal values.
    window->UpdateLayout();
    for (std::size_t i = 0; i < Tree().ItemCount(); ++i) {
      auto container = Tree().ContainerFromIndex(i);
      auto node = container ? Tree().NodeFromContainer(*container) : nullptr;
      if (node && node->Content().Is<std::shared_ptr<Platform::Runtime::Object>>() &&
          node->Content().As<std::shared_ptr<Platform::Runtime::Object>>() == content)
        return container;
    }
    return nullptr;
  }
  // Rows stand for groups, so a sprite is first traced to the group that holds it; the result is
  // null when no group does.
  std::shared_ptr<SpritesGroup> GroupOf(const Sprite& sprite) {
    for (const auto& group : *model->SpritesGroups())
      if (group->Sprites()->Contains(sprite)) return group;
    return nullptr;
  }
  // Returns false when there is no such row, so that callers asserting on it also catch a missing
  // row.
  bool TapRow(const std::shared_ptr<Platform::Runtime::Object>& content) {
    auto row = RowOf(content);
    return row && Tap(*row);
  }
  // The first element of that class inside `element`, in tree order.
  template <class T>
  static std::shared_ptr<T> First(const UIElement& element) {
    for (const auto& each : VisualTreeHelper::GetDescendants(element, TreeOrder::PreOrder))
      if (auto found = std::dynamic_pointer_cast<T>(each)) return found;
    return nullptr;
  }
  // Walks in the same order as `First` but keeps the final match, which gets past elements of the
  // class that belong to the row's container and reaches one in its content.
  template <class T>
  static std::shared_ptr<T> Last(const UIElement& element) {
    std::shared_ptr<T> last;
    for (const auto& each : VisualTreeHelper::GetDescendants(element, TreeOrder::PreOrder))
      if (auto found = std::dynamic_pointer_cast<T>(each)) last = found;
    return last;
  }
  bool Selected(const Sprite& sprite) const { return model->SelectedSprites()->Contains(sprite); }
  // Flattens the groups into one list in document order, in which the topmost sprite comes first.
  std::vector<Sprite> ListOrder() const {
    std::vector<Sprite> sprites;
    for (const auto& group : *model->SpritesGroups())
      for (const auto& sprite : *group->Sprites()) sprites.push_back(sprite);
    return sprites;
  }

  Sprite canvasSprite;
  std::vector<Sprite> photos;
  std::shared_ptr<LumivaPro::EditorStartedContext::Contexts::DefaultContext> start;
  std::shared_ptr<LayerViewModel> layers;
  std::shared_ptr<LayerView> view;
};

}  // namespace

TEST_F(LayerViewTest, TheListIsItsViewModelsViewAndShowsEveryGroupWithItsBorder) {
  // The data context is untyped, so both sides are compared as plain objects: it must be the very
  // same view model, not a copy.
  EXPECT_EQ(view->DataContext().As<std::shared_ptr<Platform::Runtime::Object>>(),
            std::static_pointer_cast<Platform::Runtime::Object>(layers));
  // One row for the canvas and one for each of the three photos.
  EXPECT_EQ(Tree().ItemCount(), 4u);
  EXPECT_FALSE(Tree().AllowDrop());
  EXPECT_FALSE(Tree().CanDragItems());
  EXPECT_FALSE(Tree().CanReorderItems());
  for (const auto& sprite : photos) EXPECT_TRUE(RowOf(GroupOf(sprite))) << "a row per group";
  // The current sprite's row has its border, the others none; each photo row shows its thumbnail.
  model->SelectSprite(photos[0]);
  window->UpdateLayout();
  for (const auto& sprite : photos) {
    auto row = RowOf(GroupOf(sprite));
    ASSERT_TRUE(row);
    // Inside the container's own border.
    auto border = Last<Border>(*row);
    ASSERT_TRUE(border);
    EXPECT_EQ(border->BorderThickness(), Thickness(sprite == photos[0] ? 1 : 0));
    auto thumbnail = First<Image>(*row);
    ASSERT_TRUE(thumbnail);
    // The cast gives null for a missing source as well as for one of another kind, so this covers
    // both.
    EXPECT_TRUE(std::dynamic_pointer_cast<WriteableBitmapSource>(thumbnail->Source()));
  }
}

TEST_F(LayerViewTest, ARowInvokedActsByItsKindTheControlKeyTheStartTypeAndTheSelection) {
  enum class Row { Photo, Canvas };
  enum class Outcome { Current, Added, Removed };
  // `selected` puts the target into the selection before the tap. `outcome` says whether the tap
  // makes it current, adds it beside the current sprite or takes it out again.
  struct Case {
    const char* name;
    Row row;
    bool control;
    StartType startType;
    bool selected;
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"a plain tap", Row::Photo, false, StartType::Default, false, Outcome::Current},
      {"a plain tap on a selected row", Row::Photo, false, StartType::Default, true, Outcome::Current},
      {"Control adds", Row::Photo, true, StartType::Default, false, Outcome::Added},
      {"Control adds in a template", Row::Photo, true, StartType::Template, false, Outcome::Added},
      {"Control takes a selected row out", Row::Photo, true, StartType::Default, true, Outcome::Removed},
      {"Quick with Control only makes current", Row::Photo, true, StartType::Quick, false, Outcome::Current},
      {"Quick with Control on a selected row", Row::Photo, true, StartType::Quick, true, Outcome::Current},
      {"the canvas never joins", Row::Canvas, true, StartType::Default, false, Outcome::Current},
      {"the canvas plainly", Row::Canvas, false, StartType::Default, false, Outcome::Current},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With `photos[2]` current, a tap that only adds or removes leaves it in place, while one that
    // selects moves away from it. This must also empty the selection left by the case before: were
    // `photos[0]` still selected, the template case would take it out instead of adding it.
    model->SelectSprite(photos[2]);
    const Sprite target = c.row == Row::Photo ? photos[0] : canvasSprite;
    if (c.selected) {
      model->AddSpriteToSelection(target, false);
      ASSERT_TRUE(target->LayerItemModel()->IsSelected());
    }
    // The view model got this context once, in `SetUp`, so the start type has to be read when the
    // row is invoked and not remembered from then.
    start->StartType(c.startType);
    if (c.control) window->Input().KeyDown(VirtualKey::Control);
    ASSERT_TRUE(TapRow(GroupOf(target)));
    window->Input().KeyUp(VirtualKey::Control);
    switch (c.outcome) {
      case Outcome::Current:
        EXPECT_EQ(model->CurrentSprite(), target);
        // Being current marks the row as selected without putting the sprite into the selection,
        // which is why the two are checked apart.
        EXPECT_TRUE(model->SelectedSprites()->Empty());
        EXPECT_TRUE(target->LayerItemModel()->IsSelected());
        break;
      case Outcome::Added:
        EXPECT_EQ(model->CurrentSprite(), photos[2]);
        EXPECT_TRUE(Selected(target));
        EXPECT_TRUE(target->LayerItemModel()->IsSelected());
        break;
      case Outcome::Removed:
        EXPECT_EQ(model->CurrentSprite(), photos[2]);
        EXPECT_FALSE(Selected(target));
        EXPECT_FALSE(target->LayerItemModel()->IsSelected());
        // A row taken out must lose its border as well as its mark.
        EXPECT_EQ(target->LayerItemModel()->BorderThickness(), Thickness(0));
        break;
    }
  }
}

TEST_F(LayerViewTest, ALockedControlKeyIsNoControlHeld) {
  model->SelectSprite(photos[2]);
  // The lock state of a key is separate from its being held. With only the lock on, the tap must
  // act as a plain one and make the row current, not add it to the selection.
  window->Input().SetLockState(VirtualKey::Control, true);
  ASSERT_TRUE(TapRow(GroupOf(photos[0])));
  EXPECT_EQ(model->CurrentSprite(), photos[0]);
  EXPECT_TRUE(model->SelectedSprites()->Empty());
  window->Input().SetLockState(VirtualKey::Control, false);
}

TEST_F(LayerViewTest, AGroupOfTwoBecomesCurrentAndAGroupOfOneSelectsItsSprite) {
  // The current sprite is put into the selection explicitly as well, so that `MakeGroup` joins
  // both photos; the count below confirms the pair.
  model->SelectSprite(photos[1]);
  model->AddSpriteToSelection(photos[1], false);
  model->AddSpriteToSelection(photos[2], false);
  model->MakeGroup();
  const auto pair = GroupOf(photos[1]);
  ASSERT_EQ(pair->Sprites()->Count(), 2u);
  // Moves the current sprite out of the pair so that the tap has a change to make.
  model->SelectSprite(photos[0]);
  ASSERT_TRUE(TapRow(pair));
  EXPECT_EQ(model->CurrentGroup(), pair);
  EXPECT_EQ(pair->BorderThickness(), Thickness(1));
  // A group of one passes the tap on to its sprite, and that sprite's group becomes the current
  // one.
  ASSERT_TRUE(TapRow(GroupOf(photos[0])));
  EXPECT_EQ(model->CurrentSprite(), photos[0]);
  EXPECT_EQ(model->CurrentGroup(), GroupOf(photos[0]));
}

TEST_F(LayerViewTest, ATapTogglesARowsExpansionAndAnExpandedGroupsSpritesAct) {
  model->SelectSprite(photos[1]);
  model->AddSpriteToSelection(photos[1], false);
  model->AddSpriteToSelection(photos[2], false);
  model->MakeGroup();
  const auto pair = GroupOf(photos[1]);
  window->UpdateLayout();
  // Counted after the grouping, because joining two photos changes the number of rows.
  const std::size_t rows = Tree().ItemCount();
  ASSERT_TRUE(TapRow(pair));
  // The container is kept so that the second tap on the group can be checked on the same row.
  auto row = std::dynamic_pointer_cast<TreeViewItem>(RowOf(pair));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->IsExpanded());
  // Expanding adds one row for each of the pair's two sprites; collapsing must bring the count
  // back to `rows`.
  EXPECT_EQ(Tree().ItemCount(), rows + 2);
  // A row inside a group has the sprite itself as its content, so it is looked up by sprite and
  // not by group.
  ASSERT_TRUE(TapRow(photos[2]));
  EXPECT_EQ(model->CurrentSprite(), photos[2]);
  ASSERT_TRUE(TapRow(pair));
  EXPECT_FALSE(row->IsExpanded());
  EXPECT_EQ(Tree().ItemCount(), rows);
}

TEST_F(LayerViewTest, ARowDraggedOntoAnotherMovesNothing) {
  const auto before = ListOrder();
  window->UpdateLayout();
  auto from = RowOf(GroupOf(photos[2]));
  auto onto = RowOf(GroupOf(photos[0]));
  ASSERT_TRUE(from && onto);
  // Gives the middle of an element in window coordinates, which is what pointer input takes.
  auto centre = [](const UIElement& element) {
    const auto bounds = element.TransformToVisual(nullptr)->TransformBounds(
        Rect(0, 0, element.RenderSize().Width, element.RenderSize().Height));
    return Point{bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2};
  };
  const Point start = centre(*from), end = centre(*onto);
  auto& input = window->Input();
  input.PointerPressed({1, PointerDeviceType::Mouse, start, PointerButton::Left});
  // The pointer travels in ten equal steps, so that the list sees a gradual drag: step 5 is
  // halfway and step 10 lands exactly on `end`.
  for (int step = 1; step <= 10; ++step) {
    const double t = step / 10.0;
    input.PointerMoved({1, PointerDeviceType::Mouse,
                        Point{start.X + (end.X - start.X) * t, start.Y + (end.Y - start.Y) * t}, PointerButton::None});
  }
  input.PointerReleased({1, PointerDeviceType::Mouse, end, PointerButton::Left});
  dispatcher->RunUntilIdle();
  EXPECT_EQ(ListOrder(), before);
  EXPECT_EQ(RowOf(GroupOf(photos[2])), Tree().ContainerFromIndex(0));
  // The list order must still match the engine's, with a strictly higher layer index for each
  // sprite nearer the top. Writing the bound as `i + 1 < size` also keeps an empty list from
  // wrapping around.
  for (std::size_t i = 0; i + 1 < before.size(); ++i)
    EXPECT_GT(before[i]->GetDxLayerIndexOnEngine(), before[i + 1]->GetDxLayerIndexOnEngine()) << i;
}

TEST_F(LayerViewTest, TheRowsFollowTheDocumentsGroups) {
  auto added = Photo(40, 30);
  EXPECT_TRUE(RowOf(GroupOf(added)));
  EXPECT_EQ(Tree().ItemCount(), 5u);
  // Unloaded, the list lets go of the document; loaded again it shows it as it is.
  page->Children().Clear();
  window->UpdateLayout();
  // This photo arrives while the list is out of the window, so its row can come only from reading
  // the groups afresh on loading: four rows at first, then five, now six.
  auto later = Photo(40, 30);
  Show(view);
  EXPECT_TRUE(RowOf(GroupOf(later)));
  EXPECT_EQ(Tree().ItemCount(), 6u);
}
