#pragma once

#include <functional>
#include <map>
#include <memory>

#include "editor/workspace/IChooserPages.h"

namespace Lumiva::ViewModels {

// The start screen's pages as the editor's photo explorer makes them: the free-to-edit browser,
// and each photo page whose factory was added. A kind without one gives none.
class ChooserPages : public LumivaPro::Explorers::IChooserPages {
 public:
  using PageFactory = std::function<std::shared_ptr<LumivaPro::Explorers::IChooserPage>()>;

  // A new free-to-edit browser with the locator's common services.
  std::shared_ptr<LumivaPro::Explorers::IFreeToEditBrowser> CreateFreeToEdit() override;
  std::shared_ptr<LumivaPro::Explorers::IChooserPage> CreatePage(LumivaPro::Explorers::ChooserPageKind kind) override;

  void AddPage(LumivaPro::Explorers::ChooserPageKind kind, PageFactory factory);

 private:
  std::map<LumivaPro::Explorers::ChooserPageKind, PageFactory> pages_;
};

}  // namespace Lumiva::ViewModels
