#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../shell/FakeLogService.h"
#include "SpriteTestKind.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/window/Window.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LoadingIndicatorReader.h"

namespace LumivaPro::Editor::Testing {

// The shared downloader as the application has it: a disk cache read through, a download on a
// miss, each address fetched once.
std::shared_ptr<Network::IGeneralDownloader> NewReadThroughDownloader(const std::string& cacheFolder);

// A sprite test in a launched shell (for the loading indicator), with the log kept, and a server
// on 127.0.0.1 behind real read-through downloaders in the shop slot and the shared slot.
class SpriteKindTest : public SpriteTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A gate that the fixture opens before the server stops, if the test did not.
  Lumiva::Testing::Gate& NewGate();
  // Serves `bytes` at `path`; with a gate (one of NewGate's), the reply waits for it.
  void Serve(const std::string& path, std::vector<std::uint8_t> bytes, Lumiva::Testing::Gate* gate = nullptr);
  void ServePng(const std::string& path, const Platform::Imaging::PixelBuffer& picture,
                Lumiva::Testing::Gate* gate = nullptr);
  std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
  // Errors logged since the test began.
  std::size_t Logged();
  // Draws and copies the presented frame's bytes.
  std::vector<std::uint8_t> Frame();
  // Puts the resource's settings in a new bag.
  static std::shared_ptr<Lumiva::EditorStartedContext::Contexts::ResourceSettings> Bag(
      std::vector<std::pair<std::string, Platform::Runtime::Value>> values);

  Platform::Runtime::GlobalSlots::Saved slots = Platform::Runtime::GlobalSlots::SaveAll();
  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
  std::optional<Lumiva::Testing::LoadingIndicatorReader> indicator;
  Lumiva::Testing::HttpTestServer server;
  std::vector<std::unique_ptr<Lumiva::Testing::Gate>> gates;
};

}  // namespace LumivaPro::Editor::Testing
