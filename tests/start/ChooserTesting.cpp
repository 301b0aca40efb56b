/*
 * Sets up and takes down the surroundings the chooser tests share, and supplies helpers that keep
 * their traffic on the local server. SetUp launches the shell in a window before the indicator and
 * message readers attach to it, then forces the network state and creates a downloader.
 * MakeChooser hands that downloader to the pages, and the log readers turn recorded events into
 * short strings that tests can compare.
 */
#include "tests/start/ChooserTesting.h"

#include "platform/net/HttpClient.h"
#include "platform/net/NetworkInformation.h"
#include "platform/ui/navigation/Frame.h"
#include "shell/AppModel.h"
#include "tests/support/Pictures.h"

namespace Lumiva::Testing {

void ChooserTest::SetUp() {
  NetworkTest::SetUp();
  backend.emplace(folders.Local(), server.BaseUrl() + "/api/");
  window = Platform::UI::Window::Create({1100, 700});
  ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
  dispatcher->RunUntilIdle();
  indicator.emplace();
  messages.emplace(window);
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
  downloader = std::make_shared<AppManager::ResourceDownloader>();
}

void ChooserTest::TearDown() {
  while (messages->Close()) dispatcher->RunUntilIdle();
  dispatcher->RunUntilIdle();
  indicator.reset();
  // The override is static state and would carry over into later tests if it were not cleared.
  Platform::Net::NetworkInformation::SetOverride(std::nullopt);
  NetworkTest::TearDown();
}

std::shared_ptr<ViewModels::ImageChooserViewModel> ChooserTest::MakeChooser(std::int32_t min, std::int32_t max,
                                                                           std::optional<std::string> filter) {
  auto chooser = std::make_shared<ViewModels::ImageChooserViewModel>(services, min, max, std::move(filter));
  for (const auto& entry : chooser->MenuCollection()->Items()) entry->Page()->PhotoDownloader(downloader);
  // The upload entry is not part of the menu collection, so the loop above misses it.
  chooser->UploadEntry()->Page()->PhotoDownloader(downloader);
  return chooser;
}

ViewModels::ImageURLViewModel::HeadRequest ChooserTest::LocalAddressCheck() {
  auto client = std::make_shared<Platform::Net::HttpClient>();
  return [this, client](const Platform::Net::Uri& uri, Platform::Threading::CancellationToken token) {
    const std::string text = uri.ToString();
    const auto local = Platform::Net::Uri::TryCreate(server.BaseUrl() + text.substr(text.find('/', 8)));
    return client->HeadAsync(*local, token);
  };
}

void ChooserTest::ServePicture(const std::string& path) {
  const auto& png = EncodedGradient(4, 3, Platform::Imaging::ImageFormat::Png);
  const std::string body(png.begin(), png.end());
  server.Handle("GET", path, [body](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content(body, "image/png");
  });
}

std::vector<std::string> ChooserTest::ChooserActions() const {
  std::vector<std::string> actions;
  for (const auto& [name, parameters] : log->events) {
    if (name != "chooser_action_pc") continue;
    std::string item, album;
    for (const auto& [key, value] : parameters) {
      const auto* text = value.TryGet<std::string>();
      if (key == "item") item = text ? *text : "";
      if (key == "album") album = text ? *text : "";
    }
    actions.push_back(item + "|" + album);
  }
  return actions;
}

std::size_t ChooserTest::Logged() const {
  std::size_t crashes = 0;
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  for (const auto& record : log->records) crashes += record.rfind("crash:", 0) == 0 ? 1 : 0;
  return crashes;
}

}  // namespace Lumiva::Testing
