/*
 * Follows changes to the document's groups and repeats a row's move in the engine's layer blocks.
 * A move is seen as a removal followed by an insertion of the same group, paired through the
 * remembered group and its old and new index. ReorderLayer causes such a pair itself, and
 * DragItemCompleted reads the same indices afterwards to undo a move that touched the last row.
 */
#include "editor/workspace/panels/LayerViewModel.h"

#include "editor/document/IDrawingServices.h"
#include "editor/document/LayerBlocks.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

LayerViewModel::LayerViewModel(std::shared_ptr<Editor::SpritesModel> spritesModel)
    : spritesModel_(std::move(spritesModel)) {
  // The handler holds a bare this, so the destructor must remove it by this token; otherwise a
  // later change to the groups would call into a destroyed object.
  groupsChangedToken_ = spritesModel_->SpritesGroups()->CollectionChanged().add(
      [this](const auto&, const Platform::Runtime::NotifyCollectionChangedEventArgs& args) { OnGroupsChanged(args); });
}

LayerViewModel::~LayerViewModel() { spritesModel_->SpritesGroups()->CollectionChanged().remove(groupsChangedToken_); }

void LayerViewModel::ProvideServices() {
  ServiceRegistrations::Provide<LayerViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<LayerViewModel>(provider.GetRequiredService<Editor::SpritesModel>());
  });
}

bool LayerViewModel::IsCanvasRow(const SpritesGroup& group) {
  for (const auto& sprite : group.Sprites()->Items())
    if (sprite && !sprite->IsNotCanvas()) return true;
  return false;
}

void LayerViewModel::ReorderLayer(const std::string& direction) {
  const auto& current = spritesModel_->CurrentGroup();
  // A group of several sprites is not moved this way. With no current group the sprite alone
  // decides.
  if (current && current->Sprites()->Count() > 1) return;
  const auto& sprite = spritesModel_->CurrentSprite();
  if (!sprite) return;
  auto& groups = *spritesModel_->SpritesGroups();
  int index = -1;
  for (std::size_t i = 0; i < groups.Count(); ++i) {
    if (groups[i]->Sprites()->Contains(sprite)) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) return;
  const Group group = groups[index];
  if (IsCanvasRow(*group)) return;
  int target;
  if (direction == "LayerUp") {
    if (index < 1) return;
    target = index - 1;
  } else if (direction == "LayerDown") {
    // With four rows and the canvas at 3, row 1 may go down to 2, but row 2 is refused because the
    // row below it is the canvas.
    const auto below = static_cast<std::size_t>(index) + 1;
    if (below >= groups.Count() || IsCanvasRow(*groups[below])) return;
    target = index + 1;
  } else {
    return;
  }
  // Two steps, because OnGroupsChanged acts on a Remove followed by an Add. The target needs no
  // correction after the removal: in A, B, C, canvas, moving A down removes index 0 and inserts at
  // 1, giving B, A, C, canvas.
  groups.RemoveAt(index);
  groups.Insert(target, group);
}

void LayerViewModel::OnGroupsChanged(const Platform::Runtime::NotifyCollectionChangedEventArgs& args) {
  using Platform::Runtime::NotifyCollectionChangedAction;
  const auto& groups = *spritesModel_->SpritesGroups();
  if (args.Action() == NotifyCollectionChangedAction::Remove) {
    draggedGroup_ = args.OldItems().empty() ? nullptr : args.OldItems().front().As<Group>();
    oldIndex_ = args.OldStartingIndex();
    return;
  }
  if (args.Action() != NotifyCollectionChangedAction::Add || args.NewItems().empty()) return;
  const auto added = args.NewItems().front().As<Group>();
  // An added group that is not the one last removed is no move, so the engine's layers are left
  // alone.
  if (!added || added != draggedGroup_) return;
  newIndex_ = args.NewStartingIndex();
  // The group is back in the list by now, so the count equals the one before the removal and the
  // old index can be compared with it too.
  const int last = static_cast<int>(groups.Count()) - 1;
  // The canvas keeps the bottom: a drag onto or of the last row is put back when it completes.
  if (newIndex_ == last || oldIndex_ == last) return;
  PlaceGroupLayers(added, newIndex_);
}

void LayerViewModel::PlaceGroupLayers(const Group& moved, int newIndex) {
  const auto& groups = *spritesModel_->SpritesGroups();
  // The engine's order from the top is the list's: the rows above hold this many layers.
  std::int32_t fromTop = 0;
  // If the two rows above hold 1 and 3 layers, the moved group's first sprite goes to place 4 from
  // the top and its second to 5.
  for (int i = 0; i < newIndex; ++i) fromTop += static_cast<std::int32_t>(groups[i]->Sprites()->Count());
  const std::vector sprites(moved->Sprites()->Items());
  if (sprites.empty()) return;
  // All of the group leaves first, so its own layers never shift the places counted above.
  auto& blocks = sprites.front()->DrawingService()->Blocks();
  for (const auto& sprite : sprites) blocks.Remove(sprite->LayerBlock());
  for (const auto& sprite : sprites) blocks.InsertReverseAt(sprite->LayerBlock(), fromTop++);
}

void LayerViewModel::DragItemCompleted() {
  auto& groups = *spritesModel_->SpritesGroups();
  const int last = static_cast<int>(groups.Count()) - 1;
  if (newIndex_ < 0 || oldIndex_ < 0 || newIndex_ > last || oldIndex_ > last) return;
  const int from = newIndex_, to = oldIndex_;
  // One drag is put back once.
  newIndex_ = oldIndex_ = -1;
  // With four rows, a canvas dragged from 3 to 1 leaves from 1 and to 3, and this move returns it
  // to the bottom.
  if (from == last || to == last) groups.Move(from, to);
}

}  // namespace LumivaPro::Editor
