#pragma once

#include <memory>
#include <string>

#include "network/requests/RequestPropertyMap.h"
#include "platform/threading/Task.h"
#include "start/preferences/AppSettingsViewModel.h"
#include "start/preferences/UserSettingsModel.h"

namespace Lumiva::ViewModels::AppSettingsExplorers {

// The profile panel: the signed-in user's fields, checked here and sent to the backend's
// user-update endpoint with only the fields edited; on success the stored user takes them.
// Outcomes show in the shell's message dialog, one at a time (a message while one shows is
// dropped and logged). Passwords and the fields sent never reach a log. User-interface thread.
class UserSettingsViewModel : public AppSettingsViewModel {
 public:
  using Model_t = LumivaPro::Models::ApplicationSettings::UserSettingsModel;

  UserSettingsViewModel();

  const std::shared_ptr<Model_t>& Model() const { return model_; }
  void Model(std::shared_ptr<Model_t> value) { SetProperty(model_, std::move(value), "Model"); }
  // False while a save runs: the Save button is off, and a second press sends nothing.
  bool CanSave() const { return canSave_; }

  // Checks the fields and, when they pass, saves; the task ends with the save.
  Platform::Threading::Task<void> OnSaveClick();
  // Forgets the edits: the fields of the signed-in user again, nothing recorded.
  void OnCancelClick();
  // The first failing check shows its message; true when all pass.
  bool Validate();
  Platform::Threading::Task<void> Save();
  // Shows `message` without waiting for the dialog to close.
  static void ShowErrorMessage(std::string message);

 private:
  void CanSave(bool value) { SetProperty(canSave_, value, "CanSave"); }
  Platform::Threading::Task<void> Send(LumivaPro::Network::RequestPropertyMap changes);
  static Platform::Threading::Task<void> UpdateUser(const LumivaPro::Network::RequestPropertyMap& saved);

  std::shared_ptr<Model_t> model_;
  bool canSave_ = true;
};

}  // namespace Lumiva::ViewModels::AppSettingsExplorers
