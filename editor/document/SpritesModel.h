#pragma once

#include <memory>
#include <vector>

#include "editor/document/GroupResource.h"
#include "editor/document/ManipulationTypeEnum.h"
#include "editor/document/SelectionSprites.h"
#include "editor/document/SpritesGroup.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Point.h"
#include "shell/BindableBase.h"

namespace Lumiva::Services {
class ICommonServices;
}
namespace Platform::UI {
class KeyEventArgs;
}

namespace LumivaPro::Editor {

class IDrawingServices;
class SpriteViewModelBase;

// The open document of one editor visit: its sprites, the layer list's groups, the current sprite
// and group, and the multi-selection. After every operation each sprite is listed in exactly one
// group, whose id its resource carries, no group is empty, and the engine's layers from the top
// are the groups' sprites in list order, each sprite's companion layers directly above its own
// (the sketch background, which stays above the bottom layer, aside). What became current is
// announced on the message bus, with the model as sender. User-interface thread only.
class SpritesModel : public Lumiva::BindableBase {
 public:
  using Sprite = std::shared_ptr<SpriteViewModelBase>;
  using Group = std::shared_ptr<SpritesGroup>;
  using SpriteList = Platform::Runtime::ObservableCollection<Sprite>;
  using GroupList = Platform::Runtime::ObservableCollection<Group>;

  static constexpr const char* SpriteChangedEvent = "SpriteChangedEvent";
  static constexpr const char* SpriteGroupChangedEvent = "SpriteGroupChangedEvent";
  static constexpr const char* MultiSelectionEvent = "MultiSelectionEvent";

