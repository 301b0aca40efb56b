#pragma once

#include <memory>
#include <string>

#include "catalogues/models/Shapes.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The shape eraser's explorer: the packaged shapes; a pick hands its drawing and preview as one
// text, "ResourceUrl*IconUrl".
class ShapeEraseExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using ShapeList =
      std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Lumiva::Models::ExplorerDataModels::Shapes>>>;

  const ShapeList& Shapes() const { return shapes_; }
  void Shapes(ShapeList value);

  // Does not wait for the hand-off; a failing hand-off is logged once.
  Platform::Threading::FireAndForget OnShapeItemSelected(std::string shape);

 protected:
  Platform::Threading::Task<void> InternalLoadAsync() override;

 private:
  ShapeList shapes_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
