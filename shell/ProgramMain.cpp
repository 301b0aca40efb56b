#include "shell/ProgramMain.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "foundation/io/TempStream.h"
#include "platform/host/Desktop.h"
#include "platform/host/DesktopFilePicker.h"
#include "platform/host/DesktopLauncher.h"
#include "platform/host/DesktopPrintService.h"
#include "platform/host/HostWindow.h"
#include "platform/host/MainLoop.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/net/WebAuthenticationBroker.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/FilePicker.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/Task.h"
#include "platform/threading/ThreadPool.h"
#include "platform/ui/window/Launcher.h"
#include "platform/ui/printing/PrintManager.h"
#include "platform/ui/window/Window.h"
#include "shell/Activation.h"
#include "shell/App.h"
#include "shell/ProcessLoop.h"
#include "shell/SingleInstance.h"

namespace LumivaPro {

namespace {

using Platform::Runtime::DiagnosticTrace;

Platform::Runtime::GlobalSlot<Program::SignInWindowFactory> g_signInWindow;
Platform::Runtime::GlobalSlot<Program::WebViewsFactory> g_webViews;

// Without it the program runs on; a sign-in then fails with the broker's own clear error.
void RegisterSignInWindow(const Platform::Host::HostWindow& shown) {
  const auto signInWindow = g_signInWindow.Get();
  if (!signInWindow) return;
  try {
    auto folder = Platform::Storage::ApplicationData::LocalFolderPath() / "WebAuthentication";
    Platform::Net::WebAuthenticationBroker::Register(signInWindow(shown, folder));
  } catch (const std::exception& error) {
    DiagnosticTrace::Write(std::string("sign-in: the sign-in window cannot be made: ") + error.what());
  }
}

// Why the file a start names cannot be opened as a picture; nothing when it can be. Only its first
// bytes are read: the container's signature says what it is.
std::optional<std::string> WhyNotAPicture(const std::filesystem::path& path) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "does not exist";
  if (!std::filesystem::is_regular_file(status)) return "is not a file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be read";
  std::vector<std::uint8_t> head(16);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  try {
    Platform::Imaging::DetectImageFormat(head);
  } catch (const std::exception&) {
    return "is not a picture (PNG, JPEG or BMP)";
  }
  return std::nullopt;
}

const char* KindName(ActivationKind kind) {
  switch (kind) {
    case ActivationKind::Launch: return "launch";
    case ActivationKind::File: return "file";
    case ActivationKind::Protocol: return "protocol";
  }
  return "?";
}

void OnActivated(const ActivationRequest& request, const std::shared_ptr<App>& app) {
  // Outside input: only its kind reaches the trace, never the path or address.
  DiagnosticTrace::Write(std::string("activation: ") + KindName(request.Kind));
  app->Activate(request);
}

// Work the start-up left on the thread pool (reading the user, the settings, the recents) would
// otherwise meet the destruction of the process's statics once main returns: the pool takes
// nothing new and what runs is waited for. Should it not end in time, the process ends without
// the statics' destructors rather than under that work.
void StopBackgroundWork(int status) {
  if (Platform::Threading::ThreadPool::Default().Stop(std::chrono::seconds(3))) return;
  DiagnosticTrace::Write("process: background work did not end in time; ending without it");
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(status);
}

[[noreturn]] void Restart(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"/proc/self/exe"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::execv("/proc/self/exe", argv.data());
  std::cerr << "LumivaPro: the program could not be started again.\n";
  std::_Exit(1);
}

}  // namespace

void Program::SetSignInWindow(SignInWindowFactory factory) { g_signInWindow.Set(std::move(factory)); }
void Program::SetWebViews(WebViewsFactory factory) { g_webViews.Set(std::move(factory)); }

