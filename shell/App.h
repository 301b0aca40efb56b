#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "foundation/io/VFile.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/storage/StorageFile.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/window/Application.h"
#include "shell/Activation.h"

namespace Platform::UI {
class Frame;
class NavigationFailedEventArgs;
class Window;
}  // namespace Platform::UI

namespace LumivaPro {

// The application object: the service registrations, the process-wide error handlers, the end of
// the process (a window close, Exit, the session's end all suspend first), and the activations
// of this start and of later starts handed over to it.
//
// The first activation shows the splash page, whose loaded handler runs the start-up sequence
// (Views::ExtendedSplashView). A later activation never runs it again: its file is passed to the
// running shell (see Activate).
class App : public Platform::UI::Application {
 public:
  // Where the process is: nothing shown yet, the splash's start-up sequence, the page frame shown.
  enum class Phase { Constructed, Starting, Running };

  // Configures the service locator with ServiceCollection, attaches the error handlers and the
  // suspension handler, asks for the dark theme, and ends the process when `window` closes.
  explicit App(std::shared_ptr<Platform::UI::Window> window);
  ~App() override;

  // The living App, or null.
  static std::shared_ptr<App> Current();

  // The registrations the constructor hands to the service locator; a test may add stand-ins.
  static Platform::Runtime::ServiceCollection& ServiceCollection();

  // The file of the last file or protocol activation, until the landing page takes it.
  static std::shared_ptr<Lumiva::IO::VFile> ExternalFile();
  static void ExternalFile(std::shared_ptr<Lumiva::IO::VFile> file);

  // Copies `file` into a new temporary file whose SystemId is the file's FolderRelativeId; null
  // for an empty file. A copy that fails or stays empty is removed.
  static Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> MakeVFileFromStorageFile(
      std::shared_ptr<Platform::Storage::StorageFile> file);

  // A start's activation, on the user-interface thread. The file of a file or protocol activation
  // is copied into ExternalFile first; a failed copy or token is logged and leaves ExternalFile as
  // it was. The copies are temporary: whoever took one (the landing page, an editor) may use it
  // while the process runs, and every copy goes when it ends (Suspending). Then:
  // - first activation: the splash (a failed file or token starts as a plain launch);
  // - during the start-up sequence: nothing more;
  // - running: the window is activated, and a landing page on show is replaced by a new one,
  //   which opens the file; on another page the file waits for the next landing page.
  Platform::Threading::Task<void> ActivateAsync(ActivationRequest request);
  // ActivateAsync as the platform calls it: what escapes reaches UnhandledException.
  Platform::Threading::FireAndForget Activate(ActivationRequest request);

  Phase CurrentPhase() const noexcept { return phase_; }
  const std::shared_ptr<Platform::UI::Window>& Window() const noexcept { return window_; }
  // The frame the start-up sequence launched the shell with; null before.
  std::shared_ptr<Platform::UI::Frame> PageFrame() const { return pageFrame_.lock(); }

  // The start-up sequence has made the shell model: errors held until the log service could be
  // made are logged now.
  void OnShellModelCreated();
  // The start-up sequence has shown its page frame.
  void OnStartupSequenceEnded(const std::shared_ptr<Platform::UI::Frame>& pageFrame);

 private:
  void RegisterGlobalExceptionHandlers();
  void OnSuspending(Platform::UI::SuspendingEventArgs& args);
  // The first launch: a launch frame, which reports navigation failures, showing the splash.
  void OnLaunched();
  // A new frame showing the splash, without a failure handler.
  void NavigateToExtendedSplashView();
  static void OnNavigationFailed(Platform::UI::NavigationFailedEventArgs& args);
  // A running shell's landing page opens ExternalFile through a new landing page.
  void OpenExternalFileOnLanding();

  // The log service needs the shell model: an error of the first activation waits for it.
  void LogActivationError(std::exception_ptr error);

  // Takes a new copy as ExternalFile, to be removed at the end.
  void HoldCopy(std::shared_ptr<Lumiva::IO::VFile> copy);
  void RemoveCopies();

  static Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> ReceiveFile(std::string path);
  static Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> ReceiveSharedFile(ActivationRequest request);

  std::shared_ptr<Platform::UI::Window> window_;
  Phase phase_ = Phase::Constructed;
  std::weak_ptr<Platform::UI::Frame> pageFrame_;
  bool shellModelCreated_ = false;
  std::vector<std::exception_ptr> heldErrors_;
  // The activations' temporary copies made by this process.
  std::vector<std::shared_ptr<Lumiva::IO::VFile>> copies_;
  Platform::Runtime::EventToken closedToken_{};
  Platform::Runtime::EventToken unobservedToken_{};
};

}  // namespace LumivaPro