  SpritesModel(std::shared_ptr<IDrawingServices> drawingServices,
               std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~SpritesModel() override;

  // Supplies the locator's row "SpritesModel": one document per scope, on the scope's drawing
  // service.
  static void ProvideServices();

  const std::shared_ptr<Lumiva::Services::ICommonServices>& CommonServices() const { return commonServices_; }
  const std::shared_ptr<IDrawingServices>& DrawingServices() const { return drawingServices_; }
  // Index 0 is the top of the picture.
  const std::shared_ptr<GroupList>& SpritesGroups() const { return spritesGroups_; }
  // Creation order.
  const std::shared_ptr<SpriteList>& Sprites() const { return sprites_; }
  // One entry or none means no multi-selection. Every addition announces the current sprite.
  const std::shared_ptr<SpriteList>& SelectedSprites() const { return selectedSprites_; }
  // Mirrors a manipulation of one selected sprite onto the others.
  const Editor::SelectionSprites& SelectionSprites() const { return selectionSprites_; }

  const Sprite& CurrentSprite() const { return currentSprite_; }
  // Null changes nothing. A sprite that no group lists is an invalid operation and changes
  // nothing; otherwise its group is selected first (which may announce the group), then the
  // sprite alone is enabled and announced and the multi-selection cleared.
  void CurrentSprite(const Sprite& value);
  void SelectSprite(const Sprite& sprite) { CurrentSprite(sprite); }
  const Group& CurrentGroup() const { return currentGroup_; }
  // A group of several sprites enters group view unless the current sprite is a collage frame.
  void CurrentGroup(const Group& value);
  void SelectGroup(const Group& group) { CurrentGroup(group); }
  bool IsGroupView() const { return isGroupView_; }
  void IsGroupView(bool value) { SetProperty(isGroupView_, value, "IsGroupView"); }
  float MaxSpriteSize() const { return maxSpriteSize_; }
  // Also copied into every sprite.
  void MaxSpriteSize(float value);

  // One sprite per item, each set up before the next; the last sprite ends current. An item the
  // factory makes nothing of is skipped; a failing item fails the call and the sprites before it
  // stay. Fails with "There is not created any sprite" when the document is still empty.
  Platform::Threading::Task<> GenerateSprite(std::shared_ptr<GroupResource> resource);
  // Removes the sprite, its whole group (a one-sprite group, or in group view), or every sprite
  // of the multi-selection; the top group's first sprite ends current.
  void Remove(const Sprite& sprite);
  // A copy the duplication made, with the sprite it copies.
  struct Duplicate {
    Sprite Source;
    Sprite Copy;
  };
  using Duplicates = std::vector<Duplicate>;

  // Copies the sprite into its own group (one of several, outside group view) or copies its whole
  // group into a new group on top; with a multi-selection, every selected sprite. Gives every copy
  // it made, with its source.
  Platform::Threading::Task<Duplicates> DuplicateAsync(Sprite sprite);
  void ActivateSprites();
  void Deactivate();
  // Neither the canvas nor a collage frame ever joins the selection, nor a sprite twice.
  void AddSpriteToSelection(const Sprite& sprite, bool isGroup);
  void RemoveSpriteFromSelection(const Sprite& sprite);
  // Groups the multi-selection in selection order under the first sprite's id, on top of the
  // list and the picture. Fewer than two selected sprites, or one of a group of several: nothing.
  void MakeGroup();
  // Splits the current group into one-sprite groups where it was, first member on top; the
  // picture does not change.
  void UnGroup();
  // Arrows move the targets by 5 view units, Delete removes; the event is left unhandled.
  void CoreWindow_KeyDown(const std::shared_ptr<Platform::Runtime::Object>& sender, Platform::UI::KeyEventArgs& args);

  // A group frame's handle: `kind` Left → UpdateLeftWidth(x, extent, y), Right →
  // UpdateRightWidth(x, y), Top → UpdateTopHeight(x, extent, y), Bottom → UpdateBottomHeight(x,
  // y), Move → UpdatePosition(x, y) on the current group, with x the scale (or the move's x), y
  // the handle's movement (or the move's y) and extent the frame's previous left or top edge;
  // Rotate does nothing. The multi-selection goes along when it holds two or more.
  void GroupSpritesUpdate(float x, float y, double extent, ManipulationTypeEnum kind);
  // A multi-selection frame's change to `sprite`: an edge kind → Notify…Change(delta), Rotate →
  // NotifyRotationChange(delta), Move → NotifyManipulationChange(delta as the scale, rotation,
  // moveX, moveY), over SelectedSprites.
  void SelectionSpritesUpdate(const Sprite& sprite, float delta, float rotation, float moveX, float moveY,
                              ManipulationTypeEnum kind);

  // Disposes every sprite: their layers leave the engine and their textures are unloaded.
  void Dispose();

 private:
  Group GroupById(const Sprite& sprite) const;
  Group GroupHolding(const Sprite& sprite) const;
  Group NewGroup(std::optional<std::string> groupTitle, std::optional<std::string> layerTitle,
                 Platform::Security::Guid id, std::vector<Sprite> sprites) const;
  void InsertNewGroup(const Group& group);
  void JoinGroup(const Sprite& sprite, const Group& group);
  void PlaceLayers(const std::vector<Sprite>& sprites, std::int32_t fromTop);
  void RemoveOne(const Sprite& sprite);
  Platform::Threading::Task<> DuplicateOne(Sprite sprite, bool single, std::shared_ptr<Duplicates> made);
  Platform::Threading::Task<Sprite> CreateCopy(Sprite source, Platform::Security::Guid id);
  void ApplyMaxSpriteSize(const Sprite& sprite) const;
  void SendSprite(const char* key);

  std::shared_ptr<IDrawingServices> drawingServices_;
  std::shared_ptr<Lumiva::Services::ICommonServices> commonServices_;
  std::shared_ptr<GroupList> spritesGroups_ = std::make_shared<GroupList>();
  std::shared_ptr<SpriteList> sprites_ = std::make_shared<SpriteList>();
  std::shared_ptr<SpriteList> selectedSprites_ = std::make_shared<SpriteList>();
  Editor::SelectionSprites selectionSprites_;
  Sprite currentSprite_;
  Group currentGroup_;
  bool isGroupView_ = false;
  float maxSpriteSize_ = 0;
};

}  // namespace LumivaPro::Editor
