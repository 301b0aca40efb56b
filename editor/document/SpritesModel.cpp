/*
 * Keeps the document's sprites, the rows that group them, the selection and the stacking of layers
 * in the picture in step with each other. Sprites enter through GenerateSprite or DuplicateAsync,
 * which create them asynchronously and put them into rows by group id. Rows and members are listed
 * top first while layer places count from the bottom, so code that positions both converts between
 * them. CurrentSprite and CurrentGroup decide together whether one sprite or a whole group frame
 * is active. Removal, duplication and the keys act on the multi-selection once it holds more than
 * one sprite.
 */
#include "editor/document/SpritesModel.h"

#include <algorithm>
#include <exception>
#include <string>

#include "editor/document/IDrawingServices.h"
#include "editor/document/LayerBlocks.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/window/WindowEventArgs.h"
#include "shell/ServiceRegistrations.h"
#include "shell/services/ICommonServices.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor {

namespace {

using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Security::Guid;

// A copy of the sprite's context under another group id: the context itself may be shared with
// other sprites or a tool, so it never changes.
std::shared_ptr<ResourceContext> WithGroupId(const std::shared_ptr<ResourceContext>& context, Guid id) {
  auto copy = context ? std::make_shared<ResourceContext>(*context) : std::make_shared<ResourceContext>();
  if (context) copy->CollageDetail = context->CollageDetail;
  copy->ResourceGroupId = id;
  return copy;
}

void GiveGroupId(SpriteViewModelBase& sprite, Guid id) {
  // Sprites that already have the id keep their context object; in MakeGroup that is the first
  // selected one, whose id the group takes over.
  if (sprite.GroupId() != id) sprite.ResourceContext(WithGroupId(sprite.ResourceContext(), id));
}

std::optional<std::string> LocalizedTitle(const SpriteViewModelBase& sprite) {
  const auto& row = sprite.LayerItemModel();
  if (!row || !row->LayerTitleKey()) return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(std::nullopt);
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(*row->LayerTitleKey());
}

enum class Row { Selected, Unselected };

void MarkRow(const SpriteViewModelBase& sprite, Row state) {
  if (const auto& row = sprite.LayerItemModel()) row->IsSelected(state == Row::Selected);
}

bool IsCollageFrameType(const SpritesModel::Sprite& sprite) {
  // No sprite counts as no collage frame, so CurrentGroup can ask before a current sprite exists.
  return sprite && (sprite->SpriteType() == ToolType::CollageGrid || sprite->SpriteType() == ToolType::CollageTemplate);
}

// The canvas and collage frames are never part of a multi-selection: grouping would move them
// off the bottom of the picture or out of their collage.
bool IsSelectable(const SpritesModel::Sprite& sprite) {
  if (!sprite || !sprite->ResourceContext()) return false;
  const auto kind = sprite->ResourceContext()->ResourceItemType;
  return kind != ResourceItemType::Canvas && kind != ResourceItemType::Collage;
}

}  // namespace

