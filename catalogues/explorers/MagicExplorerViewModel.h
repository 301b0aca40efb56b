#pragma once

#include <memory>
#include <string>

#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "foundation/io/VFile.h"
#include "network/ai/MagicEffectData.h"
#include "platform/threading/AsyncSemaphore.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The magic tool's explorer: the server's magic effects after a "None" tile. A pick uploads a
// reduced copy of the start photo once and hands the rendered effect as one layer.
class MagicExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using Task = Platform::Threading::Task<void>;
  using File = std::shared_ptr<IO::VFile>;

  const LumivaPro::Network::MagicEffectData::List& MagicEffects() const { return effects_; }
  void MagicEffects(LumivaPro::Network::MagicEffectData::List value);
  const std::string& PhotoId() const { return photoId_; }

  // Fails with an argument error when the server settings hold no effect list or the start has no
  // photo.
  void InitMagic();
  // "None" hands an empty selection and sends nothing. Picks run one after another, so a photo is
  // uploaded once however fast the clicks come. A failure hands nothing and reaches the caller; a
  // missing result hands nothing and is logged once.
  Task OnMagicItemSelected(std::string name);

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<MagicExplorerViewModel> Self();
  Platform::Threading::Task<File> SelectedMagicEffect(std::string name);
  File StartPhoto() const;

  LumivaPro::Network::MagicEffectData::List effects_;
  std::string photoId_;
  File reduced_;
  bool uploaded_ = false;
  std::shared_ptr<Platform::Threading::AsyncSemaphore> picks_ = std::make_shared<Platform::Threading::AsyncSemaphore>(1, 1);
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
