/*
 * Turns a resource item into a sprite by way of a fixed table and a registry of creation
 * functions. The resource type picks a table row, the row's class name picks the registered
 * creation, and the new sprite gets the row's flags before it is set up. SelectCreationSprite does
 * this part without waiting, and CreateSprite then awaits SetupSprite, so a creation has to be
 * registered before the first sprite of its kind is asked for. A null result means that the type
 * makes no sprite, while a missing creation is an exception.
 */
#include "editor/document/SpriteFactory.h"

#include <map>

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/TransformSpriteBase.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Editor {

namespace {

using Platform::UI::ManipulationModes;

struct Kind {
  const char* kindClass;
  ToolType tool;
  // Called without a null check, so a row with nothing to set names NoFlags.
  void (*flags)(SpriteViewModelBase&);
};

// Null when the sprite does not derive from TransformSpriteBase; the flag functions then skip the
// transform settings.
TransformSpriteBase* Transform(SpriteViewModelBase& sprite) { return dynamic_cast<TransformSpriteBase*>(&sprite); }

void NoFlags(SpriteViewModelBase&) {}

void LutFlags(SpriteViewModelBase& sprite) {
  if (auto t = Transform(sprite)) {
    t->CanAlignBtn(false);
    t->CanExpandBtn(false);
    t->CanRotationBtn(false);
    t->CanSkewBtn(false);
    t->IsNotCanvas(false);
    t->ManipulationMode(ManipulationModes::None);
  }
}

// Width and Height also reset the pixel sizes, and this happens for any sprite, even one without
// transform settings.
void TextFlags(SpriteViewModelBase& sprite) {
  sprite.Width(0);
  sprite.Height(0);
  if (auto t = Transform(sprite)) {
    t->CanAlignBtn(true);
    t->CanExpandBtn(true);
    t->CanRotationBtn(true);
    t->MiddleManipulation(false);
    t->CanSkewBtn(false);
    t->Mode(Modes::ObjectMode);
    t->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY | ManipulationModes::Rotate |
                        ManipulationModes::Scale);
  }
}

// Shared by both exposure rows, which differ in the manipulation mode alone; unlike LutFlags it
// leaves IsNotCanvas as it was.
void ExposureFlags(SpriteViewModelBase& sprite, ManipulationModes mode) {
  if (auto t = Transform(sprite)) {
    t->CanAlignBtn(false);
    t->CanExpandBtn(false);
    t->CanRotationBtn(false);
    t->CanSkewBtn(false);
    t->ManipulationMode(mode);
  }
}
void BackgroundFlags(SpriteViewModelBase& sprite) { ExposureFlags(sprite, ManipulationModes::None); }
void OverlayFlags(SpriteViewModelBase& sprite) { ExposureFlags(sprite, ManipulationModes::All); }
void WindowFlags(SpriteViewModelBase& sprite) { sprite.ToolToSelect(ToolType::AddPhoto); }

// Indexed by ResourceItemType; a null class makes no sprite. Collage's tool comes from the
// additional information.
const Kind Table[] = {
    {"CanvasSpriteViewModel", ToolType::Canvas, NoFlags},
    {"ImageSpriteViewModel", ToolType::AddPhoto, NoFlags},
    {"LutEffectSpriteViewModel", ToolType::Effect, LutFlags},
    {"TextSpriteViewModel", ToolType::AddText, TextFlags},
    {"MagicSpriteViewModel", ToolType::Magic, NoFlags},
    {"ImageSpriteViewModel", ToolType::Mask, NoFlags},
    {"PolygonSpriteViewModel", ToolType::Polygon, NoFlags},
    {"SketchSpriteViewModel", ToolType::Sketch, NoFlags},
    {"SketchSpriteViewModel", ToolType::Sketch, NoFlags},
    {"SketchSpriteViewModel", ToolType::Sketch, NoFlags},
    {"ImageSpriteViewModel", ToolType::Sticker, NoFlags},
    {"BrushSpriteViewModel", ToolType::Brushes, NoFlags},
    {"RunoutSpriteViewModel", ToolType::Runout, NoFlags},
    {"RunoutSpriteViewModel", ToolType::Runout, NoFlags},
    {"ExposureSpriteViewModel", ToolType::DoubleExposure, BackgroundFlags},
    {"ExposureSpriteViewModel", ToolType::DoubleExposure, OverlayFlags},
    {"ExposureSpriteViewModel", ToolType::ColorExposure, BackgroundFlags},
    {"ExposureSpriteViewModel", ToolType::ColorExposure, OverlayFlags},
    {"PhotoAsCanvasSpriteViewModel", ToolType::StaticPhoto, NoFlags},
    {nullptr, ToolType::None, NoFlags},
    {"WindowSpriteViewModel", ToolType::WindowSprite, WindowFlags},
    {"CollageFrameSpriteViewModel", ToolType::None, NoFlags},
    {nullptr, ToolType::None, NoFlags},
    {nullptr, ToolType::None, NoFlags},
    {"CanvasEffectSpriteViewModel", ToolType::CanvasEffect, NoFlags},
    {"StyleTransferSpriteViewModel", ToolType::StyleTransfer, NoFlags},
};

const Kind* KindOf(ResourceItemType type) {
  // As an unsigned index a negative value would turn into a huge one, so the single comparison
  // below covers both ends of the table.
  const auto index = static_cast<std::size_t>(type);
  if (index >= std::size(Table) || !Table[index].kindClass) return nullptr;
  return &Table[index];
}

// The creations by kind class; a test that puts the slots back takes away its stand-ins.
Platform::Runtime::GlobalSlot<std::map<std::string, SpriteFactory::Creation>> g_creations;

// The tool a collage frame is for: "ToolModel" taken out of the tool-model name, the rest a
// ToolType name exactly.
std::optional<ToolType> CollageTool(const std::optional<std::string>& additionalInfo) {
  if (!additionalInfo) return std::nullopt;
  std::string name = *additionalInfo;
  constexpr std::string_view suffix = "ToolModel";
  // Searches from the start again after each removal: "AddPhotoToolModel" becomes "AddPhoto", and
  // a name without the suffix passes unchanged.
  for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix)) name.erase(at, suffix.size());
  return ParseToolType(name);
}

}  // namespace