SpritesModel::SpritesModel(std::shared_ptr<IDrawingServices> drawingServices,
                           std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : drawingServices_(std::move(drawingServices)), commonServices_(std::move(commonServices)) {
  selectedSprites_->CollectionChanged().add(
      [this](const std::shared_ptr<Platform::Runtime::Object>&, const Platform::Runtime::NotifyCollectionChangedEventArgs& args) {
        // Only additions are announced; removing or clearing sends nothing. A selection seeded
        // with a group of three sends three messages, each carrying the current sprite, not the
        // added one.
        if (args.Action() == Platform::Runtime::NotifyCollectionChangedAction::Add) SendSprite(MultiSelectionEvent);
      });
}

SpritesModel::~SpritesModel() = default;

void SpritesModel::ProvideServices() {
  ServiceRegistrations::Provide<SpritesModel>([](Platform::Runtime::IServiceProvider& provider) {
    // The model has to live in a shared_ptr: the messages and the coroutines call
    // shared_from_this.
    return std::make_shared<SpritesModel>(provider.GetRequiredService<IDrawingServices>(),
                                          provider.GetRequiredService<Lumiva::Services::ICommonServices>());
  });
}

// ---- lookups ----

SpritesModel::Group SpritesModel::GroupById(const Sprite& sprite) const {
  // Compares ids only, so it also finds the row for a sprite that is not listed yet, as
  // GenerateSprite needs; the first match wins. GroupHolding below asks for actual membership.
  const Guid id = sprite->GroupId();
  for (const auto& group : *spritesGroups_)
    if (group->GroupId() == id) return group;
  return nullptr;
}

SpritesModel::Group SpritesModel::GroupHolding(const Sprite& sprite) const {
  for (const auto& group : *spritesGroups_)
    if (group->Sprites() && group->Sprites()->Contains(sprite)) return group;
  return nullptr;
}

SpritesModel::Group SpritesModel::NewGroup(std::optional<std::string> groupTitle, std::optional<std::string> layerTitle,
                                           Guid id, std::vector<Sprite> sprites) const {
  auto group = std::make_shared<SpritesGroup>();
  group->GroupTitle(std::move(groupTitle));
  group->LayerTitle(std::move(layerTitle));
  group->GroupId(id);
  group->IsAvailable(true);
  group->Sprites(std::make_shared<SpriteList>(std::move(sprites)));
  return group;
}

// ---- messages and selection ----

void SpritesModel::SendSprite(const char* key) {
  const auto messages = commonServices_ ? commonServices_->MessageService() : nullptr;
  if (!messages) return;
  messages->Send<SpritesModel, SpriteViewModelBase>(std::static_pointer_cast<SpritesModel>(shared_from_this()), key,
                                                    currentSprite_);
}

void SpritesModel::CurrentSprite(const Sprite& value) {
  AssertUiThread();
  if (!value) return;
  // Nothing is stored for a sprite outside the document.
  const Group group = GroupHolding(value);
  if (!group) throw Platform::Runtime::InvalidOperationException("The sprite is in no group of the document");
  // Stored before CurrentGroup runs, which looks at the current sprite to tell a collage frame.
  currentSprite_ = value;
  // For a group of several this can open the group view and announce the group; the steps below
  // then take that back, leaving one sprite enabled, its row selected and no row checked. Called
  // after them, it would undo them.
  CurrentGroup(group);
  for (const auto& sprite : std::vector<Sprite>(sprites_->Items())) {
    sprite->IsEnabled(false);
    MarkRow(*sprite, Row::Unselected);
  }
  for (const auto& each : *spritesGroups_) each->IsChecked(false);
  value->IsEnabled(true);
  IsGroupView(false);
  MarkRow(*value, Row::Selected);
  SendSprite(SpriteChangedEvent);
  selectedSprites_->Clear();
}

void SpritesModel::CurrentGroup(const Group& value) {
  AssertUiThread();
  currentGroup_ = value;
  // With one sprite, a collage frame as current sprite, or no group at all, the value is just
  // stored and announced; selection, checks and view stay as they are.
  if (value && value->Sprites() && value->Sprites()->Count() > 1 && !IsCollageFrameType(currentSprite_)) {
    for (const auto& sprite : std::vector<Sprite>(sprites_->Items())) {
      sprite->IsEnabled(false);
      MarkRow(*sprite, Row::Unselected);
    }
    for (const auto& each : *spritesGroups_) each->IsChecked(false);
    value->IsChecked(true);
    // Has to come after the rows were unmarked, since it marks the members' rows again.
    value->UpdatePoints(nullptr, true, true);
    IsGroupView(true);
    if (const auto messages = commonServices_ ? commonServices_->MessageService() : nullptr) {
      messages->Send<SpritesModel, SpritesGroup>(std::static_pointer_cast<SpritesModel>(shared_from_this()),
                                                 SpriteGroupChangedEvent, value);
    }
  }
  NotifyPropertyChanged("CurrentGroup");
}

void SpritesModel::MaxSpriteSize(float value) {
  AssertUiThread();
  maxSpriteSize_ = value;
  for (const auto& sprite : *sprites_) sprite->MaxSpriteSize(value);
}

void SpritesModel::ApplyMaxSpriteSize(const Sprite& sprite) const {
  // 0 stands for a limit not set yet; sprites then keep their own until MaxSpriteSize is called,
  // which reaches every listed sprite.
  if (maxSpriteSize_ != 0) sprite->MaxSpriteSize(maxSpriteSize_);
}

void SpritesModel::AddSpriteToSelection(const Sprite& sprite, bool isGroup) {
  AssertUiThread();
  // The first addition starts from what is active already: with A current, adding B gives A and B.
  // This happens before the checks on the new sprite, so a rejected one can still leave the
  // selection seeded.
  if (selectedSprites_->Empty()) {
    if (currentGroup_ && currentGroup_->IsChecked() && currentGroup_->Sprites()) {
      for (const auto& member : std::vector<Sprite>(currentGroup_->Sprites()->Items()))
        if (IsSelectable(member)) selectedSprites_->Add(member);
    } else if (IsSelectable(currentSprite_)) {
      selectedSprites_->Add(currentSprite_);
    }
  }
  if (!IsSelectable(sprite) || selectedSprites_->Contains(sprite)) return;
  selectedSprites_->Add(sprite);
  for (const auto& selected : *selectedSprites_) selected->IsEnabled(true);
  MarkRow(*sprite, Row::Selected);
  IsGroupView(isGroup);
  // The current group's frame is laid around the whole selection, members or not, and the sprites
  // enabled above are disabled again, as UpdatePoints does to each sprite it frames.
  if (isGroup && currentGroup_) currentGroup_->UpdatePoints(selectedSprites_, true, true);
}

void SpritesModel::RemoveSpriteFromSelection(const Sprite& sprite) {
  AssertUiThread();
  if (!sprite) return;
  selectedSprites_->Remove(sprite);
  sprite->IsEnabled(false);
  MarkRow(*sprite, Row::Unselected);
}

void SpritesModel::ActivateSprites() {
  AssertUiThread();
  for (const auto& sprite : std::vector<Sprite>(sprites_->Items())) sprite->Activate();
}

void SpritesModel::Deactivate() {
  AssertUiThread();
  for (const auto& sprite : std::vector<Sprite>(sprites_->Items())) sprite->Deactivate();
}

// ---- the picture follows the list ----
// Each sprite's layers move and count as one block (LayerBlocks): a reordered sprite takes its
// companion layers along, and nothing lands between a sprite and its companions.

void SpritesModel::PlaceLayers(const std::vector<Sprite>& sprites, std::int32_t fromTop) {
  auto& blocks = drawingServices_->Blocks();
  for (const auto& sprite : sprites) {
    const auto block = sprite->LayerBlock();
    blocks.Remove(block);
    // The list is top first: A, B, C from 0 puts A on top, B one block down and C below it.
    blocks.InsertReverseAt(block, fromTop++);
  }
}

// A new one-sprite group goes where its sprite's layers are: on top for every kind that adds its
// layer on top, below the others for one that puts it at the bottom (the canvas).
void SpritesModel::InsertNewGroup(const Group& group) {
  const Sprite& sprite = (*group->Sprites())[0];
  std::size_t at = 0;
  const auto& blocks = drawingServices_->Blocks();
  const std::int32_t place = blocks.PlaceOf(sprite->DxLayer());
  // Places count from the bottom: with 5 blocks and the sprite at place 2, 2 blocks lie above it.
  // A layer not among the blocks counts as on top.
  const std::int32_t above = place < 0 ? 0 : blocks.Count() - 1 - place;
  if (above > 0) {
    std::int32_t count = 0;
    bool found = false;
    // Looks for the row with exactly that many sprites listed above it; k runs one past the last
    // row so that the very bottom can match. Rows of 1, 1 and 2 sprites with 2 above give row 2.
    for (std::size_t k = 0; k <= spritesGroups_->Count() && !found; ++k) {
      if (count == above) {
        at = k;
        found = true;
      } else if (k < spritesGroups_->Count()) {
        count += static_cast<std::int32_t>((*spritesGroups_)[k]->Sprites()->Count());
      }
    }
    // No row boundary fits, for example with 2 above and a first row of 3. The new row then goes
    // first, and the layers move to the top to match.
    if (!found) PlaceLayers({sprite}, 0);
  }
  spritesGroups_->Insert(at, group);
}

// Index 0 of the group, and its layers directly above those of the group's former first sprite.
void SpritesModel::JoinGroup(const Sprite& sprite, const Group& group) {
  auto& blocks = drawingServices_->Blocks();
  const auto block = sprite->LayerBlock();
  blocks.Remove(block);
  // The former first sprite's place is read after the removal, which may shift it, and before the
  // list insertion, which would make the new sprite number 0.
  blocks.InsertAt(block, blocks.PlaceOf((*group->Sprites())[0]->DxLayer()) + 1);
  group->Sprites()->Insert(0, sprite);
}

// ---- generation ----

namespace {

// Photos decoded on the pool ahead of the one being set up: enough to keep a few cores busy,
// few enough that large photos do not pile up in memory.
constexpr std::size_t PhotosDecodedAhead = 3;

std::shared_ptr<Inkora::DrawingContext> DrawingContextOrNone(IDrawingServices& service) {
  try {
    return service.GetContext();
  } catch (const Platform::Runtime::Exception&) {
    return nullptr;  // no engine yet: the set-up reports it
  }
}

}  // namespace

Platform::Threading::Task<> SpritesModel::GenerateSprite(std::shared_ptr<GroupResource> resource) {
  AssertUiThread();
  // Holds the model across the awaits below, should its last outside owner let go meanwhile.
  const auto keepAlive = shared_from_this();
  if (!resource) throw Platform::Runtime::ArgumentNullException("resource");
  const auto items = resource->ResourceItems;
  Inkor::DecodeAhead ahead;
  const auto context = DrawingContextOrNone(*drawingServices_);
  const auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread();
  std::size_t decodesStarted = 0;
  bool decodingAhead = false;
  for (std::size_t index = 0; index < items.size(); ++index) {
    // Photos a few items ahead decode on the pool while this one is set up here.
    for (; context && decodesStarted < items.size() && decodesStarted <= index + PhotosDecodedAhead; ++decodesStarted) {
      const auto& next = items[decodesStarted];
      if (!next || next->ResourceItemType != ResourceItemType::Photo || !next->ItemVFile || next->IsSvg) continue;
      ahead.Start(next->ItemVFile, context);
      decodingAhead = true;
    }
    // A picture decoded ahead does not make its set-up wait: each item is then set up in a
    // piece of work of its own, so that the user-interface thread is never held for all of them.
    if (decodingAhead && index > 0 && dispatcher) {
      // The queued work is empty; awaiting it hands the thread back so that other queued work can
      // run first.
      co_await dispatcher->RunAsync(Platform::Threading::DispatcherPriority::Normal, [] {});
    }
    const auto& item = items[index];
    std::optional<std::string> additionalInfo;
    if (item && item->Type) additionalInfo = Editor::ToString(*item->Type);
    Sprite sprite = co_await SpriteFactory::CreateSprite(item, commonServices_, drawingServices_, additionalInfo);
    if (!sprite) continue;
    ApplyMaxSpriteSize(sprite);
    // Items with the same group id meet in one row: the first creates it and each later one goes
    // to index 0, so A, B, C end up as C, B, A, the last on top.
    if (const Group group = GroupById(sprite)) {
      MarkRow(*sprite, Row::Selected);
      JoinGroup(sprite, group);
    } else {
      const Group created = NewGroup(resource->GroupTitle, item->LayerItemTitle, sprite->GroupId(), {sprite});
      MarkRow(*sprite, Row::Selected);
      InsertNewGroup(created);
      CurrentGroup(created);
    }
    sprites_->Add(sprite);
  }
  // Tests the whole document: a resource that yields nothing passes if earlier sprites exist, and
  // the last of those becomes current.
  if (sprites_->Empty()) throw Platform::Runtime::Exception("There is not created any sprite");
  const Sprite last = sprites_->Items().back();
  CurrentSprite(last);
  last->IsEnabled(true);
  // CurrentSprite has just closed the group view, so a group of several, collage frames aside, is
  // opened again here, which also disables its sprites; a lone sprite stays enabled.
  CurrentGroup(currentGroup_);
  // Derived from the sprite at index 1 once the document holds more than one: 300 by 200 gives a
  // limit of 600. A limit already set is kept.
  if (maxSpriteSize_ == 0 && sprites_->Count() > 1) {
    const auto& second = (*sprites_)[1];
    MaxSpriteSize(2.0F * std::max(second->Width(), second->Height()));
  }
}

// ---- removal ----

void SpritesModel::Remove(const Sprite& sprite) {
  AssertUiThread();
  // With more than one sprite selected the argument is ignored. The targets are copied because
  // each removal shrinks the selection.
  const std::vector<Sprite> targets =
      selectedSprites_->Count() > 1 ? std::vector<Sprite>(selectedSprites_->Items()) : std::vector<Sprite>{sprite};
  for (const auto& target : targets) RemoveOne(target);
  if (!spritesGroups_->Empty()) CurrentSprite((*(*spritesGroups_)[0]->Sprites())[0]);
}

void SpritesModel::RemoveOne(const Sprite& sprite) {
  if (!sprite) return;
  const Group group = GroupById(sprite);
  // Also covers a target that already went along with its group earlier in the same Remove.
  if (!group || !group->Sprites()->Contains(sprite)) return;
  // A removed sprite leaves the selection too, so that nothing acts on it later.
  const auto dispose = [this](const Sprite& gone) {
    gone->Dispose();
    selectedSprites_->Remove(gone);
  };
  // Outside the group view one sprite leaves its group; in it, or for a row of one, the whole row
  // goes.
  if (group->Sprites()->Count() > 1 && !isGroupView_) {
    group->Sprites()->Remove(sprite);
    sprites_->Remove(sprite);
    if (group->Sprites()->Count() == 1) {
      const Sprite rest = (*group->Sprites())[0];
      // SetAt keeps the row's position. The sprite left over gets a row under its own title and
      // the same id, so GroupById still finds it.
      spritesGroups_->SetAt(static_cast<std::size_t>(spritesGroups_->IndexOf(group)),
                            NewGroup(std::nullopt, LocalizedTitle(*rest), rest->GroupId(), {rest}));
    }
    dispose(sprite);
    return;
  }
  for (const auto& member : std::vector<Sprite>(group->Sprites()->Items())) {
    sprites_->Remove(member);
    dispose(member);
  }
  spritesGroups_->Remove(group);
  IsGroupView(false);
}

// ---- duplication ----

Platform::Threading::Task<SpritesModel::Sprite> SpritesModel::CreateCopy(Sprite source, Guid id) {
  // No additional information: a copy is made from the resource alone.
  co_return co_await SpriteFactory::CreateSprite(WithGroupId(source->ResourceContext(), id), commonServices_,
                                                 drawingServices_, std::nullopt);
}

Platform::Threading::Task<SpritesModel::Duplicates> SpritesModel::DuplicateAsync(Sprite sprite) {
  AssertUiThread();
  const auto keepAlive = shared_from_this();
  const bool multi = selectedSprites_->Count() > 1;
  const std::vector<Sprite> targets = multi ? std::vector<Sprite>(selectedSprites_->Items()) : std::vector<Sprite>{sprite};
  auto made = std::make_shared<Duplicates>();
  for (const auto& target : targets) {
    auto duplicating = DuplicateOne(target, !multi, made);
    co_await duplicating;
  }
  IsGroupView(false);
  co_return *made;
}

Platform::Threading::Task<> SpritesModel::DuplicateOne(Sprite sprite, bool single, std::shared_ptr<Duplicates> made) {
  if (!sprite) co_return;
  const Group group = GroupById(sprite);
  if (!group || !group->Sprites()->Contains(sprite)) co_return;
  if (group->Sprites()->Count() > 1 && !isGroupView_) {
    // One sprite of several: the copy joins the group, under the group's id.
    const Sprite copy = co_await CreateCopy(sprite, group->GroupId());
    if (!copy) co_return;
    ApplyMaxSpriteSize(copy);
    // Looked up again, since the group may have been removed or replaced during the await; the
    // copy then opens a row of its own under the group's id and titles.
    if (const Group target = GroupById(copy)) {
      JoinGroup(copy, target);
    } else {
      InsertNewGroup(NewGroup(group->GroupTitle(), group->LayerTitle(), copy->GroupId(), {copy}));
    }
    sprites_->Add(copy);
    made->push_back({sprite, copy});
    co_return;
  }
  // The whole row is copied under one new id, so lookups by id keep source and copies apart.
  const Guid id = Guid::NewGuid();
  const std::vector<Sprite> members(group->Sprites()->Items());
  std::vector<Sprite> copies;
  Duplicates pairs;
  std::exception_ptr failure;
  // Nothing enters the lists until the loop is through, so a failure halfway has just the finished
  // copies to dispose.
  try {
    for (const auto& member : members) {
      if (Sprite copy = co_await CreateCopy(member, id)) {
        copies.insert(copies.begin(), copy);
        pairs.push_back({member, copy});
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Copies that no group lists would stay in the picture: they go with the failure.
    for (const auto& copy : copies) copy->Dispose();
    std::rethrow_exception(failure);
  }
  if (copies.empty()) co_return;
  for (const auto& copy : copies) ApplyMaxSpriteSize(copy);
  spritesGroups_->Insert(0, NewGroup(group->GroupTitle(), group->LayerTitle(), id, copies));
  PlaceLayers(copies, 0);
  for (const auto& copy : copies) {
    sprites_->Add(copy);
    // Needs the row inserted above, as CurrentSprite throws for a sprite in no group. It also
    // clears the selection, so a multi-selection skips it; otherwise the last copy stays current.
    if (single) CurrentSprite(copy);
  }
  made->insert(made->end(), pairs.begin(), pairs.end());
}

// ---- grouping ----

void SpritesModel::MakeGroup() {
  AssertUiThread();
  const std::vector<Sprite> selected(selectedSprites_->Items());
  // The checks are finished before anything changes: a selection of fewer than two, or one
  // touching a group of several, leaves the document as it was.
  if (selected.size() < 2) return;
  std::vector<Group> groups;
  for (const auto& sprite : selected) {
    const Group group = GroupHolding(sprite);
    if (!group) throw Platform::Runtime::InvalidOperationException("A selected sprite is in no group of the document");
    if (group->Sprites()->Count() > 1) return;
    groups.push_back(group);
  }
  // The current group goes only as one of these: any other still lists a sprite.
  auto& blocks = drawingServices_->Blocks();
  for (const auto& group : groups) {
    // The blocks of all these groups come out before the first goes back in, so the places counted
    // from the top below refer to the remaining layers.
    blocks.Remove((*group->Sprites())[0]->LayerBlock());
    spritesGroups_->Remove(group);
  }
  const Sprite& first = selected.front();
  const Guid id = first->GroupId();
  const Group made = NewGroup("Group", LocalizedTitle(*first), id, selected);
  spritesGroups_->Insert(0, made);
  for (const auto& sprite : selected) GiveGroupId(*sprite, id);
  std::int32_t fromTop = spritesGroups_->IndexOf(made);
  for (const auto& sprite : selected) blocks.InsertReverseAt(sprite->LayerBlock(), fromTop++);
  CurrentGroup(made);
  if (currentSprite_) currentSprite_->IsEnabled(false);
  selectedSprites_->Clear();
  // Frames the sprites whatever the current sprite is; CurrentGroup above leaves that out while a
  // collage frame is current.
  made->UpdatePoints(nullptr, true, true);
}

void SpritesModel::UnGroup() {
  AssertUiThread();
  const Group group = currentGroup_;
  if (!group || !group->Sprites() || group->Sprites()->Count() < 2) return;
  const int index = spritesGroups_->IndexOf(group);
  if (index < 0) return;
  const std::vector<Sprite> members(group->Sprites()->Items());
  spritesGroups_->RemoveAt(static_cast<std::size_t>(index));
  // Inserted at the group's own row from the last member up, so the members keep their order
  // and the picture, which was already in that order, stays as it is.
  for (auto member = members.rbegin(); member != members.rend(); ++member) {
    // The id is renewed before the new row copies it. A group of A, B, C at row 2 gives rows 2 to
    // 4, with an id each.
    GiveGroupId(**member, Guid::NewGuid());
    spritesGroups_->Insert(static_cast<std::size_t>(index),
                           NewGroup(std::nullopt, LocalizedTitle(**member), (*member)->GroupId(), {*member}));
    // Works only once the row is in. The last call is for the first member, which stays current.
    CurrentSprite(*member);
  }
  IsGroupView(false);
}

// ---- keys and frames ----

void SpritesModel::CoreWindow_KeyDown(const std::shared_ptr<Platform::Runtime::Object>&,
                                      Platform::UI::KeyEventArgs& args) {
  AssertUiThread();
  std::vector<Sprite> targets;
  if (selectedSprites_->Count() > 1)
    targets = selectedSprites_->Items();
  else if (currentSprite_)
    targets.push_back(currentSprite_);
  if (targets.empty()) return;
  // The canvas and disabled sprites stay where they are. Only the axis that moves is written, 5
  // view units per key event.
  const auto move = [&targets](double dx, double dy) {
    for (const auto& target : targets) {
      if (!target->IsNotCanvas() || !target->IsEnabled()) continue;
      if (dx != 0) target->CanvasLeft(target->CanvasLeft() + dx);
      if (dy != 0) target->CanvasTop(target->CanvasTop() + dy);
    }
  };
  using Platform::UI::VirtualKey;
  switch (args.VirtualKey()) {
    case VirtualKey::Left:
      move(-5.0, 0);
      break;
    case VirtualKey::Up:
      move(0, -5.0);
      break;
    case VirtualKey::Right:
      move(5.0, 0);
      break;
    case VirtualKey::Down:
      move(0, 5.0);
      break;
    case VirtualKey::Delete:
      if (targets.front()->IsDeletable()) Remove(targets.front());
      break;
    default:
      break;
  }
}

void SpritesModel::GroupSpritesUpdate(float x, float y, double extent, ManipulationTypeEnum kind) {
  AssertUiThread();
  if (!currentGroup_) return;
  // Null, not an empty list: the group's operations fall back to their own sprites only for null.
  // A selection of one also means the whole group.
  const auto selection = selectedSprites_->Count() > 1 ? selectedSprites_ : nullptr;
  // For the edges x is the scale and y the handle's movement, with extent as the old left or top
  // edge; for Move x and y are the distances. Rotate falls through to the default and does nothing
  // here.
  switch (kind) {
    case ManipulationTypeEnum::Left:
      currentGroup_->UpdateLeftWidth(x, extent, y, selection);
      break;
    case ManipulationTypeEnum::Right:
      currentGroup_->UpdateRightWidth(x, y, selection);
      break;
    case ManipulationTypeEnum::Top:
      currentGroup_->UpdateTopHeight(x, extent, y, selection);
      break;
    case ManipulationTypeEnum::Bottom:
      currentGroup_->UpdateBottomHeight(x, y, selection);
      break;
    case ManipulationTypeEnum::Move:
      currentGroup_->UpdatePosition(x, y, selection);
      break;
    default:
      break;
  }
}

void SpritesModel::SelectionSpritesUpdate(const Sprite& sprite, float delta, float rotation, float moveX, float moveY,
                                          ManipulationTypeEnum kind) {
  AssertUiThread();
  // The edges and Rotate take their change from delta; rotation, moveX and moveY count for Move
  // alone.
  switch (kind) {
    case ManipulationTypeEnum::Left:
      selectionSprites_.NotifyLeftChange(selectedSprites_, sprite, delta);
      break;
    case ManipulationTypeEnum::Right:
      selectionSprites_.NotifyRightChange(selectedSprites_, sprite, delta);
      break;
    case ManipulationTypeEnum::Top:
      selectionSprites_.NotifyTopChange(selectedSprites_, sprite, delta);
      break;
    case ManipulationTypeEnum::Bottom:
      selectionSprites_.NotifyBottomChange(selectedSprites_, sprite, delta);
      break;
    case ManipulationTypeEnum::Rotate:
      selectionSprites_.NotifyRotationChange(selectedSprites_, sprite, delta);
      break;
    case ManipulationTypeEnum::Move:
      selectionSprites_.NotifyManipulationChange(selectedSprites_, sprite, delta, rotation, moveX, moveY);
      break;
  }
}

void SpritesModel::Dispose() {
  AssertUiThread();
  // The lists keep their entries; a copy is walked in case disposing changes them.
  for (const auto& sprite : std::vector<Sprite>(sprites_->Items()))
    if (sprite) sprite->Dispose();
}

}  // namespace LumivaPro::Editor

// The CurrentGroup setter announces the change by name, so the two spellings must agree.
PLATFORM_TYPE(LumivaPro::Editor::SpritesModel) {
  using M = LumivaPro::Editor::SpritesModel;
  type.Base<Lumiva::BindableBase>();
  // What the canvas's markup binds to.
  type.Property("Sprites", &M::Sprites);
  type.Property("CurrentGroup", &M::CurrentGroup);
  type.Property("IsGroupView", &M::IsGroupView);
}
