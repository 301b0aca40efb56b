/*
 * Exercises the process-wide picture chain end to end: a read asks memory, then disk, then the
 * network, against a local server with gated answers. Request counts show which level answered,
 * since a picture served from memory or disk adds no request. The instance outlives each test, so
 * a test has to use addresses of its own server and can rely only on what it loaded itself.
 */
#include "foundation/imagecache/ImageDownloader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pictures.h"
#include "tests/support/RawHttpServer.h"

using Lumiva::ImageCache::ImageDownloader;
using Lumiva::Testing::Gate;
using Lumiva::Testing::RecordedRequest;
using Platform::Imaging::ImageFormat;
using Platform::Net::Uri;
using Platform::Threading::Task;
using Bitmap = ImageDownloader::Bitmap;
using File = ImageDownloader::File;

namespace {

// The downloader is one per process: every test uses addresses of its own server, so nothing
// that earlier tests left in its tables can answer.
class ImageDownloaderTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void TearDown() override {
    // Handlers may still be blocked when a test ends early, and they must be released before the
    // server is destroyed.
    for (auto& gate : gates) gate.Open();
    DispatcherTest::TearDown();
  }

  std::string At(const std::string& path) const { return server.BaseUrl() + path; }

  void Serve(const std::string& path, const std::vector<std::uint8_t>& bytes, Gate* gate = nullptr) {
    server.Handle("GET", path, [bytes, gate](const RecordedRequest&, httplib::Response& reply) {
      // Without a gate the answer is immediate. With one, not even the headers leave before it
      // opens, so the download keeps its slot.
      if (gate) gate->Wait();
      reply.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
    });
  }

  // Returns the file's raw bytes, so a comparison detects re-encoding that decoded pixels might
  // hide.
  static std::vector<std::uint8_t> Cached(const File& file) { return Lumiva::Testing::ReadBytes(file->FileFullPath()); }

  Lumiva::Testing::AppFolders folders;
  // Declared before the server, and so destroyed after it, because its handlers hold pointers to
  // these gates.
  std::array<Gate, 5> gates;
  Lumiva::Testing::HttpTestServer server;
};

}  // namespace

TEST_F(ImageDownloaderTest, IsOneChainOfMemoryDiskAndDownloader) {
  auto instance = ImageDownloader::Instance();
  EXPECT_EQ(ImageDownloader::Instance(), instance);
  EXPECT_EQ(instance->ReadSource(), ImageDownloader::MemoryCache());
  // With no strong entries, memory does not keep a bitmap alive by itself; it can hand one out
  // only while somebody else still uses it.
  EXPECT_EQ(ImageDownloader::MemoryCache()->MaxStrongObjectsCount(), 0);
  EXPECT_EQ(instance->SecondaryReadSource(), ImageDownloader::DiskFileDownloaderNode());
  EXPECT_EQ(ImageDownloader::DiskFileDownloaderNode()->ReadSource(), ImageDownloader::DiskCache());
  EXPECT_EQ(ImageDownloader::DiskFileDownloaderNode()->SecondaryReadSource(), ImageDownloader::FileDownloader());
  EXPECT_EQ(ImageDownloader::DiskCache()->CacheDirectory(), "Cache\\ImageLM");
  EXPECT_EQ(ImageDownloader::DiskCache()->MaxItemCount(), 300);
  EXPECT_EQ(ImageDownloader::FileDownloader()->ParallelDownloadCount(), 4);
}

