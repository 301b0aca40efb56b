#pragma once

namespace LumivaPro {

// What the start-up sequence runs before anything reads the user's languages or the shell model
// exists.
class ShellStartup {
 public:
  ShellStartup() = delete;

  // Connects the platform layer to the application's storage: the language the application
  // chooses for itself (AppModel::SetCulture) is kept in the local settings and read back at the
  // next start.
  static void ConnectPlatform();

  // Pictures of the element tree with http and https addresses come through the image
  // downloader, and so through its caches.
  static void ConnectRemotePictures();
};

}  // namespace LumivaPro
