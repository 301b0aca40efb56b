#pragma once

#include <memory>

#include "editor/document/ResourceContext.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class ContentControl;
}

namespace LumivaPro::Views {

// The photo explorer as a setting: a photo picked there becomes PhotoFile, which the templates
// bind to the picture of a collage cell, a collage frame or an exposure. Each control has an
// explorer of its own.
class ImageChooserSetting : public Platform::UI::UserControl {
 public:
  static constexpr const char* Address = "ms-appx:///Views/ImageChooserSetting.xaml";
  static constexpr const char* ExplorerName = "PhotoExplorerViewModel";
  using Photo = std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>;
  using Explorer = std::shared_ptr<Explorers::ItemExplorerViewModelBase>;

  static std::shared_ptr<ImageChooserSetting> Create();

  Photo PhotoFile() const;
  void PhotoFile(Photo value);
  static const Platform::UI::DependencyProperty& PhotoFileProperty();

  // None when no photo explorer is registered.
  const Explorer& ViewModel() const { return viewModel_; }
  const std::shared_ptr<Platform::UI::ContentControl>& ExplorerHost() const { return explorerHost_; }

  // The explorer's choice: the group's first photo; an empty group changes nothing.
  Platform::Threading::Task<void> OnPhotoChosen(std::shared_ptr<Platform::Runtime::Object> item);

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  struct ChooserLink;
  void Attach();
  void Detach();

  Explorer viewModel_;
  std::shared_ptr<Platform::UI::ContentControl> explorerHost_;
  // Set while this control's handler is in the explorer's chain.
  std::shared_ptr<bool> linked_;
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