TEST_F(ImageDownloaderTest, TheSameAddressIsDownloadedOnceAndServedFromMemoryThenDisk) {
  const auto png = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(40, 30), ImageFormat::Png);
  Serve("/twice.png", png);
  const std::string url = At("/twice.png");

  Bitmap first = Await(ImageDownloader::GetImageAsync(url));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->PixelWidth(), 40u);
  EXPECT_EQ(first->PixelHeight(), 30u);
  // The last pixel of the 40 by 30 picture is compared with an independent decoding of the same
  // PNG, so a cut-off or shifted picture would differ.
  EXPECT_EQ(Lumiva::Testing::PixelAt(first->PixelBuffer(), 39, 29),
            Lumiva::Testing::PixelAt(Lumiva::Testing::Decode(png).Pixels, 39, 29));

  // While the bitmap is in use, memory answers with that very bitmap.
  Bitmap again = Await(ImageDownloader::GetImageAsync(Uri(url)));
  EXPECT_EQ(again, first);

  // Memory lets it go with its last user (the pool thread that decoded it may hold it a moment
  // longer); the disk cache then answers.
  first.reset();
  // Both references must go, since either one would keep the bitmap in memory and the next read
  // would not reach the disk.
  again.reset();
  dispatcher->RunUntil([&] { return ImageDownloader::MemoryCache()->GetObject(url) == nullptr; });
  Bitmap fromDisk = Await(ImageDownloader::GetImageAsync(url));
  ASSERT_NE(fromDisk, nullptr);
  EXPECT_EQ(fromDisk->PixelWidth(), 40u);
  // Three reads and one request: the second was answered by memory and the third by disk.
  EXPECT_EQ(server.CountRequests("/twice.png"), 1u);
}

