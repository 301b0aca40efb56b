#pragma once

#include <memory>
#include <string>

#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::Editor {

// The side panel's host of the current tool's element explorer. It re-sends every message an
// explorer publishes with itself as sender, so the page's views listen to one object whatever the
// tool. User-interface thread only.
class ItemsExplorerViewModel : public Lumiva::ViewModelBase {
 public:
  using Explorer = std::shared_ptr<Explorers::ItemExplorerViewModelBase>;

  explicit ItemsExplorerViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~ItemsExplorerViewModel() override;

  // Supplies the locator's scoped row "ItemsExplorerViewModel".
  static void ProvideServices();

  const Explorer& ItemExplorerViewModel() const { return itemExplorerViewModel_; }
  // Holds one relay subscription whatever the number of switches.
  void ItemExplorerViewModel(Explorer value);
  bool IsVisible() const { return isVisible_; }
  void IsVisible(bool value) { SetProperty(isVisible_, value, "IsVisible"); }
  bool Enable() const { return enable_; }
  void Enable(bool value) { SetProperty(enable_, value, "Enable"); }

  // Drops the relay subscription.
  void Dispose();

 private:
  void SubscribeToExplorers();
  void UnsubscribeFromExplorers();
  // Sends an explorer's message on again, with the host as its sender.
  void OnMessageViewModelBase(const std::string& key, const Platform::Runtime::Value& payload);

  Explorer itemExplorerViewModel_;
  bool isVisible_ = true;
  bool enable_ = false;
};

}  // namespace LumivaPro::Editor
