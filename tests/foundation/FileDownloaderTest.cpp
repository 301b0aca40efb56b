/*
 * Runs real downloads against a local HTTP server whose answers are held back by gates, while
 * timeouts are driven by advancing the dispatcher's time. A test usually registers a handler,
 * starts a download, waits until the request or a known number of bytes has arrived, then opens a
 * gate, cancels or moves time. Results are judged by the returned file, the published status, the
 * server's request count and what remains in the temporary folder. Failure shows up as a null
 * file, whereas a token cancelled beforehand cancels the task itself.
 */
#include "foundation/net/FileDownloader.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/io/DiskCache.h"
#include "foundation/io/Node.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"

using Lumiva::IO::DiskCache;
using Lumiva::IO::VFile;
using Lumiva::Net::FileDownloader;
using Lumiva::Testing::Gate;
using Lumiva::Testing::HttpTestServer;
using Lumiva::Testing::ReadText;
using Lumiva::Testing::RecordedRequest;
using Platform::Threading::CancellationToken;
using Platform::Threading::CancellationTokenSource;
using Platform::Threading::Task;
using File = std::shared_ptr<VFile>;
namespace fs = std::filesystem;

namespace {

// Steps of 7 modulo 26 visit all the letters before repeating (a, h, o, v, c, ...), so lost,
// repeated or swapped blocks change the text unless they shift it by a multiple of 26.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7) % 26);
  return bytes;
}

class FileDownloaderTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // Gates open before the base class tears down, because a test that ended early may leave
  // handlers blocked on them, and the server cannot finish while its handlers wait.
  void TearDown() override {
    for (auto& gate : gates) gate.Open();
    DispatcherTest::TearDown();
  }

  std::string At(const std::string& path) const { return server.BaseUrl() + path; }

  Task<File> Download(const std::string& url, CancellationToken token = {}) {
    return downloader->GetObjectAsync(url, token);
  }

  // Sends `first`, waits for `gate`, then sends `rest`; with a length announced or chunked.
  void HandleInTwoParts(const std::string& path, std::string first, Gate& gate, std::string rest, bool announce) {
    // The texts are captured by value since the provider runs after this handler has returned. The
    // gate is captured by reference and has to outlive the server's work.
    server.Handle("GET", path, [first, rest, &gate, announce](const RecordedRequest&, httplib::Response& reply) {
      auto provide = [first, rest, &gate](std::size_t offset, httplib::DataSink& sink) {
        // The offset is the number of body bytes already sent, so 0 marks the first call. An empty
        // `first` would leave it at 0 and `rest` would never go out.
        if (offset == 0) return sink.write(first.data(), first.size());
        gate.Wait();
        sink.write(rest.data(), rest.size());
        return true;
      };
      if (announce) {
        // With an announced length the server ends the body by itself once that many bytes are
        // written.
        reply.set_content_provider(first.size() + rest.size(), "application/octet-stream",
                                   [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     return provide(offset, sink);
                                   });
      } else {
        reply.set_chunked_content_provider("application/octet-stream", [provide](std::size_t offset, httplib::DataSink& sink) {
          bool ok = provide(offset, sink);
          // A chunked body has no length to end it, so the second call has to say that it is
          // complete.
          if (offset > 0) sink.done();
          return ok;
        });
      }
    });
  }

  // Answers after `gate` opens.
  void HandleHeld(const std::string& path, Gate& gate, std::string body = "held") {
    server.Handle("GET", path, [&gate, body](const RecordedRequest&, httplib::Response& reply) {
      // Waiting inside the handler holds back the headers as well, unlike HandleInTwoParts, where
      // the headers and the first part are already on their way.
      gate.Wait();
      reply.set_content(body, "application/octet-stream");
    });
  }

  void WaitForDownloaded(const std::string& url, std::int32_t size) {
    // The status is null until the download gets its turn, hence the check. The size must match
    // exactly, so use this where the server is held at that count; a body that keeps flowing could
    // jump past it.
    dispatcher->RunUntil([&] {
      auto status = downloader->GetOperationInfo(url);
      return status && status->DownloadedSize() == size;
    });
  }

  std::vector<fs::path> TemporaryFiles() const {
    std::vector<fs::path> files;
    // The folder may not exist before the first download, and iterating over a nonexistent
    // directory would throw.
    if (fs::exists(folders.Temporary() / "Temp"))
      for (const auto& entry : fs::directory_iterator(folders.Temporary() / "Temp")) files.push_back(entry.path());
    return files;
  }

  Lumiva::Testing::AppFolders folders;
  // Declared before the server: its handlers wait on them until TearDown opens them all.
  std::array<Gate, 5> gates;
  HttpTestServer server;
  std::shared_ptr<FileDownloader> downloader = std::make_shared<FileDownloader>();
};

}  // namespace

