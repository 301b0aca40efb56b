/*
 * Brings the shell up, receives files from activations and cleans up when the process is
 * suspended. An activation first copies its file to a temporary one and publishes that through the
 * ExternalFile slot; only then does the phase decide between showing the splash, doing nothing
 * more and refreshing the landing page. The start-up sequence reports back through
 * OnShellModelCreated, which releases held errors, and OnStartupSequenceEnded, which moves the
 * phase to Running. Suspension removes the copies still listed in copies_.
 */
#include "shell/App.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "foundation/io/TempStream.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/storage/SharedStorageAccessManager.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "shell/LogManager.h"
#include "shell/ServiceLocator.h"
#include "shell/ShellStartup.h"
#include "shell/StartupHooks.h"
#include "shell/views/ExtendedSplashView.h"

namespace LumivaPro {

using Lumiva::IO::VFile;
using Managers::LogManager;
using Platform::Storage::StorageFile;
using Platform::Threading::Task;
using Platform::UI::Frame;

namespace {
// Slots, so that each test starts without the last one's registrations and file.
Platform::Runtime::GlobalSlot<std::shared_ptr<Platform::Runtime::ServiceCollection>> g_services;
Platform::Runtime::GlobalSlot<std::shared_ptr<VFile>> g_externalFile;

// Closes the stream, keeping the first error.
void CloseQuietly(const std::shared_ptr<Platform::Storage::Stream>& stream) noexcept {
  try {
    if (stream) stream->Close();
  } catch (...) {
  }
}

// The error_code overload reports file-system errors without throwing, and the catch takes the
// rest, such as a failed allocation: an exception leaving a noexcept function would terminate the
// process.
void RemoveQuietly(const VFile& file) noexcept {
  try {
    std::error_code ignored;
    std::filesystem::remove(file.FileFullPath(), ignored);
  } catch (...) {
  }
}
}  // namespace

App::App(std::shared_ptr<Platform::UI::Window> window) : window_(std::move(window)) {
  ShellStartup::ConnectPlatform();
  ServiceLocator::Configure(ServiceCollection());
  RegisterGlobalExceptionHandlers();
  Suspending.add([this](const auto&, Platform::UI::SuspendingEventArgs& args) { OnSuspending(args); });
  RequestedTheme(Platform::UI::ApplicationTheme::Dark);
  // A close that no handler refused ends the process.
  closedToken_ = window_->Closed.add([this](const auto&, const auto&) { Exit(0); });
}

App::~App() {
  // The window is shared and may outlive the App, while its Closed handler holds a bare this, so
  // it has to be detached here.
  window_->Closed.remove(closedToken_);
  Platform::Threading::TaskScheduler::UnobservedTaskException().remove(unobservedToken_);
}

std::shared_ptr<App> App::Current() { return std::dynamic_pointer_cast<App>(Application::Current()); }

// Made on first use, so registrations added before an App is constructed are in the same
// collection its constructor passes on.
Platform::Runtime::ServiceCollection& App::ServiceCollection() {
  return *g_services.GetOrMake([] { return std::make_shared<Platform::Runtime::ServiceCollection>(); });
}

std::shared_ptr<VFile> App::ExternalFile() { return g_externalFile.Get(); }

void App::ExternalFile(std::shared_ptr<VFile> file) { g_externalFile.Set(std::move(file)); }

void App::RegisterGlobalExceptionHandlers() {
  UnhandledException.add([](const auto&, Platform::UI::UnhandledExceptionEventArgs& args) {
    // Marked as handled before logging, so the mark stands even if the logging itself throws.
    args.Handled(true);
    LogManager::LogError(args.Exception());
  });
  unobservedToken_ = Platform::Threading::TaskScheduler::UnobservedTaskException().add(
      [](Platform::Threading::UnobservedTaskExceptionEventArgs& args) {
        args.SetObserved();
        LogManager::LogError(args.Exception);
      });
}

void App::OnSuspending(Platform::UI::SuspendingEventArgs& args) {
  auto deferral = args.GetDeferral();
  try {
    // A failing hook is only logged, so that the copies are still removed and the deferral is
    // still completed.
    StartupHooks::AnalyticsHooks().Stop();
  } catch (...) {
    LogManager::LogError(std::current_exception());
  }
  RemoveCopies();
  deferral->Complete();
}

void App::HoldCopy(std::shared_ptr<VFile> copy) {
  // An empty file arrives as null: it is kept out of copies_, whose entries RemoveCopies
  // dereferences, but it still replaces the previous ExternalFile with null.
  if (copy) copies_.push_back(copy);
  ExternalFile(std::move(copy));
}

void App::RemoveCopies() {
  // The list is emptied before the walk, so a second suspension finds nothing to remove again.
  for (const auto& copy : std::exchange(copies_, {})) {
    // Cleared only when the slot still holds this copy; a different file set there meanwhile is
    // left alone.
    if (ExternalFile() == copy) ExternalFile(nullptr);
    RemoveQuietly(*copy);
  }
}

void App::OnLaunched() {
  auto frame = std::dynamic_pointer_cast<Frame>(window_->Content());
  if (!frame) {
    frame = std::make_shared<Frame>();
    frame->NavigationFailed.add([](const auto&, Platform::UI::NavigationFailedEventArgs& args) { OnNavigationFailed(args); });
    window_->Content(frame);
  }
  // A frame that already shows something keeps its page; the window is merely activated.
  if (frame->Content().IsEmpty()) frame->Navigate<Views::ExtendedSplashView>();
  window_->Activate();
}

void App::NavigateToExtendedSplashView() {
  auto frame = std::make_shared<Frame>();
  frame->Navigate<Views::ExtendedSplashView>();
  window_->Content(frame);
  window_->Activate();
}

void App::OnNavigationFailed(Platform::UI::NavigationFailedEventArgs& args) {
  throw Platform::Runtime::Exception("Failed to load Page " + args.SourcePageType().FullName());
}

Task<std::shared_ptr<VFile>> App::MakeVFileFromStorageFile(std::shared_ptr<StorageFile> file) {
  auto temporary = Lumiva::IO::TempStream::GenerateTempFile();
  temporary->SystemId(file->FolderRelativeId());
  auto output = co_await temporary->OpenAsync(Lumiva::IO::FileMode::OpenOrCreate, Lumiva::IO::FileAccess::Write);
  std::shared_ptr<Platform::Storage::Stream> input;
  // A failure is kept rather than thrown on the spot, so that opening and copying share the
  // clean-up below: streams closed, temporary file removed, error rethrown. After a failed opening
  // input is still null, which CloseQuietly accepts.
  std::exception_ptr failure;
  try {
    input = co_await file->OpenReadAsync();
  } catch (...) {
    failure = std::current_exception();
  }
  // The failure test comes first because input is null after a failed opening.
  if (!failure && input->Size() == 0) {
    CloseQuietly(input);
    CloseQuietly(output);
    RemoveQuietly(*temporary);
    co_return nullptr;
  }
  if (!failure) {
    try {
      co_await Platform::Storage::Stream::CopyAsync(input, output);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  CloseQuietly(input);
  CloseQuietly(output);
  if (failure) {
    RemoveQuietly(*temporary);
    std::rethrow_exception(failure);
  }
  co_return temporary;
}

Task<std::shared_ptr<VFile>> App::ReceiveFile(std::string path) {
  // Only a regular file is read: a folder is the wrong kind of item, and a pipe or a device could
  // hold the copy for ever.
  struct stat info {};
  // stat follows symbolic links, so a link to a folder is refused too. When stat itself fails, the
  // path goes on and the outcome is left to GetFileFromPathAsync.
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    throw Platform::Runtime::InvalidCastException("The activation's item is a folder, not a file.");
  auto file = co_await StorageFile::GetFileFromPathAsync(path);
  co_return co_await MakeVFileFromStorageFile(file);
}

Task<std::shared_ptr<VFile>> App::ReceiveSharedFile(ActivationRequest request) {
  // A token is only a key of the shared-file records, never a path.
  auto file = co_await Platform::Storage::SharedStorageAccessManager::RedeemTokenForFileAsync(request.InputToken());
  co_return co_await MakeVFileFromStorageFile(file);
}

Platform::Threading::FireAndForget App::Activate(ActivationRequest request) {
  // Keeps the App alive across the suspension, since no caller holds this coroutine's result; the
  // App must therefore be owned by a shared_ptr.
  auto self = std::static_pointer_cast<App>(shared_from_this());
  co_await self->ActivateAsync(std::move(request));
}

Task<void> App::ActivateAsync(ActivationRequest request) {
  auto self = std::static_pointer_cast<App>(shared_from_this());
  bool received = false;
  if (request.Kind != ActivationKind::Launch) {
    try {
      std::shared_ptr<VFile> file;
      if (request.Kind == ActivationKind::File) file = co_await ReceiveFile(request.Target);
      else file = co_await ReceiveSharedFile(request);
      self->HoldCopy(std::move(file));
      received = true;
    } catch (...) {
      LogActivationError(std::current_exception());
    }
  }
  // Read only after the copy, because the phase can change while the coroutine is suspended: a
  // file activation begun in Constructed may find Starting or Running if a plain launch overtook
  // it.
  switch (phase_) {
    case Phase::Constructed:
      // Set before navigating, so that an activation arriving from then on does not show a second
      // splash.
      phase_ = Phase::Starting;
      // A start whose file could not be had is a plain launch rather than an invisible process.
      if (received) NavigateToExtendedSplashView();
      else OnLaunched();
      break;
    case Phase::Starting:
      break;
    case Phase::Running:
      window_->Activate();
      // Both tests are needed: received keeps a plain launch or a failed copy from opening an
      // older file still waiting in the slot, and the slot is null after an empty file.
      if (received && ExternalFile()) OpenExternalFileOnLanding();
      break;
  }
}

void App::OpenExternalFileOnLanding() {
  auto frame = pageFrame_.lock();
  auto landing = StartupHooks::PageTypes().Landing;
  if (!frame || !landing || frame->CurrentSourcePageType() != landing) return;
  // The new landing page should take the old one's place, not lie on top of it. From depth 2,
  // navigating pushes the old page and gives 3, and dropping that last entry gives 2 again. If the
  // depth did not grow, nothing is dropped, as that would lose an earlier page.
  auto depth = frame->BackStackDepth();
  if (frame->Navigate(landing, Platform::Runtime::Value(std::string())) && frame->BackStackDepth() > depth)
    frame->BackStack().pop_back();
}

void App::LogActivationError(std::exception_ptr error) {
  if (shellModelCreated_) LogManager::LogError(std::move(error));
  else heldErrors_.push_back(std::move(error));
}

void App::OnShellModelCreated() {
  // Set before the held errors are logged, so that an error arriving meanwhile goes straight to
  // the log. The exchange leaves the list empty, and a repeated call logs nothing twice.
  shellModelCreated_ = true;
  for (auto& error : std::exchange(heldErrors_, {})) LogManager::LogError(error);
}

void App::OnStartupSequenceEnded(const std::shared_ptr<Frame>& pageFrame) {
  // Held weakly, so the App does not keep the frame alive; OpenExternalFileOnLanding does nothing
  // once it is gone.
  pageFrame_ = pageFrame;
  phase_ = Phase::Running;
}

}  // namespace LumivaPro
