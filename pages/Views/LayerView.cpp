/*
 * Keeps the tree's nodes in step with the document's groups and turns invoked rows into selection.
 * Loading and a new view model both lead to WatchGroups, which drops its old hooks, listens to the
 * groups afresh and ends in ShowGroups, which rebuilds the roots. A watched change runs the same
 * path again, so there is no partial update to keep right. An invoked row is unwrapped to the
 * group or sprite behind it, and afterwards its expansion is toggled. The handlers hold the view
 * weakly, so hooks do not keep it alive.
 */
#include "pages/Views/LayerView.h"

#include <map>

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesGroup.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/StartContext.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/window/Window.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Platform::Runtime::Object;
using Platform::Runtime::Value;

namespace {

// Unwraps a tree node to the group or sprite it carries. A value that is no object, an object that
// is no node and content that is no object all give null, which the caller's casts then take as
// neither group nor sprite.
std::shared_ptr<Object> LayerRowContent(const Value& invoked) {
  if (!invoked.Is<std::shared_ptr<Object>>()) return nullptr;
  auto node = std::dynamic_pointer_cast<TreeViewNode>(invoked.As<std::shared_ptr<Object>>());
  if (!node) return nullptr;
  const Value content = node->Content();
  return content.Is<std::shared_ptr<Object>>() ? content.As<std::shared_ptr<Object>>() : nullptr;
}

// A titled group lists its sprites below its row; an untitled one is shown as its one layer.
bool ShowsItsSprites(const Editor::SpritesGroup& group) {
  return group.GroupTitle() && !group.GroupTitle()->empty() && group.Sprites();
}

}  // namespace

PLATFORM_UI_PROPERTY_REGISTRATION(LayerView, std::shared_ptr<LayerView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<LayerView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto&) {
                                                     static_cast<LayerView&>(d).OnViewModelChanged();
                                                   }))

std::shared_ptr<LayerView> LayerView::Create() {
  auto view = std::make_shared<LayerView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/LayerView.xaml");
  view->tree_ = XamlReader::GetPart<TreeView>(*view, "BaseTreeView");
  // The tree starts with its own item dragging on; a dragged row would move no engine layer.
  view->tree_->AllowDrop(false);
  view->tree_->CanDragItems(false);
  view->tree_->CanReorderItems(false);
  return view;
}

std::shared_ptr<LayerView::ViewModel_t> LayerView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void LayerView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void LayerView::OnViewModelChanged() {
  auto vm = ViewModel();
  DataContext(vm ? Value(std::static_pointer_cast<Object>(vm)) : Value());
  // Moves the hooks from the former document's groups to the new one's; before the view is loaded
  // it only lets go.
  WatchGroups();
}

void LayerView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  loaded_ = loaded;
  if (!loaded) {
    LayerView_Unloaded();
    return;
  }
  // A second loaded notice with no unload between would otherwise hook the tree twice, and one tap
  // would toggle a row open and shut again.
  hooks_.UnhookAll();
  WatchGroups();
  std::weak_ptr<LayerView> weak = std::static_pointer_cast<LayerView>(shared_from_this());
  hooks_.Hook(tree_->ItemInvoked, [weak](const auto&, const TreeViewItemInvokedEventArgs& args) {
    auto self = weak.lock();
    if (!self) return;
    self->LayersList_ItemInvoked(args.InvokedItem());
    // The row takes the tap to raise ItemInvoked, so the tap's own handler runs from here.
    self->TreeViewItem_Tapped(args.InvokedItem());
  });
  hooks_.Hook(tree_->DragItemsCompleted, [weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->BaseListView_OnDragItemsCompleted();
  });
}

// Relies on loaded_ being false already: that is what makes WatchGroups stop after unhooking
// instead of hooking the groups again.
void LayerView::LayerView_Unloaded() {
  hooks_.UnhookAll();
  // Not loaded any more: lets go of the document's groups.
  WatchGroups();
  Bindings().StopTracking();
}

void LayerView::WatchGroups() {
  // Starting from nothing on each call keeps hooks from piling up. They go before watched_ is
  // cleared, since watched_ may hold the last reference to an object whose event is still hooked.
  groupHooks_.UnhookAll();
  watched_.clear();
  auto vm = ViewModel();
  if (!loaded_ || !vm || !vm->SpritesModel()) return;
  std::weak_ptr<LayerView> weak = std::static_pointer_cast<LayerView>(shared_from_this());
  auto changed = [weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->WatchGroups();
  };
  const auto& groups = vm->SpritesModel()->SpritesGroups();
  groupHooks_.Hook(groups->CollectionChanged(), changed);
  watched_.push_back(groups);
  for (const auto& group : *groups) {
    if (!group) continue;
    // Just these two properties alter the tree's shape: the title decides whether sprites are
    // listed, and a new Sprites collection needs a hook of its own.
    groupHooks_.Hook(group->PropertyChanged(), [weak](const auto&, const auto& args) {
      if (auto self = weak.lock(); self && (args.PropertyName() == "GroupTitle" || args.PropertyName() == "Sprites"))
        self->WatchGroups();
    });
    watched_.push_back(group);
    if (const auto& sprites = group->Sprites()) {
      groupHooks_.Hook(sprites->CollectionChanged(), changed);
      watched_.push_back(sprites);
    }
  }
  ShowGroups();
}

