#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document/GroupResource.h"
#include "platform/threading/Task.h"
#include "shell/ToolType.h"

namespace Inkora {
class Layer;
}
namespace LumivaPro::Explorers {
class ItemExplorerViewModelBase;
}

namespace LumivaPro::Editor {

class IToolHost;
class SpriteViewModelBase;
class SpritesModel;

// What the tools share when they turn a chosen group into layers.
namespace ToolResources {

using Resource = std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>;

// The localized text of `key`.
std::string Localized(std::string_view key);
// The text, one blank and the number.
std::string Numbered(std::string_view key, std::int64_t number);
// Argument-null ("groupResource") for none.
GroupResource& Required(const std::shared_ptr<GroupResource>& group);
// The first item; an argument error for an empty group, raised before anything changes.
const Resource& FirstItem(const GroupResource& group);
// Titles each item with the localized `key` and the next number after the sprites of `kind`.
void NumberLayerTitles(const SpritesModel& document, GroupResource& group, ToolType kind, std::string_view key);
// The localized `key` for a group of more than one item, else empty.
std::string TitleOfSeveral(const GroupResource& group, std::string_view key);
// The first sprite of the document of `kind`; none without one.
std::shared_ptr<SpriteViewModelBase> FirstOfKind(const SpritesModel& document, ToolType kind);
// Gives every item the size of `base` and its centre ("Translation": two numbers in invariant
// text, one blank between), so the new layer sits over it.
void PlaceOver(GroupResource& group, const SpriteViewModelBase& base);
// Item k restyles sprite k of the document and is then titled with the localized `key`, for as
// many pairs as both lists hold.
Platform::Threading::Task<> ApplyPairwise(std::shared_ptr<SpritesModel> document, std::shared_ptr<GroupResource> group,
                                          std::string key);
// Restyles the document's first sprite of `kind` with `item`, or adds `group` as a new sprite
// when the document holds none of that kind.
Platform::Threading::Task<> RestyleOrGenerate(std::shared_ptr<SpritesModel> document,
                                              std::shared_ptr<GroupResource> group, Resource item, ToolType kind);
// The explorer of the registry's entry, if any.
std::shared_ptr<Explorers::ItemExplorerViewModelBase> Explorer(std::string_view className,
                                                                const std::optional<std::string>& argument = {});
// A sprite to cut from and its erasable layer.
struct ErasingTarget {
  std::shared_ptr<SpriteViewModelBase> sprite;
  std::shared_ptr<Inkora::Layer> layer;
};
// The editor's current sprite, given a new empty outline, with its erasable layer; both none
// when either is missing.
ErasingTarget TargetForErasing(const std::shared_ptr<IToolHost>& editor);
// View units per layer pixel across and down; none for a sprite or picture of no size.
struct ViewPerPixel {
  float x = 0;
  float y = 0;
};
std::optional<ViewPerPixel> ViewToPixelRatio(const SpriteViewModelBase& sprite, const Inkora::Layer& layer);
// Before the first erase of a kind without an eraser: a copy of the erasable layer's picture, so
// that cancelling the eraser bar can restore it.
void KeepErasableBackup(SpriteViewModelBase& sprite);

}  // namespace ToolResources

}  // namespace LumivaPro::Editor