TEST_F(FileDownloaderTest, FetchesTheAddressAsItIsIntoANewTemporaryFile) {
  const std::string body = Pattern(250000);  // more than two copy buffers
  server.Handle("GET", "/pictures/cat.png", [&](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content(body, "image/png");
  });
  // The escaped slash in the query reveals any decoding or re-encoding on the way: it has to reach
  // the server as %2F.
  const std::string url = At("/pictures/cat.png?w=1&name=a%2Fb");

  File first = Await(Download(url));
  ASSERT_NE(first, nullptr);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(first->FilePath().rfind("Temp\\tmp", 0), 0u) << first->FilePath();
  EXPECT_EQ(ReadText(first->FileFullPath()), body);
  EXPECT_EQ(downloader->GetOperationInfo(url), nullptr) << "the status lives only while the download runs";

  auto request = server.Requests().at(0);
  EXPECT_EQ(request.Method, "GET");
  EXPECT_EQ(request.RawQuery, "w=1&name=a%2Fb");
  EXPECT_TRUE(request.Body.empty());
  // The request must not carry headers that the caller did not ask for.
  for (const char* header : {"Accept", "User-Agent", "Authorization", "Cookie"})
    EXPECT_FALSE(request.Header(header)) << header;

  // The same address again is downloaded again, into a file of its own.
  File second = Await(Download(url));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->FilePath(), first->FilePath());
  EXPECT_EQ(ReadText(second->FileFullPath()), body);
  EXPECT_EQ(server.CountRequests("/pictures/cat.png"), 2u);
}

TEST_F(FileDownloaderTest, FailuresGiveNothingCacheNothingAndLeaveNoFile) {
  // The node asks the cache first and the downloader second, so a failure stored by mistake would
  // show up as a cache key or as a wrong answer on a later read.
  auto cache = std::make_shared<DiskCache>("Cache\\Downloads", 50);
  auto node = std::make_shared<Lumiva::IO::Node<std::string, File>>(cache);
  node->SecondaryReadSource(downloader);

  server.Handle("GET", "/broken", [](const RecordedRequest&, httplib::Response& reply) {
    reply.status = 500;
    // The error carries a body so that saving it as if it were the file would be noticed.
    reply.set_content("error page", "text/html");
  });
  server.Handle("GET", "/short", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content_provider(1000, "application/octet-stream", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;  // hang up after 999 of the 1000 bytes
      std::string bytes(999, 'x');
      return sink.write(bytes.data(), bytes.size());
    });
  });
  server.Handle("GET", "/to-file", [](const RecordedRequest&, httplib::Response& reply) {
    // The address itself is plain HTTP; what has to be refused is the scheme of the redirect
    // target.
    reply.set_redirect("file:///etc/passwd");
  });
  const fs::path secret = folders.Local() / "secret.txt";
  // The file really exists, so a null result for its address means that local files are refused,
  // not that there was nothing to read.
  Lumiva::Testing::WriteText(secret, "not for the network");
  const std::string port = std::to_string(server.Port());

  const std::vector<std::string> urls = {
      At("/missing"),  // the server's 404
      At("/broken"),
      At("/short"),
      At("/to-file"),
      "file://" + secret.string(),
      "ftp://127.0.0.1:" + port + "/x",
      "data:text/plain,hello",
      "/relative/path",
      "not an address",
      "http://127.0.0.1:1/closed",
  };
  for (const auto& url : urls) {
    EXPECT_EQ(Await(node->GetObjectAsync(url, {})), nullptr) << url;
    EXPECT_EQ(downloader->GetOperationInfo(url), nullptr) << url;
  }
  // Checked after all the failures together, so one leftover from any of the addresses is enough
  // to fail here.
  EXPECT_TRUE(Await(cache->AllKeysAsync()).empty());
  EXPECT_TRUE(TemporaryFiles().empty()) << "a partial download is not left behind";

  // Nothing was kept of the failure: once the address answers, it is fetched and then served.
  server.Handle("GET", "/missing", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content("found now", "text/plain");
  });
  for (int read = 0; read < 2; ++read) {
    File file = Await(node->GetObjectAsync(At("/missing"), {}));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadText(file->FileFullPath()), "found now");
  }
  // One request is the 404 from the list above and one is the first read of this loop; the second
  // read comes from the cache.
  EXPECT_EQ(server.CountRequests("/missing"), 2u);
}

