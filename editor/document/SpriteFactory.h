#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceItemType.h"
#include "platform/threading/Task.h"
#include "shell/ToolType.h"

namespace Lumiva::Services {
class ICommonServices;
}

namespace LumivaPro::Editor {

class IDrawingServices;
class SpriteViewModelBase;

// Chooses the sprite kind for a resource, sets the kind's flags and sets the sprite up. Each kind
// registers its creation function; a kind not yet registered is refused by name.
class SpriteFactory {
 public:
  using Sprite = std::shared_ptr<SpriteViewModelBase>;
  using Services = std::shared_ptr<Lumiva::Services::ICommonServices>;
  using Drawing = std::shared_ptr<IDrawingServices>;
  // (tool type, common services, drawing service) → a new sprite, not set up.
  using Creation = std::function<Sprite(ToolType, Services, Drawing)>;

  // The kind class that makes sprites of `type`; none for the kinds that make no sprite.
  static std::optional<std::string> KindClassOf(ResourceItemType type);
  // The class name names the kind, as the table does ("ImageSpriteViewModel").
  static void Register(const std::string& kindClass, Creation creation);
  // Registers the class `Kind`, made from the three arguments, under its name.
  template <class Kind>
  static void Register(const std::string& kindClass) {
    Register(kindClass, [](ToolType tool, Services services, Drawing drawing) -> Sprite {
      return std::make_shared<Kind>(tool, std::move(services), std::move(drawing));
    });
  }
  static void Unregister(const std::string& kindClass);

  // None for ShapeErase, GroupSprites, MultiSelection, values outside the table and a collage
  // tool that does not parse; a kind not registered is not-supported.
  static Sprite SelectCreationSprite(ResourceItemType type, Services services, Drawing drawing,
                                     const std::optional<std::string>& additionalInfo);
  static Platform::Threading::Task<Sprite> CreateSprite(
      std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext> item, Services services,
      Drawing drawing, std::optional<std::string> additionalInfo);
};

}  // namespace LumivaPro::Editor
