#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window/Window.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/ResourceDownloader.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "start/chooser/ImageURLViewModel.h"
#include "tests/network/NetworkTesting.h"
#include "tests/support/AppFolders.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LoadingIndicatorReader.h"
#include "tests/support/MessageDialogReader.h"

namespace Lumiva::Testing {

// The chooser's world: a launched shell in a window (loading indicator, message dialog), the log
// kept, the network up, a backend on 127.0.0.1 and a downloader of its own in fresh folders.
class ChooserTest : public NetworkTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A chooser whose pages fetch photos through the test's downloader.
  std::shared_ptr<ViewModels::ImageChooserViewModel> MakeChooser(std::int32_t min = 1, std::int32_t max = 1,
                                                                 std::optional<std::string> filter = std::nullopt);
  // Asks the test's server, at the same path, about any https address the page checks.
  ViewModels::ImageURLViewModel::HeadRequest LocalAddressCheck();
  // Serves a small PNG at `path`.
  void ServePicture(const std::string& path);
  std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
  // The "chooser_action_pc" events logged so far, each as "item|album".
  std::vector<std::string> ChooserActions() const;
  // Crash reports logged so far.
  std::size_t Logged() const;

  AppFolders folders;
  HttpTestServer server;
  std::optional<BackendAt> backend;
  std::shared_ptr<Platform::UI::Window> window;
  std::optional<LoadingIndicatorReader> indicator;
  std::optional<MessageDialogReader> messages;
  std::shared_ptr<Services::MessageService> bus = std::make_shared<Services::MessageService>();
  std::shared_ptr<Services::CommonServices> services = std::make_shared<Services::CommonServices>(bus);
  std::shared_ptr<AppManager::ResourceDownloader> downloader;
};

}  // namespace Lumiva::Testing
