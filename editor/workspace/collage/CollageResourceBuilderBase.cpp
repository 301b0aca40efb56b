/*
 * Holds the steps the collage builders share. A derived builder calls CheckReady once, then
 * MakeCell and Generate for each cell. All cells pass through the first slot of the same group, so
 * one cell must be generated before the next is stored.
 */
#include "editor/workspace/collage/CollageResourceBuilderBase.h"

#include "editor/document/CollageDetail.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "platform/runtime/Exceptions.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor {

void CollageResourceBuilderBase::CheckReady(const CollageDetail&) const {
  if (!spritesModel_) throw Platform::Runtime::ArgumentNullException("SpritesModel");
  // Generate writes to ResourceItems[0] without a check of its own, so an empty group has to be
  // refused here.
  if (!groupResource_ || groupResource_->ResourceItems.empty())
    throw Platform::Runtime::ArgumentOutOfRangeException("GroupResource", "The collage group holds no item");
}

std::shared_ptr<CollageResourceBuilderBase::ResourceContext> CollageResourceBuilderBase::MakeCell(
    const CollageDetail& detail, int number) const {
  using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
  auto cell = std::make_shared<ResourceContext>();
  cell->ResourceItemType = ResourceItemType::Collage;
  cell->AdditionalInfo = detail.LayoutName;
  cell->LayerItemTitle =
      LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("gen_photos").value_or("") + " " + std::to_string(number);
  cell->Type = toolType_;
  cell->ItemVFile = sourceVFile_;
  // Each cell gets its own settings object, because PathCollageResourceBuilder adds zoom, position
  // and blur to it afterwards.
  auto settings = std::make_shared<ResourceSettings>();
  settings->Item(ResourceSettings::ShapeBorderWidth, detail.ShapeBorderWidth);
  settings->Item(ResourceSettings::Width, detail.Width);
  settings->Item(ResourceSettings::Height, detail.Height);
  cell->ResourceInitialSettings = std::move(settings);
  return cell;
}

Platform::Threading::Task<> CollageResourceBuilderBase::Generate(std::shared_ptr<ResourceContext> cell) {
  // This replaces the item the user chose; a caller that still needs that item must hold its own
  // pointer, as CollageToolSteps::Build does.
  groupResource_->ResourceItems[0] = std::move(cell);
  co_await spritesModel_->GenerateSprite(groupResource_);
}

}  // namespace LumivaPro::Editor
