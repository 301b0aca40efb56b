#pragma once

#include <memory>

#include "editor/document/plugins/ICutoutable.h"
#include "editor/document/plugins/IPluginToolBase.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Editor {

class SpriteViewModelBase;

// Prepares the person cut-out of a picture sprite and runs it.
class PersonCutoutTool : public Platform::Runtime::Object, public IPluginToolBase {
 public:
  // Photos, stickers, masks, magic, run-out and effect sprites get a cut-out; other kinds keep
  // the one prepared before.
  void CreateCutout(std::shared_ptr<SpriteViewModelBase> sprite);
  // An invalid-operation error when none is prepared.
  Platform::Threading::Task<> CutoutPerson();

  const std::shared_ptr<ICutoutable>& Cutoutable() const { return cutoutable_; }

  // Not supported: each fails as not implemented.
  void OnPointerMoved() override;
  void OnPointerReleased() override;
  void OnPointerPressed() override;

 private:
  std::shared_ptr<ICutoutable> cutoutable_;
};

}  // namespace LumivaPro::Editor
