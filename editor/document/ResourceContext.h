#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/ResourceItemType.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/ToolKind.h"
#include "platform/runtime/Object.h"
#include "platform/security/Guid.h"
#include "platform/ui/core/Point.h"

namespace Lumiva::IO {
class VFile;
}
namespace LumivaPro::Network {
class Stamp;
class Template;
}  // namespace LumivaPro::Network
namespace LumivaPro::Editor {
// The collage layout record; the workspace defines it, the document only passes it on.
class CollageDetail;
}  // namespace LumivaPro::Editor

namespace Lumiva::EditorStartedContext::ResourceItems {

// What a chosen item (photo, sticker, text, canvas, collage cell, effect) is before it becomes a
// layer. A plain in-memory record, shared by reference; its reference members are shared too.
class ResourceContext : public Platform::Runtime::Object {
 public:
  using OptionalText = std::optional<std::string>;
  using File = std::shared_ptr<Lumiva::IO::VFile>;

  ResourceContext() = default;
  // Every field but CollageDetail, which stays empty; the bag, files, records and lists are shared
  // with `other`, not copied.
  ResourceContext(const ResourceContext& other);
  ResourceContext& operator=(const ResourceContext&) = delete;

  File ItemVFile;
  bool IsSvg = false;
  bool IsRecent = false;
  OptionalText AdditionalInfo;
  std::shared_ptr<LumivaPro::Network::Stamp> Stamp;
  std::shared_ptr<std::vector<File>> Resources;
  OptionalText Text;
  OptionalText FontPath;
  OptionalText FontName;
  OptionalText FileExt;
  float FontSize = 30.0F;
  // The tool that is to handle the item; empty for none.
  std::optional<LumivaPro::Editor::ToolKind> Type;
  OptionalText LayerItemTitle;
  Platform::Security::Guid ResourceGroupId;
  LumivaPro::Editor::ResourceItemType ResourceItemType = LumivaPro::Editor::ResourceItemType::Canvas;
  std::shared_ptr<Contexts::ResourceSettings> ResourceInitialSettings;
  std::shared_ptr<LumivaPro::Network::Template> TemplateItem;
  std::shared_ptr<LumivaPro::Editor::CollageDetail> CollageDetail;
  OptionalText SvgPath;
  std::shared_ptr<std::vector<Platform::UI::Point>> CollageFramePath;
  std::shared_ptr<std::vector<std::int32_t>> Coordinates;
  File EffectVfile;
};

}  // namespace Lumiva::EditorStartedContext::ResourceItems
