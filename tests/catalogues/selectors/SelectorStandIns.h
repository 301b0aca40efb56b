#pragma once

// Stand-ins for the classes the catalogues' selectors name before those classes are built: each
// has the exact name under which its class will register, and the properties the selectors read
// by name. When a class lands in a library this program links, its stand-in goes (and its name
// leaves the linkage test's list of classes not built yet).

#include <optional>
#include <string>

#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/categories/IPackageSupport.h"
#include "network/replies/Response.h"
#include "platform/runtime/Object.h"
#include "shell/BindableBase.h"

// The explorers that the catalogues build are the real ones.
#include "catalogues/explorers/BrushesExplorerViewModel.h"
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"
#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "catalogues/explorers/CollageGridExplorerViewModel.h"
#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "catalogues/explorers/ExposureExplorerViewModel.h"
#include "catalogues/explorers/LutEffectExplorerViewModel.h"
#include "catalogues/explorers/MagicExplorerViewModel.h"
#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/RunOutExplorerViewModel.h"
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"
#include "catalogues/explorers/SketchExplorerViewModel.h"
#include "catalogues/models/SketchModel.h"
#include "catalogues/explorers/StyleTransferExplorerViewModel.h"
#include "catalogues/models/StyleTransferModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"

namespace SelectorTesting {

// An explorer that only exists to be told apart by class.
class StandInExplorer : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 protected:
  Platform::Threading::Task<void> InternalLoadAsync() override { co_return; }
};

}  // namespace SelectorTesting

// The start screen's, the chooser's and the preferences' view models: X(namespace, class name).
#define SELECTOR_STAND_IN_PAGES(X)                                  \
  X(Lumiva::ViewModels::Landing, LandingQuickElement)              \
  X(Lumiva::ViewModels::Landing, LandingTemplateElement)           \
  X(Lumiva::ViewModels, FreeToEditViewModel)                       \
  X(Lumiva::ViewModels, UserPicsViewModel)                         \
  X(Lumiva::ViewModels, ComputerUploadsViewModel)                  \
  X(Lumiva::ViewModels, ImageURLViewModel)                         \
  X(Lumiva::ViewModels, UserCollectionViewModel)                   \
  X(Lumiva::ViewModels, DefaultChooserViewModel)                   \
  X(Lumiva::ViewModels, RecentsViewModel)                          \
  X(Lumiva::ViewModels::AppSettingsExplorers, LanguagesViewModel)  \
  X(Lumiva::ViewModels::AppSettingsExplorers, AppAboutViewModel)   \
  X(Lumiva::ViewModels::AppSettingsExplorers, UserSettingsViewModel)
#define SELECTOR_STAND_IN_PAGE(Namespace, Name)               \
  namespace Namespace {                                       \
  class Name : public Lumiva::BindableBase {};                \
  }
SELECTOR_STAND_IN_PAGES(SELECTOR_STAND_IN_PAGE)
#undef SELECTOR_STAND_IN_PAGE