std::optional<std::string> SpriteFactory::KindClassOf(ResourceItemType type) {
  const Kind* kind = KindOf(type);
  if (!kind) return std::nullopt;
  return kind->kindClass;
}

// A second registration under the same name replaces the first.
void SpriteFactory::Register(const std::string& kindClass, Creation creation) {
  g_creations.With([&](auto& creations) { creations[kindClass] = std::move(creation); });
}

void SpriteFactory::Unregister(const std::string& kindClass) {
  g_creations.With([&](auto& creations) { creations.erase(kindClass); });
}

SpriteFactory::Sprite SpriteFactory::SelectCreationSprite(ResourceItemType type, Services services, Drawing drawing,
                                                          const std::optional<std::string>& additionalInfo) {
  const Kind* kind = KindOf(type);
  if (!kind) return nullptr;
  ToolType tool = kind->tool;
  if (type == ResourceItemType::Collage) {
    const auto collageTool = CollageTool(additionalInfo);
    // Decided before the registry is asked, so an unreadable collage tool gives null even when no
    // collage creation is registered.
    if (!collageTool) return nullptr;
    tool = *collageTool;
  }
  // The function is copied out, so it runs after With has returned and stays whole even if the
  // registry changes meanwhile.
  const Creation creation = g_creations.With([&](const auto& creations) {
    const auto found = creations.find(kind->kindClass);
    return found == creations.end() ? Creation{} : found->second;
  });
  // True both for a name that was not found and for one registered with an empty function.
  if (!creation) {
    throw Platform::Runtime::NotSupportedException("The sprite kind " + std::string(kind->kindClass) + " for " +
                                                   ToString(type) + " is not available");
  }
  Sprite sprite = creation(tool, std::move(services), std::move(drawing));
  // Needs a non-null sprite from the creation. The flags are in place before SetupSprite runs, so
  // set-up can already rely on them.
  kind->flags(*sprite);
  return sprite;
}

Platform::Threading::Task<SpriteFactory::Sprite> SpriteFactory::CreateSprite(
    std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext> item, Services services,
    Drawing drawing, std::optional<std::string> additionalInfo) {
  if (!item) throw Platform::Runtime::ArgumentNullException("item");
  Sprite sprite = SelectCreationSprite(item->ResourceItemType, std::move(services), std::move(drawing), additionalInfo);
  if (!sprite) co_return nullptr;
  // If set-up fails, the exception leaves here and the caller gets no half-made sprite.
  co_await sprite->SetupSprite(item);
  co_return sprite;
}

}  // namespace LumivaPro::Editor
