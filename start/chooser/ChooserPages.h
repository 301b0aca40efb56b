#pragma once

#include <functional>
#include <memory>

#include "editor/workspace/IChooserPages.h"
#include "shell/services/ICommonServices.h"

namespace Lumiva::ViewModels {

// The start screen's photo pages as the editor's photo explorer makes them, each with the common
// services of the process.
class ChooserPages final : public LumivaPro::Explorers::IChooserPages {
 public:
  using FreeToEditFactory = std::function<std::shared_ptr<LumivaPro::Explorers::IFreeToEditBrowser>()>;

  // `freeToEdit` makes the free-to-edit browser; without it there is none.
  explicit ChooserPages(FreeToEditFactory freeToEdit = {});

  std::shared_ptr<LumivaPro::Explorers::IFreeToEditBrowser> CreateFreeToEdit() override;
  std::shared_ptr<LumivaPro::Explorers::IChooserPage> CreatePage(LumivaPro::Explorers::ChooserPageKind kind) override;

 private:
  FreeToEditFactory freeToEdit_;
};

}  // namespace Lumiva::ViewModels
