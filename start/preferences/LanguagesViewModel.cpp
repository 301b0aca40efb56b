/*
 * Holds the table of language names and culture codes and turns a chosen name into the stored
 * culture setting. A click finds the name's code, asks for confirmation, writes or removes the
 * setting and then offers a restart. The reverse lookup, from the platform's current override to a
 * name, uses the same table; both searches take the first match, so names and codes need to be
 * unique.
 */
#include "start/preferences/LanguagesViewModel.h"

#include <algorithm>
#include <exception>

#include "platform/globalization/ApplicationLanguages.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/window/Application.h"
#include "shell/AppModel.h"
#include "shell/LocalStorageManager.h"
#include "shell/LogManager.h"
#include "shell/controls/ConfirmActionPopup.h"
#include "start/preferences/PreferenceTexts.h"

namespace Lumiva::ViewModels::AppSettingsExplorers {

using Lumiva::Controls::ConfirmActionPopup;
using Platform::Threading::Task;

// The first name is localized when the panel is made, the others are fixed; its empty code matches
// an empty override.
LanguagesViewModel::LanguagesViewModel()
    : languages_{{PreferenceText("system_language", "System language"), ""},
                 {"Arabic", "ar"},
                 {"Bangla", "bn"},
                 {"German", "de"},
                 {"English US", "en-US"},
                 {"Spanish", "es"},
                 {"French", "fr"},
                 {"Hindi", "hi"},
                 {"Armenian", "hy"},
                 {"Indonesia", "in"},
                 {"Italian", "it"},
                 {"Japanese", "ja"},
                 {"Korean", "ko"},
                 {"Polish", "pl"},
                 {"Portuguese", "pt"},
                 {"Russian", "ru"},
                 {"Thai", "th"},
                 {"Turkish", "tr"},
                 {"Vietnamese", "vi"},
                 {"Simplified Chinese", "zh"}} {}

std::optional<std::string> LanguagesViewModel::CurrentLanguage() const {
  auto current = Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride();
  auto found = std::find_if(languages_.begin(), languages_.end(), [&](const auto& entry) { return entry.second == current; });
  if (found == languages_.end()) return std::nullopt;
  return found->first;
}

Task<void> LanguagesViewModel::LanguageItemClick(std::string displayName) {
  auto self = shared_from_this();
  auto found = std::find_if(languages_.begin(), languages_.end(), [&](const auto& entry) { return entry.first == displayName; });
  if (found == languages_.end()) {
    LumivaPro::Managers::LogManager::LogError(std::make_exception_ptr(
        Platform::Runtime::ArgumentException("No language is listed under the name chosen.", "displayName")));
    co_return;
  }
  // Copied out because `found` points into languages_, which the Languages setter may replace
  // while a question is open.
  std::string code = found->second;
  auto answer = co_await ConfirmActionPopup::Show(PreferenceText("win_want_to_apply_changes_question", "Do you want to apply changes?"),
                                                  PreferenceText("gen_confirm", "Confirm"), PreferenceText("gen_cancel", "Cancel"));
  // Anything but true ends here, before the setting is touched.
  if (answer != true) co_return;
  // The system language has no code to store, so choosing it removes the setting; "German" stores
  // "de".
  if (code.empty())
    ::AppModel::LocalStorageManager::RemoveValue(::AppModel::AppModel::CultureStringKey);
  else
    ::AppModel::LocalStorageManager::SetValue(::AppModel::AppModel::CultureStringKey, code);
  auto restart = co_await ConfirmActionPopup::Show("Language changed. Please restart the application.", "OK", "");
  // The choice is already stored, so declining here only puts off the restart.
  if (restart != true) co_return;
  if (auto app = Platform::UI::Application::Current()) app->RequestRestart({});
}

}  // namespace Lumiva::ViewModels::AppSettingsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::AppSettingsExplorers::LanguagesViewModel) {
  type.Base<Lumiva::ViewModels::AppSettingsViewModel>();
}
