#pragma once

#include <memory>
#include <string>

#include "catalogues/models/StyleTransferModel.h"
#include "editor/workspace/IStyleTransferExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The style-transfer tool's explorer: the packaged presets and the user's own style pictures. A
// pick names the start photo, the style and the photo's upload id; the tool does the rendering.
class StyleTransferExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase,
                                       public LumivaPro::Explorers::IStyleTransferExplorer {
 public:
  using Style = Lumiva::Models::ExplorerDataModels::StyleTransferModel;
  using StyleList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Style>>>;
  using Task = Platform::Threading::Task<void>;

  StyleTransferExplorerViewModel();

  const StyleList& StyleTransferEffects() const { return styles_; }
  void StyleTransferEffects(StyleList value);
  std::string PhotoId() const override { return photoId_; }
  void PhotoId(std::string value) override { photoId_ = std::move(value); }

  // Fails when the packaged list cannot be read.
  Task InitStyle();
  // Adds the first picked picture right after the "None" tile; a cancel adds nothing.
  Task MyComputerPhotos();
  // A tile with neither an address nor a file, or a start without a photo, hands nothing over and
  // is logged once.
  Task OnStyleItemSelected(std::shared_ptr<Style> style);

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<StyleTransferExplorerViewModel> Self();

  StyleList styles_;
  std::string photoId_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
