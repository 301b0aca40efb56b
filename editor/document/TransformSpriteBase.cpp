/*
 * Registers the two sprite bases with the runtime type system, giving their bases and some
 * properties by name.
 */
#include "editor/document/TransformSpriteBase.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Editor::TransformSpriteBase) {
  using S = LumivaPro::Editor::TransformSpriteBase;
  type.Base<LumivaPro::Editor::SpriteViewModelBase>();
  // Getter and setter share one name, so each cast picks the overload by its signature.
  type.Property("MiddleManipulation", static_cast<bool (S::*)() const>(&S::MiddleManipulation),
                static_cast<void (S::*)(bool)>(&S::MiddleManipulation));
  // This setter also writes MiddleManipulation, so a different value for that must be set
  // afterwards; setting MiddleManipulation alone leaves CanExpandBtn unchanged.
  type.Property("CanExpandBtn", static_cast<bool (S::*)() const>(&S::CanExpandBtn),
                static_cast<void (S::*)(bool)>(&S::CanExpandBtn));
  type.Property("ManipulationMode",
                static_cast<Platform::UI::ManipulationModes (S::*)() const>(&S::ManipulationMode),
                static_cast<void (S::*)(Platform::UI::ManipulationModes)>(&S::ManipulationMode));
}
PLATFORM_TYPE(LumivaPro::Editor::StaticSpriteViewModel) {
  using S = LumivaPro::Editor::StaticSpriteViewModel;
  type.Base<LumivaPro::Editor::SpriteViewModelBase>();
  type.Property("PricelVisibility", static_cast<bool (S::*)() const>(&S::PricelVisibility),
                static_cast<void (S::*)(bool)>(&S::PricelVisibility));
}
