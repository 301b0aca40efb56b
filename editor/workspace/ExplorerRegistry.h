#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/workspace/ICanvasEffectExplorer.h"
#include "editor/workspace/ICanvasExplorer.h"
#include "editor/workspace/ILutEffectExplorer.h"
#include "editor/workspace/ISketchExplorer.h"
#include "editor/workspace/IStyleTransferExplorer.h"
#include "editor/workspace/ITemplateExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "shell/ServiceLocator.h"

namespace LumivaPro::Explorers {

// The explorers the workspace reaches, by class name ("PhotoExplorerViewModel"), from entries the
// catalogues supply; the workspace never names an explorer class. An entry either resolves the
// explorer's row from the locator's current scope or makes a new explorer with the argument it is
// given (an exposure explorer's catalogue name). No entry: no explorer. Each kind the workspace
// drives further implements its interface above.
class ExplorerRegistry final {
 public:
  using Argument = std::optional<std::string>;
  using Entry = std::function<std::shared_ptr<ItemExplorerViewModelBase>(const Argument& argument)>;

  // A later entry under the same name replaces the earlier one; an empty entry removes it.
  static void Register(std::string className, Entry entry);
  // An entry that resolves TExplorer's row from the current scope.
  template <class TExplorer>
  static void RegisterScoped(std::string className) {
    Register(std::move(className),
             [](const Argument&) -> std::shared_ptr<ItemExplorerViewModelBase> {
               return LumivaPro::ServiceLocator::Current()->GetService<TExplorer>();
             });
  }
  static bool Contains(std::string_view className);
  // The explorer of the entry, or none without one; a failing entry fails the call.
  static std::shared_ptr<ItemExplorerViewModelBase> Get(std::string_view className, const Argument& argument = {});
};

}  // namespace LumivaPro::Explorers