TEST_F(ImageDownloaderTest, ALocalReadNeverDownloads) {
  Serve("/local.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(8, 8), ImageFormat::Png));
  const std::string url = At("/local.png");
  EXPECT_EQ(Await(ImageDownloader::GetLocalImageAsync(url, {})), nullptr);
  EXPECT_EQ(server.CountRequests("/local.png"), 0u);

  // Prefetching returns the cached file and not a bitmap, and it puts on disk what the local read
  // then finds.
  ASSERT_NE(Await(ImageDownloader::PrefetchImageAsync(url)), nullptr);
  EXPECT_NE(Await(ImageDownloader::GetLocalImageAsync(url, {})), nullptr) << "now on disk";
  EXPECT_EQ(server.CountRequests("/local.png"), 1u);
}

TEST_F(ImageDownloaderTest, WhatCannotBeFetchedOrDecodedGivesNothing) {
  server.Handle("GET", "/flaky.png", [](const RecordedRequest&, httplib::Response& reply) { reply.status = 503; });
  // This download succeeds and fails only at decoding, unlike the 503 before it, where no picture
  // data arrives at all.
  Serve("/text.png", std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  EXPECT_EQ(Await(ImageDownloader::GetImageAsync(At("/flaky.png"))), nullptr);
  EXPECT_EQ(Await(ImageDownloader::GetImageAsync(At("/text.png"))), nullptr);
  EXPECT_EQ(Await(ImageDownloader::GetImageAsync("file:///etc/hostname")), nullptr);

  // A failed download left nothing behind: the next request downloads again.
  Serve("/flaky.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(8, 8), ImageFormat::Png));
  EXPECT_NE(Await(ImageDownloader::GetImageAsync(At("/flaky.png"))), nullptr);
  EXPECT_EQ(server.CountRequests("/flaky.png"), 2u);
}

TEST_F(ImageDownloaderTest, PrefetchShrinksLargePicturesInTheCacheExceptVectorOnes) {
  // Every path serves these same JPEG bytes, even the ones named as vector pictures, so the
  // differences below come from the address and the overload alone.
  const auto& large = Lumiva::Testing::EncodedGradient(2100, 2000, ImageFormat::Jpeg);
  struct Case {
    const char* path;
    bool withSizeRule;
    bool shrunk;
  };
  const Case cases[] = {
      {"/large.jpg", true, true},
      {"/large.svg", true, false},
      {"/large.SVG", true, true},  // the exemption is case-sensitive
      {"/plain.jpg", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Serve(c.path, large);
    const std::string url = At(c.path);
    // The Uri overload applies the size rule and the string overload stores the picture as it
    // came.
    File file = Await(c.withSizeRule ? ImageDownloader::PrefetchImageAsync(Uri(url), {})
                                     : ImageDownloader::PrefetchImageAsync(url, {}));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FilePath().rfind("Cache\\ImageLM\\", 0), 0u) << file->FilePath();
    if (c.shrunk) {
      auto picture = Lumiva::Testing::DecodeFile(file->FileFullPath());
      // Both sides end up two pixels shorter than the 2100 by 2000 original.
      EXPECT_EQ(picture.Width, 2098u);
      EXPECT_EQ(picture.Height, 1998u);
    } else {
      // Byte equality shows that the file was not even re-encoded at its old size.
      EXPECT_EQ(Cached(file), large);
    }
  }

  // A prefetched picture is what later reads get, without another download.
  Bitmap bitmap = Await(ImageDownloader::GetImageAsync(At("/large.jpg")));
  ASSERT_NE(bitmap, nullptr);
  // The shrunken width proves that the read used the prefetched file, as a new download would give
  // 2100.
  EXPECT_EQ(bitmap->PixelWidth(), 2098u);
  EXPECT_EQ(server.CountRequests("/large.jpg"), 1u);
}

TEST_F(ImageDownloaderTest, FourDownloadsRunAtOnce) {
  const auto png = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(4, 4), ImageFormat::Png);
  std::vector<Task<Bitmap>> reads;
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string path = "/four/" + std::to_string(i) + ".png";
    Serve(path, png, &gates[i]);
    reads.push_back(ImageDownloader::GetImageAsync(At(path)));
  }
  dispatcher->RunUntil([&] { return server.Requests().size() == 4; });
  // Lets any further queued work run, so a fifth download that was let through would be seen.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(server.CountRequests("/four/4.png"), 0u);
  EXPECT_EQ(ImageDownloader::FileDownloader()->GetOperationInfo(At("/four/4.png")), nullptr);

  // A running read can be followed down the chain to its download's progress.
  auto read = ImageDownloader::Instance()->GetOperationInfo(At("/four/0.png"));
  ASSERT_NE(read, nullptr);
  auto diskOrDownload = std::dynamic_pointer_cast<Lumiva::IO::NodeOperationInfo>(read->InnerInfo());
  ASSERT_NE(diskOrDownload, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Lumiva::Net::FileDownloaderStatus>(diskOrDownload->InnerInfo()), nullptr);

  // Finishing any one download frees a slot, and the fifth request then reaches the server.
  gates[1].Open();
  EXPECT_NE(Await(reads[1]), nullptr);
  dispatcher->RunUntil([&] { return server.CountRequests("/four/4.png") == 1; });
  for (auto& gate : gates) gate.Open();
  for (auto& read : reads) EXPECT_NE(Await(read), nullptr);
}

TEST_F(ImageDownloaderTest, APictureAnnouncedBeyondThePictureLimitIsNotDownloaded) {
  EXPECT_EQ(ImageDownloader::FileDownloader()->MaxFileSize(), ImageDownloader::MaxPictureBytes);
  // Claims one byte more than a picture may have and sends a few; the claim alone refuses it.
  Lumiva::Testing::RawHttpServer claiming([](const Lumiva::Testing::RawExchange&) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(ImageDownloader::MaxPictureBytes + 1) +
           "\r\n\r\n\x89PNG";
  });
  const std::string url = claiming.BaseUrl() + "/huge.png";
  EXPECT_EQ(Await(ImageDownloader::PrefetchImageAsync(url, {})), nullptr);
  EXPECT_EQ(claiming.Requests().size(), 1u);
  // The local read cannot go to the network, so null here means that neither memory nor disk kept
  // anything.
  EXPECT_EQ(Await(ImageDownloader::GetLocalImageAsync(url, {})), nullptr) << "nothing was cached";
}
