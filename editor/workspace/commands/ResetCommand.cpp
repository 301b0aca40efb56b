/*
 * Replaces the current sprite with one generated from the same resource, or lets a brush sprite
 * reset itself in place. The new sprite is found by comparing the document's sprites before and
 * after generation, and the old one is removed only after that succeeds.
 */
#include "editor/workspace/commands/ResetCommand.h"

#include <algorithm>
#include <vector>

#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/GroupResource.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> ResetCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  LoadingScope loading;
  const auto document = editor->SpritesModel();
  const auto sprite = document->CurrentSprite();
  if (!sprite) co_return;
  if (const auto brush = std::dynamic_pointer_cast<BrushSpriteViewModel>(sprite)) {
    brush->Reset();
    co_return;
  }
  const auto resource = sprite->ResourceContext();
  if (!resource) throw Platform::Runtime::InvalidOperationException("The sprite has no resource to be made again from");
  // The new sprite carries the old one's group id, so it joins that group at its place.
  document->IsGroupView(false);
  // Has to be a copy taken before generation, since the live list changes under it.
  const std::vector before(document->Sprites()->Items());
  auto group = std::make_shared<GroupResource>();
  group->ResourceItems = {resource};
  auto generating = document->GenerateSprite(group);
  co_await generating;
  // Stopping here leaves the old sprite in the document.
  editor->CommandsToken().ThrowIfCancellationRequested();
  std::shared_ptr<SpriteViewModelBase> made;
  // With A and B before and A, B and C after, C is taken; if several are new, the last one wins.
  for (const auto& candidate : document->Sprites()->Items())
    if (std::find(before.begin(), before.end(), candidate) == before.end()) made = candidate;
  if (!made) throw Platform::Runtime::InvalidOperationException("The sprite could not be made again from its resource");
  // Joining the group selected it as a whole; only the old sprite goes.
  for (const auto& selected : std::vector(document->SelectedSprites()->Items())) document->RemoveSpriteFromSelection(selected);
  document->IsGroupView(false);
  document->Remove(sprite);
  // Comes after the removal, so the new sprite ends up current.
  document->CurrentSprite(made);
}

}  // namespace LumivaPro::Editor
