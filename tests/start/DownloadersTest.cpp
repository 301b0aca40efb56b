/*
 * Checks that the resource downloader turns an address into a cached file, using a local HTTP
 * server and fresh application folders. The server's request counts show whether a result came
 * from the network or from the cache, while the file text shows that the right bytes arrived. The
 * fixture serves one picture from the start; tests add further paths when they need them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/WebException.h"
#include "start/ResourceDownloader.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/HttpTestServer.h"

using Lumiva::AppManager::ResourceDownloader;
using Lumiva::Testing::RecordedRequest;
using LumivaPro::Network::IGeneralDownloader;

namespace {

class DownloadersTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    Serve("/sticker.png", 200, "PNG bytes");
  }

  void Serve(const std::string& path, int status, std::string body) {
    // Status and body are captured by value because the handler runs after Serve has returned.
    server.Handle("GET", path, [status, body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/octet-stream");
    });
  }

  std::string Text(const std::shared_ptr<Lumiva::IO::VFile>& file) {
    return Lumiva::Testing::ReadText(file->FileFullPath());
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
};

}  // namespace

TEST_F(DownloadersTest, AnAddressIsDownloadedOnceAndThenServedFromTheCache) {
  auto downloader = std::make_shared<ResourceDownloader>();
  EXPECT_EQ(downloader->Disk()->MaxItemCount(), 50);
  const std::string address = server.BaseUrl() + "/sticker.png";

  auto first = Await(downloader->GetObjectAsync(address, {}));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Text(first), "PNG bytes");
  auto second = Await(downloader->GetObjectAsync(address, {}));
  EXPECT_EQ(Text(second), "PNG bytes");
  EXPECT_EQ(first->FileFullPath(), second->FileFullPath());
  EXPECT_EQ(server.CountRequests("/sticker.png"), 1u);
  // The cache lives in the local folder.
  auto cached = std::filesystem::path(second->FileFullPath());
  EXPECT_EQ(cached.parent_path().filename(), "ResourceDownloaderLM");
  EXPECT_EQ(cached.parent_path().parent_path(), folders.Local());

  // Requests that meet share the download.
  const std::string other = server.BaseUrl() + "/other.png";
  Serve("/other.png", 200, "other");
  // Both calls are made before either is awaited, so the second meets a download still under way.
  // Awaiting the first in between would test the cache instead.
  auto a = downloader->GetObjectAsync(other, {});
  auto b = downloader->GetObjectAsync(other, {});
  EXPECT_EQ(Text(Await(a)), "other");
  EXPECT_EQ(Text(Await(b)), "other");
  EXPECT_EQ(server.CountRequests("/other.png"), 1u);
}

TEST_F(DownloadersTest, AFailedDownloadRaisesAndLeavesNothingCached) {
  auto downloader = std::make_shared<ResourceDownloader>();
  const std::string address = server.BaseUrl() + "/late.png";
  // Three kinds of failure must surface as the same exception: a path the server has no handler
  // for, a port where no answer is expected, and text that is not an address.
  for (const std::string& bad : {address, std::string("http://127.0.0.1:1/none.png"), std::string("not an address")}) {
    EXPECT_THROW(Await(downloader->GetObjectAsync(bad, {})), Platform::Net::WebException) << bad;
  }
  EXPECT_TRUE(Await(downloader->Disk()->AllKeysAsync()).empty());
  // The next request tries again.
  Serve("/late.png", 200, "now");
  EXPECT_EQ(Text(Await(downloader->GetObjectAsync(address, {}))), "now");
  // One request comes from the failed attempt and one from the retry, so the failure itself was
  // not remembered.
  EXPECT_EQ(server.CountRequests("/late.png"), 2u);
}

TEST_F(DownloadersTest, FilesOfAnEarlierRunAreServedAgain) {
  const std::string address = server.BaseUrl() + "/sticker.png";
  {
    // The inner scope drops this downloader before the next one is made, leaving the files on disk
    // as the link between them.
    auto earlier = std::make_shared<ResourceDownloader>();
    Await(earlier->GetObjectAsync(address, {}));
  }
  auto downloader = std::make_shared<ResourceDownloader>();
  EXPECT_EQ(Text(Await(downloader->GetObjectAsync(address, {}))), "PNG bytes");
  EXPECT_EQ(server.CountRequests("/sticker.png"), 1u);
}

TEST_F(DownloadersTest, TheSharedDownloaderIsRegisteredForTheRequestLayer) {
  auto instance = ResourceDownloader::Instance();
  EXPECT_EQ(instance, ResourceDownloader::Instance());
  EXPECT_EQ(IGeneralDownloader::Shared(), instance);
}
