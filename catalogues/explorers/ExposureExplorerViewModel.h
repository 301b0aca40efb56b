#pragma once

#include <memory>
#include <string>

#include "catalogues/models/ExposureExplorerModel.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The double- and colour-exposure tools' explorer: the variants of one packaged catalogue, each
// previewed over the two start photos; a pick hands the tints of the two layers as settings only.
class ExposureExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using Model = Lumiva::Models::ExplorerDataModels::ExposureExplorerModel;
  using ModelList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Model>>>;
  using Task = Platform::Threading::Task<void>;

  // `catalogueName` names "Assets/jsons/Categories/<name>.json" of the package.
  explicit ExposureExplorerViewModel(std::string catalogueName);

  const ModelList& ExposureExplorerModels() const { return models_; }
  void ExposureExplorerModels(ModelList value);

  // Fails, with the list left unset: invalid-operation for a start group of fewer than two records
  // or a catalogue that cannot be read, a JSON error for one with a bad tint or title.
  Task LoadItems();
  Task OnExposureItemSelectedAsync(std::shared_ptr<Model> model);

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<ExposureExplorerViewModel> Self();

  std::string catalogueName_;
  ModelList models_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
