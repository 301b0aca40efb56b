/*
 * Builds the surroundings that a real sprite kind needs in a test: a window, a launched app model,
 * a log, and downloaders for the shop and shared files. The downloaders read through a disk cache,
 * so a file comes from the test server only if the cache lacks it. SetUp and TearDown mirror each
 * other and pump the dispatcher between steps, because tasks go on there after a call returns.
 * Gates let a test hold back a reply and so choose the order of events.
 */
#include "SpriteKindTest.h"

#include "foundation/io/DiskCache.h"
#include "foundation/io/Node.h"
#include "foundation/net/FileDownloader.h"
#include "platform/net/WebException.h"
#include "platform/runtime/Object.h"
#include "platform/ui/navigation/Frame.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"

namespace LumivaPro::Editor::Testing {

namespace {

class ReadThroughDownloader : public Platform::Runtime::Object, public Network::IGeneralDownloader {
 public:
  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using FileNode = Lumiva::IO::Node<std::string, File>;

  explicit ReadThroughDownloader(const std::string& cacheFolder)
      : disk_(std::make_shared<Lumiva::IO::DiskCache>(cacheFolder)),
        node_(std::make_shared<FileNode>(disk_)) {
    node_->SecondaryReadSource(std::make_shared<Lumiva::Net::FileDownloader>());
    // Starts loading the cache without waiting for it; the member keeps the task for as long as
    // the downloader lives.
    loaded_ = disk_->Init();
  }

  Platform::Threading::Task<File> GetObjectAsync(std::string key, Platform::Threading::CancellationToken token) override {
    // Passes the node as a shared pointer to a static coroutine, which then owns it and doesn't
    // use this object. A download can therefore outlive the downloader.
    return Get(node_, std::move(key), std::move(token));
  }

 private:
  static Platform::Threading::Task<File> Get(std::shared_ptr<FileNode> node, std::string key,
                                             Platform::Threading::CancellationToken token) {
    auto file = co_await node->GetObjectAsync(key, token);
    // The node reports a failed read as null; callers of the downloader get an exception instead
    // and needn't check for null.
    if (!file) throw Platform::Net::WebException("The file could not be downloaded.");
    co_return file;
  }

  std::shared_ptr<Lumiva::IO::DiskCache> disk_;
  std::shared_ptr<FileNode> node_;
  Platform::Threading::Task<void> loaded_;
};

}  // namespace

std::shared_ptr<Network::IGeneralDownloader> NewReadThroughDownloader(const std::string& cacheFolder) {
  return std::make_shared<ReadThroughDownloader>(cacheFolder);
}

void SpriteKindTest::SetUp() {
  SpriteTest::SetUp();
  window = Platform::UI::Window::Create({400, 300});
  ::AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
  ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
  dispatcher->RunUntilIdle();
  indicator.emplace();
  log = Lumiva::Testing::FakeLogService::Install();
  Network::IGeneralDownloader::Shop(NewReadThroughDownloader("ShopCache"));
  Network::IGeneralDownloader::Shared(NewReadThroughDownloader("SharedCache"));
}

void SpriteKindTest::TearDown() {
  // Gates open first: a server handler still waiting at one would never finish, and the tasks
  // behind it couldn't end while the dispatcher runs dry.
  for (const auto& gate : gates) gate->Open();
  dispatcher->RunUntilIdle();
  indicator.reset();
  LumivaPro::ServiceLocator::DisposeCurrent();
  slots.Restore();
  window.reset();
  SpriteTest::TearDown();
}

// Each gate has its own heap object, so the returned reference stays valid when more gates are
// added.
Lumiva::Testing::Gate& SpriteKindTest::NewGate() { return *gates.emplace_back(std::make_unique<Lumiva::Testing::Gate>()); }

void SpriteKindTest::Serve(const std::string& path, std::vector<std::uint8_t> bytes, Lumiva::Testing::Gate* gate) {
  const std::string body(bytes.begin(), bytes.end());
  // The handler owns a copy of the body, but only points to the gate, which must live until the
  // last request is answered.
  server.Handle("GET", path, [body, gate](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
    if (gate) gate->Wait();
    reply.status = 200;
    reply.set_content(body, "application/octet-stream");
  });
}

void SpriteKindTest::ServePng(const std::string& path, const Platform::Imaging::PixelBuffer& picture,
                              Lumiva::Testing::Gate* gate) {
  Serve(path, Lumiva::Testing::Encoded(picture, Platform::Imaging::ImageFormat::Png), gate);
}

std::size_t SpriteKindTest::Logged() {
  // Log entries can come from tasks still queued, so these run before the count is taken.
  dispatcher->RunUntilIdle();
  return log->records.size();
}

std::vector<std::uint8_t> SpriteKindTest::Frame() {
  service->Draw();
  const auto& frame = *panel->FrontBuffer();
  // Copies whole rows, padding included: a stride of 1600 and a height of 300 give 480000 bytes.
  // The product is formed in std::size_t, so it can't overflow 32 bits on the way.
  return {frame.Bits(), frame.Bits() + std::size_t{frame.Stride()} * frame.PixelSize().height};
}

std::shared_ptr<Lumiva::EditorStartedContext::Contexts::ResourceSettings> SpriteKindTest::Bag(
    std::vector<std::pair<std::string, Platform::Runtime::Value>> values) {
  auto bag = std::make_shared<Lumiva::EditorStartedContext::Contexts::ResourceSettings>();
  for (auto& [key, value] : values) bag->Item(key, std::move(value));
  return bag;
}

}  // namespace LumivaPro::Editor::Testing
