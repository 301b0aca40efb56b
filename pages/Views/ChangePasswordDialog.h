#pragma once

#include <memory>

#include "network/forms/ChangePasswordViewModel.h"
#include "platform/ui/popups/ContentDialog.h"

namespace LumivaPro::Views {

// The dialog shown after a Microsoft-account sign-in to set a password: the primary button checks
// and sends it (the dialog stays open on a failure), the secondary button closes it, and Escape
// does not close it.
class ChangePasswordDialog : public Platform::UI::ContentDialog {
 public:
  static std::shared_ptr<ChangePasswordDialog> Create();

  const std::shared_ptr<Network::ChangePasswordViewModel>& ViewModel() const { return viewModel_; }

 private:
  std::shared_ptr<Network::ChangePasswordViewModel> viewModel_;
};

}  // namespace LumivaPro::Views