TEST_F(FileDownloaderTest, PublishesProgressWhileTheBodyArrives) {
  struct Case {
    const char* path;
    bool announce;
    std::int32_t fileSize;
  };
  // A chunked answer announces no length, which the status reports as -1 instead of a size.
  const Case cases[] = {{"/announced", true, 1000}, {"/chunked", false, -1}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.path);
    // Each case has its own gate because an opened gate stays open and would no longer hold the
    // body at 400 bytes.
    HandleInTwoParts(c.path, Pattern(400), gates[i], Pattern(600), c.announce);
    const std::string url = At(c.path);
    auto download = Download(url);
    WaitForDownloaded(url, 400);
    // The body is held at 400 bytes here, so the status is sure to exist and can be read without a
    // null check.
    EXPECT_EQ(downloader->GetOperationInfo(url)->FileSize(), c.fileSize);
    EXPECT_EQ(downloader->GetOperationInfo(At("/elsewhere")), nullptr);

    gates[i].Open();
    File file = Await(download);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadText(file->FileFullPath()), Pattern(400) + Pattern(600));
  }
}

TEST_F(FileDownloaderTest, OnlyTheWaitForTheHeadersIsLimitedToThirtySeconds) {
  // Headers just inside the limit.
  HandleHeld("/late", gates[0], "late");
  auto late = Download(At("/late"));
  // Time moves only after the request has reached the server, so the advance falls into the wait
  // for headers and not into the time before it.
  dispatcher->RunUntil([&] { return server.CountRequests("/late") == 1; });
  dispatcher->AdvanceTime(std::chrono::milliseconds(29999));
  gates[0].Open();
  File lateFile = Await(late);
  ASSERT_NE(lateFile, nullptr);
  EXPECT_EQ(ReadText(lateFile->FileFullPath()), "late");

  // Headers that never come.
  HandleHeld("/silent", gates[1]);
  auto silent = Download(At("/silent"));
  dispatcher->RunUntil([&] { return server.CountRequests("/silent") == 1; });
  // One millisecond more than the download above survived, which pins the limit to exactly 30
  // seconds.
  dispatcher->AdvanceTime(std::chrono::milliseconds(30000));
  EXPECT_EQ(Await(silent), nullptr);

  // A body that takes far longer than the limit is spared while it keeps moving.
  server.Handle("GET", "/trickle", [this](const RecordedRequest&, httplib::Response& reply) {
    reply.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
      // Byte 1 goes out at once, byte 2 waits for gates[2] and byte 3 for gates[3]; gates 0 and 1
      // belong to the two downloads above.
      if (offset > 0) gates[static_cast<std::size_t>(offset) + 1].Wait();
      sink.write("x", 1);
      if (offset == 2) sink.done();
      return true;
    });
  });
  auto trickle = Download(At("/trickle"));
  for (std::int32_t received = 1; received <= 2; ++received) {
    WaitForDownloaded(At("/trickle"), received);
    // Two pauses of 50 seconds add up to 100, far beyond the header limit, yet each single pause
    // stays within the idle limit for bodies.
    dispatcher->AdvanceTime(std::chrono::milliseconds(50000));
    gates[static_cast<std::size_t>(received) + 1].Open();
  }
  File trickled = Await(trickle);
  ASSERT_NE(trickled, nullptr);
  EXPECT_EQ(ReadText(trickled->FileFullPath()), "xxx");
}

