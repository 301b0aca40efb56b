#pragma once

#include <memory>

#include "editor/workspace/IChooserPage.h"
#include "editor/workspace/IFreeToEditBrowser.h"

namespace LumivaPro::Explorers {

// Makes the start screen's free-to-edit browser and photo pages for the photo explorer. The
// start screen registers it; with none registered the explorer hosts no pages.
class IChooserPages {
 public:
  virtual ~IChooserPages() = default;

  virtual std::shared_ptr<IFreeToEditBrowser> CreateFreeToEdit() = 0;
  // A page of `kind`, with the shared common services.
  virtual std::shared_ptr<IChooserPage> CreatePage(ChooserPageKind kind) = 0;

  // The registered pages; null before one registered.
  static std::shared_ptr<IChooserPages> Current();
  static void Current(std::shared_ptr<IChooserPages> pages);
};

}  // namespace LumivaPro::Explorers
