#pragma once

#include <memory>

#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"

namespace LumivaPro::Views {

// The font packages that can still be downloaded, one row each with its fonts and a download
// button; a downloaded package leaves the shared list, and with it its row.
class ShopFontPackagesControl : public Platform::UI::UserControl {
 public:
  static std::shared_ptr<ShopFontPackagesControl> Create();

  const std::shared_ptr<Platform::UI::ListView>& ParentListview() const noexcept { return parentListview_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  Platform::Threading::FireAndForget LoadPackages();

  std::shared_ptr<Platform::UI::ListView> parentListview_;
  bool loaded_ = false;
};

}  // namespace LumivaPro::Views