TEST_F(FileDownloaderTest, ABodyThatFallsSilentIsDropped) {
  HandleInTwoParts("/stalled", "head", gates[0], "tail", true);
  auto stalled = Download(At("/stalled"));
  WaitForDownloaded(At("/stalled"), 4);
  // The four bytes of "head" have arrived and the gate is shut, so the whole idle period passes
  // without data.
  dispatcher->AdvanceTime(std::chrono::milliseconds(FileDownloader::BodyIdleTimeOut));
  EXPECT_EQ(Await(stalled), nullptr);
  // The next request of the address is admitted only once the dropped one has cleaned up.
  gates[0].Open();
  File next = Await(Download(At("/stalled")));
  ASSERT_NE(next, nullptr);
  // Exactly one file remains, the new one, which shows that the partial file holding "head" was
  // deleted.
  EXPECT_EQ(TemporaryFiles(), std::vector<fs::path>{next->FileFullPath()});
}

TEST_F(FileDownloaderTest, ACancelledTokenQueuesNothingAndACancelledDownloadGivesNothing) {
  CancellationTokenSource already;
  already.Cancel();
  auto refused = Download(At("/never"), already.Token());
  dispatcher->RunUntilIdle();
  // A token cancelled before the call yields a cancelled task, while cancelling later yields a
  // task that completes with null.
  EXPECT_TRUE(refused.IsCanceled());

  // Cancelled while it waits for a slot: it keeps its place, and when its turn comes it gives
  // nothing without reaching the server.
  downloader->ParallelDownloadCount(1);
  HandleInTwoParts("/running", "some", gates[0], "more", false);
  CancellationTokenSource running;
  auto started = Download(At("/running"), running.Token());
  WaitForDownloaded(At("/running"), 4);
  CancellationTokenSource waiting;
  auto queued = Download(At("/never"), waiting.Token());
  waiting.Cancel();
  dispatcher->RunUntilIdle();
  // Cancelling does not take the waiting request out of the queue: its task stays open until the
  // slot is free.
  EXPECT_FALSE(queued.IsCompleted());

  // Cancelled while its body arrives: nothing, and its file goes.
  running.Cancel();
  // The gate is still shut, so the download ends through the cancellation and not because the
  // server finished.
  EXPECT_EQ(Await(started), nullptr);
  // The slot given back by the first download is what lets this one take its turn and end.
  EXPECT_EQ(Await(queued), nullptr);
  gates[0].Open();
  File next = Await(Download(At("/running")));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(ReadText(next->FileFullPath()), "somemore");
  EXPECT_EQ(TemporaryFiles(), std::vector<fs::path>{next->FileFullPath()});
  EXPECT_EQ(server.CountRequests("/never"), 0u);
}

TEST_F(FileDownloaderTest, AtMostParallelDownloadCountDownloadsRunAtOnce) {
  EXPECT_EQ(downloader->ParallelDownloadCount(), 3);
  downloader->ParallelDownloadCount(4);
  std::vector<std::string> urls;
  std::vector<Task<File>> downloads;
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string path = "/parallel/" + std::to_string(i);
    // Each body is its own path, so files delivered to the wrong caller would be caught.
    HandleHeld(path, gates[i], path);
    urls.push_back(At(path));
    downloads.push_back(Download(urls.back()));
  }
  dispatcher->RunUntil([&] { return server.Requests().size() == 4; });
  // Draining the dispatcher gives a wrongly admitted fifth download the chance to show itself
  // before the checks.
  dispatcher->RunUntilIdle();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(downloader->GetOperationInfo(urls[i]), nullptr) << i;
  EXPECT_EQ(downloader->GetOperationInfo(urls[4]), nullptr) << "the fifth waits for a slot";
  EXPECT_EQ(server.CountRequests("/parallel/4"), 0u);

  // The third download is released rather than the first, so the freed slot does not depend on
  // finishing in starting order.
  gates[2].Open();
  EXPECT_NE(Await(downloads[2]), nullptr);
  dispatcher->RunUntil([&] { return server.CountRequests("/parallel/4") == 1; });
  for (auto& gate : gates) gate.Open();
  for (std::size_t i = 0; i < 5; ++i) {
    File file = Await(downloads[i]);
    ASSERT_NE(file, nullptr) << i;
    EXPECT_EQ(ReadText(file->FileFullPath()), "/parallel/" + std::to_string(i));
  }
}

