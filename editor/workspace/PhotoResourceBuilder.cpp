/*
 * Builds photo layer records from template data: a placed photo, a background image, a plain
 * colour or the cells of a collage. Where an image is needed it is downloaded before the record is
 * made. NewPhotoRecord starts the first three kinds, while CollagePhoto completes each cell and
 * hands it to GetContext, which makes its own record with a separate title counter. The builder
 * must be owned by a shared pointer, since its coroutines take a share in it.
 */
#include "editor/workspace/PhotoResourceBuilder.h"

#include <cmath>

#include "editor/workspace/TemplateDownloads.h"
#include "editor/workspace/TemplateObjectValues.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "strings/AppResources.h"

namespace LumivaPro::TemplatesResourceParser {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Threading::Task;
using Values = TemplateObjectValues;

namespace {

// The layout path that a cell's index names, truncated toward zero as the backend means it.
const std::string& LayoutPathOf(const Network::Collage& collage, float cellIndex) {
  static const std::vector<std::string> none;
  const auto& paths = collage.CollageLayout ? collage.CollageLayout->Paths : none;
  // With three paths, 2.9 becomes 2 and names the last one; -0.4 becomes -0, which is not below 0,
  // and names the first.
  const double index = std::trunc(static_cast<double>(cellIndex));
  // Checked while still a double, because casting NaN, an infinity or an out-of-range value to
  // size_t is undefined.
  if (!std::isfinite(index) || index < 0 || index >= static_cast<double>(paths.size())) {
    throw Platform::Runtime::FormatException(Values::Quoted("cell_index") + " names no path of the layout's " +
                                             std::to_string(paths.size()) + ".");
  }
  return paths[static_cast<std::size_t>(index)];
}

}  // namespace

ITemplateParser::Record PhotoResourceBuilder::NewPhotoRecord() {
  auto record = std::make_shared<ResourceContext>();
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->Type = Editor::ToolKind::PhotoToolModel;
  record->ResourceItemType = Editor::ResourceItemType::Photo;
  // This counter is shared by placed photos, backgrounds and colours, and is raised before its
  // value is used.
  record->LayerItemTitle = Values::NumberedTitle(LocalizeRes::Resources::AppResources::gen_photos(), ++_layerIndex);
  return record;
}

Task<ITemplateParser::Record> PhotoResourceBuilder::Parser(Network::AddedObjects item) {
  // Held in the coroutine's frame, so the builder survives the download even if the caller lets go
  // of it.
  auto self = std::static_pointer_cast<PhotoResourceBuilder>(shared_from_this());
  // Taken before the download, so if reading the placement throws, nothing is fetched.
  auto settings = Values::PlacedLayerSettings(item);
  auto file = co_await TemplateDownloads::DownloadAsync(item.ResultImage, "the photo's \"result_image\"");
  // Made after the download, so a failed one uses up no title number; overlapping calls are
  // numbered in the order their downloads finish.
  auto record = self->NewPhotoRecord();
  record->ItemVFile = std::move(file);
  record->ResourceInitialSettings = std::move(settings);
  co_return record;
}

Task<ITemplateParser::Record> PhotoResourceBuilder::BackGroundPhoto(std::string resultImage) {
  auto self = std::static_pointer_cast<PhotoResourceBuilder>(shared_from_this());
  auto file = co_await TemplateDownloads::DownloadAsync(std::move(resultImage), "the background's \"result_image\"");
  auto record = self->NewPhotoRecord();
  record->ItemVFile = std::move(file);
  auto settings = std::make_shared<ResourceSettings>();
  settings->Item(std::string(ResourceSettings::Stretch), std::string("UniformToFill"));
  record->ResourceInitialSettings = std::move(settings);
  co_return record;
}

ITemplateParser::Record PhotoResourceBuilder::ColorPhoto(std::string color) {
  auto record = NewPhotoRecord();
  // No download is needed, so this method can return a record and not a task; the colour itself
  // travels as a setting.
  record->ItemVFile = std::make_shared<Lumiva::IO::VFile>(CanvasFile, "");
  auto settings = std::make_shared<ResourceSettings>();
  settings->Item(std::string(ResourceSettings::Stretch), std::string("Fill"));
  settings->Item(std::string(ResourceSettings::Color), std::move(color));
  record->ResourceInitialSettings = std::move(settings);
  return record;
}

Task<void> PhotoResourceBuilder::CollagePhoto(Network::Collage collage, std::shared_ptr<Records> list) {
  auto self = std::static_pointer_cast<PhotoResourceBuilder>(shared_from_this());
  // Cells are awaited one by one, so records and title numbers follow the template's order.
  // Records are appended as they are made: if cell 2 fails, those of cells 0 and 1 are already in
  // the list.
  for (std::size_t i = 0; i < collage.CollageImages.size(); ++i) {
    Record record;
    try {
      // The cell is filled on a copy: the caller's template stays as it was given.
      Network::CollageImages image = collage.CollageImages[i];
      // Read inside the loop, so a collage without cells needs no background; radius and border
      // are the same for every cell.
      const auto& background = Values::Required(collage.Background, "background");
      image.Radius = background.BorderRadius;
      image.Collageborder = background.BorderThickness;
      image.LayoutPath = LayoutPathOf(collage, image.CellIndex);
      record = co_await self->GetContext(std::move(image));
    } catch (...) {
      Values::RethrowAt("collage_images[" + std::to_string(i) + "]", std::current_exception());
    }
    if (record) list->push_back(std::move(record));
  }
}

Task<ITemplateParser::Record> PhotoResourceBuilder::GetContext(Network::CollageImages item) {
  auto self = std::static_pointer_cast<PhotoResourceBuilder>(shared_from_this());
  auto settings = std::make_shared<ResourceSettings>();
  settings->Item(std::string(ResourceSettings::BlendingMode), Values::CapitalisedBlendMode(item.BlendMode));
  settings->Item(std::string(ResourceSettings::Opacity), item.Opacity);
  settings->Item(std::string(ResourceSettings::Rotate), item.Rotation);
  settings->Item(std::string(ResourceSettings::TemplateCollagePath), item.LayoutPath);
  settings->Item(std::string(ResourceSettings::Translation), item.Position);
  settings->Item(std::string(ResourceSettings::TemplateCollageRadius), item.Radius);
  settings->Item(std::string(ResourceSettings::CollageBorderThickness), item.Collageborder);
  Values::AddMirrorFlags(*settings, item.HorizontalFlipped, item.VerticalFlipped);

  // A cell with a Resource uses that address alone: result_image is not tried when its download
  // fails.
  auto download = item.Resource
                      ? TemplateDownloads::DownloadAsync(item.Resource->ResourceUrl, "the cell's \"resource_url\"")
                      : TemplateDownloads::DownloadAsync(item.ResultImage, "the cell's \"result_image\"");
  auto file = co_await download;
  auto record = std::make_shared<ResourceContext>();
  record->ItemVFile = std::move(file);
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->Type = Editor::ToolKind::PhotoToolModel;
  record->LayerItemTitle =
      Values::NumberedTitle(LocalizeRes::Resources::AppResources::gen_collage(), self->_collagelayerIndex++);
  record->ResourceItemType = Editor::ResourceItemType::CollageImage;
  record->ResourceInitialSettings = std::move(settings);
  co_return record;
}

}  // namespace LumivaPro::TemplatesResourceParser
