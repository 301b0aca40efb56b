/*
 * Chooses by sprite kind whether a cut-out can be prepared, and later runs the prepared one.
 * CreateCutout must have accepted a sprite before CutoutPerson is called; the two share only the
 * stored cut-out.
 */
#include "editor/document/plugins/PersonCutoutTool.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/plugins/ImageCutout.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

void PersonCutoutTool::CreateCutout(std::shared_ptr<SpriteViewModelBase> sprite) {
  if (!sprite) return;
  switch (sprite->SpriteType()) {
    case ToolType::AddPhoto:
    case ToolType::Sticker:
    case ToolType::Mask:
    case ToolType::Magic:
    case ToolType::Runout:
    case ToolType::Effect:
      cutoutable_ = std::make_shared<ImageCutout>(std::move(sprite));
      break;
    // The earlier cut-out stays, so a following CutoutPerson works on the earlier sprite and not
    // on the one just passed. A null sprite has the same effect.
    default:
      break;
  }
}

Platform::Threading::Task<> PersonCutoutTool::CutoutPerson() {
  if (!cutoutable_) throw Platform::Runtime::InvalidOperationException("No person cut-out was prepared");
  // This copy keeps the cut-out alive while its coroutine is suspended, even if CreateCutout
  // stores another one meanwhile.
  const auto cutoutable = cutoutable_;
  co_await cutoutable->CutoutPerson();
}

void PersonCutoutTool::OnPointerMoved() {
  throw Platform::Runtime::NotImplementedException("The person cut-out takes no pointer input");
}
void PersonCutoutTool::OnPointerReleased() {
  throw Platform::Runtime::NotImplementedException("The person cut-out takes no pointer input");
}
void PersonCutoutTool::OnPointerPressed() {
  throw Platform::Runtime::NotImplementedException("The person cut-out takes no pointer input");
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PersonCutoutTool) { type.Base<Platform::Runtime::Object>(); }
