#include "shell/ShellStartup.h"

#include "platform/storage/LanguageOverrideStore.h"

namespace LumivaPro {

void ShellStartup::ConnectPlatform() { Platform::Storage::InstallLanguageOverrideStore(); }

}  // namespace LumivaPro
