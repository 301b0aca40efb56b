#pragma once

namespace Platform::Storage {

// Makes the language the application chose for itself (ApplicationLanguages::
// PrimaryLanguageOverride) survive a restart: it is kept in the local settings, container
// "Platform", key "PrimaryLanguageOverride". The shell calls this once at start-up; until then the
// override lives in memory only.
void InstallLanguageOverrideStore();

}  // namespace Platform::Storage
