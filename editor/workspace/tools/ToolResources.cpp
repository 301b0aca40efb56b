/*
 * Holds the steps the tools share between a chosen group and the document: checking the group,
 * titling and placing its items, and then restyling sprites or generating new ones. The functions
 * keep no state of their own; they write into the group's items or the sprites handed to them, so
 * titles and placement have to be set before the group goes to GenerateSprite. The last part
 * prepares erasing: it finds the target layer, relates view units to its pixels and keeps a copy
 * of its picture.
 */
#include "editor/workspace/tools/ToolResources.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/document/IDrawingServices.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/IToolHost.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/globalization/NumberText.h"
#include "platform/runtime/Exceptions.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor::ToolResources {

using Keys = Lumiva::EditorStartedContext::Contexts::ResourceSettings;

// A key without a text gives an empty string and no error, so Numbered would then return a blank
// and the number alone.
std::string Localized(std::string_view key) {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(key).value_or("");
}

std::string Numbered(std::string_view key, std::int64_t number) { return Localized(key) + " " + std::to_string(number); }

GroupResource& Required(const std::shared_ptr<GroupResource>& group) {
  if (!group) throw Platform::Runtime::ArgumentNullException("groupResource");
  return *group;
}

const Resource& FirstItem(const GroupResource& group) {
  if (group.ResourceItems.empty())
    throw Platform::Runtime::ArgumentException("The chosen group holds no item.", "groupResource");
  if (!group.ResourceItems.front())
    throw Platform::Runtime::ArgumentException("The chosen group's first item is missing.", "groupResource");
  return group.ResourceItems.front();
}

// Counting goes on from the sprites present: with two of this kind in the document, the group's
// items get 3 and 4. A missing item uses up no number.
void NumberLayerTitles(const SpritesModel& document, GroupResource& group, ToolType kind, std::string_view key) {
  std::int64_t count = 0;
  for (const auto& sprite : *document.Sprites())
    if (sprite && sprite->SpriteType() == kind) ++count;
  for (const auto& item : group.ResourceItems)
    if (item) item->LayerItemTitle = Numbered(key, ++count);
}

std::string TitleOfSeveral(const GroupResource& group, std::string_view key) {
  return group.ResourceItems.size() > 1 ? Localized(key) : std::string();
}

std::shared_ptr<SpriteViewModelBase> FirstOfKind(const SpritesModel& document, ToolType kind) {
  for (const auto& sprite : *document.Sprites())
    if (sprite && sprite->SpriteType() == kind) return sprite;
  return nullptr;
}

void PlaceOver(GroupResource& group, const SpriteViewModelBase& base) {
  const float width = base.Width();
  const float height = base.Height();
  // A base at left 10 and top 20, 100 wide and 50 high, has its centre at 60 and 45, written as
  // "60 45".
  const double centreX = base.CanvasLeft() + width * 0.5;
  const double centreY = base.CanvasTop() + height * 0.5;
  const std::string translation = Platform::Globalization::InvariantNumberText(centreX) + " " +
                                  Platform::Globalization::InvariantNumberText(centreY);
  for (const auto& item : group.ResourceItems) {
    if (!item) continue;
    // Settings an item already has are kept, and just the three keys below are overwritten; a new
    // record is made where there was none.
    if (!item->ResourceInitialSettings)
      item->ResourceInitialSettings = std::make_shared<Lumiva::EditorStartedContext::Contexts::ResourceSettings>();
    auto& settings = *item->ResourceInitialSettings;
    settings.Item(Keys::Translation, Platform::Runtime::Value(translation));
    settings.Item(Keys::Width, Platform::Runtime::Value(width));
    settings.Item(Keys::Height, Platform::Runtime::Value(height));
  }
}

Platform::Threading::Task<> ApplyPairwise(std::shared_ptr<SpritesModel> document, std::shared_ptr<GroupResource> group,
                                          std::string key) {
  // Both lists are copied before the first await, so the pairs stay the same even if the document
  // or the group changes while a sprite is being restyled.
  const std::vector<std::shared_ptr<SpriteViewModelBase>> sprites(document->Sprites()->Items());
  const auto items = group->ResourceItems;
  // Three sprites and five items make three pairs; the last two items are neither applied nor
  // titled.
  const std::size_t pairs = std::min(sprites.size(), items.size());
  for (std::size_t k = 0; k < pairs; ++k) {
    co_await sprites[k]->ApplySettingsOnSprite(items[k]);
    if (items[k]) items[k]->LayerItemTitle = Localized(key);
  }
}

Platform::Threading::Task<> RestyleOrGenerate(std::shared_ptr<SpritesModel> document,
                                              std::shared_ptr<GroupResource> group, Resource item, ToolType kind) {
  if (auto existing = FirstOfKind(*document, kind)) {
    auto restyling = existing->ApplySettingsOnSprite(item);
    co_await restyling;
  } else {
    auto generating = document->GenerateSprite(group);
    co_await generating;
  }
}

std::shared_ptr<Explorers::ItemExplorerViewModelBase> Explorer(std::string_view className,
                                                                const std::optional<std::string>& argument) {
  return Explorers::ExplorerRegistry::Get(className, argument);
}

ErasingTarget TargetForErasing(const std::shared_ptr<IToolHost>& editor) {
  const auto document = editor ? editor->SpritesModel() : nullptr;
  auto sprite = document ? document->CurrentSprite() : nullptr;
  auto layer = sprite ? sprite->GetEraseableLayer() : nullptr;
  // Leaving before the outline is replaced means that a sprite without an erasable layer keeps its
  // points.
  if (!layer) return {};
  sprite->Points(std::make_shared<Platform::Runtime::ObservableCollection<Platform::UI::Point>>());
  return {std::move(sprite), std::move(layer)};
}

std::optional<ViewPerPixel> ViewToPixelRatio(const SpriteViewModelBase& sprite, const Inkora::Layer& layer) {
  // A sprite 300 units wide over a texture of 1200 pixels gives 0.25 units per pixel.
  const float x = sprite.Width() / layer.TexturePixelWidth();
  const float y = sprite.Height() / layer.TexturePixelHeight();
  // A texture side of zero makes the quotient infinite or not a number, and a sprite side of zero
  // makes it 0; both end here, so callers can divide by the result.
  if (!std::isfinite(x) || !std::isfinite(y) || x <= 0 || y <= 0) return std::nullopt;
  return ViewPerPixel{x, y};
}

void KeepErasableBackup(SpriteViewModelBase& sprite) {
  // The first copy wins: replacing it on a later erase would lose the picture from before the
  // first one.
  if (sprite.TempImage()) return;
  const auto layer = sprite.GetEraseableLayer();
  const auto texture = layer ? layer->GetTexture() : nullptr;
  if (texture) sprite.TempImage(texture->GetCopy(sprite.DrawingService()->GetContext()));
}

}  // namespace LumivaPro::Editor::ToolResources