int Program::Main(const std::vector<std::string>& arguments) {
  ProcessLoop::BlockEndSignals();
  bool headless = std::find(arguments.begin(), arguments.end(), "--headless") != arguments.end();
  if (!headless && !Platform::Host::Desktop::Open()) {
    std::cerr << "LumivaPro: cannot open a window: no display is available (is DISPLAY set?); "
                 "--headless runs without one.\n";
    return 1;
  }
  auto request = ActivationRequest::FromArguments(arguments, std::filesystem::current_path());
  if (!request) {
    DiagnosticTrace::Write("activation: the argument is not a file or an address; starting as a launch");
    request = ActivationRequest{};
  }
  // Said here, where the person who named it sees it, before a running instance is asked; the
  // trace reaches standard error.
  if (request->Kind == ActivationKind::File) {
    if (auto why = WhyNotAPicture(request->Target)) {
      DiagnosticTrace::Write("activation: \"" + request->Target + "\" " + *why + "; it is not opened");
      request = ActivationRequest{};
    }
  }
  auto socket = SingleInstance::SocketPath(Platform::Storage::ApplicationData::LocalFolderPath());

  auto dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
  Platform::Threading::Dispatcher::SetMain(dispatcher);
  auto window = Platform::UI::Window::Create();
  std::shared_ptr<App> application;
  std::weak_ptr<App> weakApplication;
  auto instance = SingleInstance::Listen(socket, [dispatcher, &weakApplication](ActivationRequest received) {
    dispatcher->Post(Platform::Threading::DispatcherPriority::Normal, [&weakApplication, received] {
      if (auto app = weakApplication.lock()) OnActivated(received, app);
    });
  });
  if (instance) {
    // Copies an earlier process could not remove (it was killed) go now; a day keeps clear of the
    // files of any other process that shares the folder.
    Lumiva::IO::TempStream::RemoveFilesOlderThan(std::chrono::hours(24));
  } else {
    switch (SingleInstance::Send(socket, *request)) {
      case SingleInstance::HandOver::Delivered:
        return 0;
      case SingleInstance::HandOver::NoInstance:
        std::cerr << "LumivaPro: another instance holds this data folder but could not be reached.\n";
        return 1;
      case SingleInstance::HandOver::NoAnswer:
        std::cerr << "LumivaPro: the running instance did not answer.\n";
        return 1;
    }
  }

  application = std::make_shared<App>(window);
  weakApplication = application;

  int status = 0;
  {
    std::unique_ptr<Platform::Host::MainLoop> desktop;
    std::unique_ptr<Platform::Host::HostWindow> shown;
    std::unique_ptr<ProcessLoop> loop;
    if (headless) {
      loop = std::make_unique<ProcessLoop>(application, dispatcher);
    } else {
      desktop = std::make_unique<Platform::Host::MainLoop>(dispatcher);
      shown = std::make_unique<Platform::Host::HostWindow>(window);
      loop = std::make_unique<ProcessLoop>(application, dispatcher, *desktop);
      RegisterSignInWindow(*shown);
      if (auto webViews = g_webViews.Get()) Platform::UI::WebViewBackends::Install(webViews(*shown));
    }
    // The desktop's printing, file dialogs and address handlers, over the window; headless,
    // there are none and nothing prints.
    if (shown) {
      Platform::UI::PrintManager::InstallService(std::make_shared<Platform::Host::DesktopPrintService>(shown.get()));
      Platform::Storage::FilePickers::SetService(std::make_shared<Platform::Host::DesktopFilePicker>(*shown));
      Platform::UI::Launcher::Install(std::make_shared<Platform::Host::DesktopLauncher>(*shown));
    }
    dispatcher->Post(Platform::Threading::DispatcherPriority::Normal,
                     [application, request = *request] { OnActivated(request, application); });
    status = loop->Run();
    if (shown) Platform::UI::PrintManager::InstallService(nullptr);
    // A sign-in still open ends with the window it opened over.
    if (shown) Platform::Net::WebAuthenticationBroker::Register(nullptr);
    // Views made later fail their navigations instead of reaching for the window.
    if (shown) Platform::UI::WebViewBackends::Install(nullptr);
  }
  // A new instance can start only once this one has let go of its socket.
  instance.reset();
  if (auto* restart = application->RestartArguments()) Restart(*restart);
  window->Close();
  dispatcher->RunUntilIdle();
  StopBackgroundWork(status);
  return status;
}

}  // namespace LumivaPro