// Old nodes are matched by the address of their content, groups and sprites in one map. The map
// owns the nodes and they own their content, so no new object can take an old address during the
// rebuild. With groups A and B shown and C put before them, the nodes of A and B are found again
// and only C gets a new one.
void LayerView::ShowGroups() {
  auto vm = ViewModel();
  auto& roots = tree_->RootNodes();
  std::map<const Object*, std::shared_ptr<TreeViewNode>> before;
  for (const auto& root : roots) {
    before[LayerRowContent(Value(std::static_pointer_cast<Object>(root))).get()] = root;
    for (const auto& child : root->Children())
      before[LayerRowContent(Value(std::static_pointer_cast<Object>(child))).get()] = child;
  }
  auto nodeFor = [&before](const std::shared_ptr<Object>& content) {
    if (auto found = before.find(content.get()); found != before.end()) return found->second;
    auto node = std::make_shared<TreeViewNode>();
    node->Content(Value(content));
    return node;
  };
  std::vector<std::shared_ptr<TreeViewNode>> shown;
  if (vm && vm->SpritesModel()) {
    for (const auto& group : *vm->SpritesModel()->SpritesGroups()) {
      if (!group) continue;
      auto node = nodeFor(group);
      // A reused node still has its former children, so they are cleared and refilled in the
      // document's order. The map still owns those child nodes, which lets nodeFor find them
      // again.
      node->Children().clear();
      if (ShowsItsSprites(*group))
        for (const auto& sprite : *group->Sprites())
          if (sprite) node->Children().push_back(nodeFor(sprite));
      shown.push_back(std::move(node));
    }
  }
  roots = std::move(shown);
  tree_->RefreshNodes();
}

void LayerView::LayersList_ItemInvoked(const Value& invoked) {
  auto vm = ViewModel();
  const auto& document = vm ? vm->SpritesModel() : nullptr;
  if (!document) return;
  const auto content = LayerRowContent(invoked);
  if (auto group = std::dynamic_pointer_cast<Editor::SpritesGroup>(content)) {
    const auto& sprites = group->Sprites();
    if (!sprites || sprites->Empty()) return;
    // A group of three becomes the current group whether or not Control is held; a group of one
    // stands for its single sprite, so there Control does count.
    if (sprites->Count() > 1) {
      document->CurrentGroup(group);
      return;
    }
    SelectOrDeselectSprite((*sprites)[0]);
  } else if (auto sprite = std::dynamic_pointer_cast<Editor::SpriteViewModelBase>(content)) {
    SelectOrDeselectSprite(sprite);
  }
}

void LayerView::SelectOrDeselectSprite(const Sprite& sprite) {
  auto vm = ViewModel();
  const auto& document = vm ? vm->SpritesModel() : nullptr;
  if (!document || !sprite) return;
  const auto& start = vm->StartContext();
  // Selecting several needs a start context that is not Quick and a sprite that is not the canvas.
  // If either is lacking, Control is ignored and the sprite just becomes the current one.
  const bool severalAllowed =
      start && start->StartType() != EditorStartedContext::Contexts::StartType::Quick && sprite->IsNotCanvas();
  if (!severalAllowed || !CtrlPressed()) {
    document->CurrentSprite(sprite);
    return;
  }
  const auto& row = sprite->LayerItemModel();
  // A sprite without a row model counts as not selected and is added. When taking one out, the
  // row's own flag is cleared here as well as the document's selection.
  if (row && row->IsSelected()) {
    row->IsSelected(false);
    document->RemoveSpriteFromSelection(sprite);
  } else {
    document->AddSpriteToSelection(sprite, false);
  }
}

bool LayerView::CtrlPressed() {
  auto window = Window::Current();
  return window && window->GetKeyState(VirtualKey::Control) == CoreVirtualKeyStates::Down;
}

void LayerView::TreeViewItem_Tapped(const Value& invoked) {
  // An invoked row with no TreeViewItem container gives a null cast and is left as it is.
  if (auto item = std::dynamic_pointer_cast<TreeViewItem>(tree_->ContainerFromItem(invoked)))
    item->IsExpanded(!item->IsExpanded());
}

void LayerView::BaseListView_OnDragItemsCompleted() {
  if (auto vm = ViewModel()) vm->DragItemCompleted();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::LayerView) {
  using V = LumivaPro::Views::LayerView;
  type.Base<Platform::UI::UserControl>();
  // The load handler uses tree_ without a check, so instances have to come from Create, which
  // fills it.
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