TEST_F(FileDownloaderTest, OneDownloadPerAddressAtATime) {
  HandleHeld("/same", gates[0], "same");
  server.Handle("GET", "/other", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content("other", "text/plain");
  });
  // The default of three slots leaves room for all the downloads here, so the second one can be
  // waiting only because its address is busy.
  auto first = Download(At("/same"));
  auto second = Download(At("/same"));
  dispatcher->RunUntil([&] { return server.CountRequests("/same") == 1; });

  // Another address is not held up meanwhile.
  EXPECT_NE(Await(Download(At("/other"))), nullptr);
  EXPECT_EQ(server.CountRequests("/same"), 1u) << "the second request waits for the first";
  EXPECT_FALSE(second.IsCompleted());

  gates[0].Open();
  File firstFile = Await(first);
  File secondFile = Await(second);
  ASSERT_NE(firstFile, nullptr);
  ASSERT_NE(secondFile, nullptr);
  EXPECT_NE(firstFile->FilePath(), secondFile->FilePath()) << "requests are not merged";
  // The second request fetches the body itself after the first has finished, so the server sees
  // two.
  EXPECT_EQ(server.CountRequests("/same"), 2u);
}

TEST_F(FileDownloaderTest, ASizeCapRefusesWhatIsAnnouncedOrSentBeyondItAndLeavesNoFile) {
  // Each body is held behind a gate after its first 600 bytes: a claim beyond the cap is refused
  // while the rest is still held back.
  struct Case {
    const char* path;
    bool announce;
    std::size_t size;
    // An empty value means the call passes no cap of its own and the downloader's setting applies;
    // a given value replaces that setting, even with a larger one.
    std::optional<std::int64_t> perDownload;
    std::optional<std::int64_t> downloaderCap;
    bool fits;
  };
  // The limit is inclusive: with a cap of 1000, a body of 1000 bytes passes and one of 1001 is
  // refused.
  const std::vector<Case> cases = {
      {"/announced-over", true, 1001, 1000, std::nullopt, false},
      {"/chunked-over", false, 1001, 1000, std::nullopt, false},
      {"/announced-exact", true, 1000, 1000, std::nullopt, true},
      {"/chunked-exact", false, 1000, 1000, std::nullopt, true},
      {"/downloader-cap", false, 1001, std::nullopt, 1000, false},
      {"/per-download-wins", true, 1001, 2000, 1000, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    // Six cases share five gates, so the last case reuses one that is already open. That is fine
    // for a body that fits, but a case refused on its announced length needs a closed gate and
    // must stay among the first five.
    Gate& gate = gates[std::min(i, gates.size() - 1)];
    const std::string body = Pattern(c.size);
    HandleInTwoParts(c.path, body.substr(0, 600), gate, body.substr(600), c.announce);
    // Set for every case, including to empty, so that no cap carries over from the case before.
    downloader->MaxFileSize(c.downloaderCap);
    auto download = c.perDownload ? downloader->GetObjectAsync(At(c.path), {}, c.perDownload)
                                  : downloader->GetObjectAsync(At(c.path), {});
    if (c.announce && !c.fits) {
      // Completing while the gate is shut proves that the announced length alone decided; waiting
      // for the rest would hang here.
      EXPECT_EQ(Await(download), nullptr) << c.path << ": refused on the claim, before the rest is sent";
      gate.Open();
    } else {
      gate.Open();
      File file = Await(download);
      EXPECT_EQ(file != nullptr, c.fits) << c.path;
      if (file) {
        EXPECT_EQ(ReadText(file->FileFullPath()), body) << c.path;
        // An accepted file is deleted so that the check for an empty folder holds for successful
        // cases too.
        Await(file->DeleteFileAsync());
      }
    }
    EXPECT_TRUE(TemporaryFiles().empty()) << c.path;
  }
}
