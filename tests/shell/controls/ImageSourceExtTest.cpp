/*
 * Loads pictures from a local test server into Image elements and checks what the element shows,
 * when the returned task completes and how often the server was asked. Each served picture has a
 * width of its own, by which a test tells which one arrived. A gate can hold back a reply, so that
 * a test can look at a load that is still under way. Await and the dispatcher move the loads
 * forward, and the fade runs on time that the test advances itself.
 */
#include "shell/ImageSourceExt.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/media/WriteableBitmapSource.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pictures.h"

namespace {

using Lumiva::ImageSourceExt;
using Lumiva::Testing::Gate;
using Lumiva::Testing::RecordedRequest;
using Platform::Imaging::ImageFormat;
using Platform::UI::Image;
using Platform::UI::WriteableBitmapSource;

// The image loader is one per process: every test uses addresses of its own server.
class ImageSourceExtTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void TearDown() override {
    // Opened before the base fixture is torn down, so that a handler still waiting can end even
    // when a test stopped before it opened its gate.
    for (auto& gate : gates) gate.Open();
    DispatcherTest::TearDown();
  }

  // Registers a PNG of the given width and a height of 10 and returns its address. The handler
  // holds its own copy of the bytes but just a pointer to the gate, so the gate must outlive the
  // server; without a gate the reply goes out at once.
  std::string Serve(const std::string& path, std::uint32_t width, Gate* gate = nullptr) {
    auto bytes = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(width, 10), ImageFormat::Png);
    server.Handle("GET", path, [bytes, gate](const RecordedRequest&, httplib::Response& reply) {
      if (gate) gate->Wait();
      reply.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
    });
    return server.BaseUrl() + path;
  }

  // The width of the picture the element shows; 0 for none.
  static std::uint32_t ShownWidth(const Image& image) {
    // A source of another type, or one without a bitmap such as the tests' placeholders, counts as
    // no picture too.
    auto source = std::dynamic_pointer_cast<WriteableBitmapSource>(image.Source());
    return source && source->Bitmap() ? source->Bitmap()->PixelWidth() : 0;
  }

  Lumiva::Testing::AppFolders folders;
  // Declared before the server and so destroyed after it, as the handlers keep pointers to these
  // gates.
  std::array<Gate, 3> gates;
  Lumiva::Testing::HttpTestServer server;
};

TEST_F(ImageSourceExtTest, ASecondLoadOfAnElementCancelsTheFirstAndShowsItsPicture) {
  const auto slow = Serve("/slow.png", 11, &gates[0]);
  const auto fast = Serve("/fast.png", 12);
  auto image = std::make_shared<Image>();
  auto placeholder = std::make_shared<WriteableBitmapSource>();
  auto first = ImageSourceExt::SetSourceAsync(image, slow, placeholder, false);
  // The placeholder is in place when the call returns, before the dispatcher has run.
  EXPECT_EQ(image->Source(), placeholder);
  auto second = ImageSourceExt::SetSourceAsync(image, fast, nullptr, false);
  // The second call has no placeholder, so it takes the first one's away at once.
  EXPECT_EQ(image->Source(), nullptr);
  Await(second);
  // The first reply is still held by its gate here, so cancelling does not wait for the server.
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(first.IsCanceled());
  EXPECT_EQ(ShownWidth(*image), 12u);
  gates[0].Open();
}

TEST_F(ImageSourceExtTest, LoadsOfTwoElementsRunIndependently) {
  const auto slow = Serve("/a.png", 21, &gates[0]);
  const auto fast = Serve("/b.png", 22);
  auto a = std::make_shared<Image>();
  auto b = std::make_shared<Image>();
  auto first = ImageSourceExt::SetSourceAsync(a, slow, nullptr, false);
  // Completes while the reply for the first element is held back, so neither load waits for the
  // other.
  Await(ImageSourceExt::SetSourceAsync(b, fast, nullptr, false));
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_EQ(ShownWidth(*b), 22u);
  gates[0].Open();
  Await(first);
  EXPECT_EQ(ShownWidth(*a), 21u);
}

TEST_F(ImageSourceExtTest, OnlyADownloadedPictureFadesInOverThreeHundredMilliseconds) {
  const auto url = Serve("/fade.png", 31);
  auto downloaded = std::make_shared<Image>();
  auto load = ImageSourceExt::SetSourceAsync(downloaded, url, nullptr, true);
  // The picture is set before the load completes, since the fade is part of the load.
  dispatcher->RunUntil([&] { return downloaded->Source() != nullptr; });
  EXPECT_FALSE(load.IsCompleted());
  // Half of the 300 milliseconds: the opacity must lie strictly between 0 and 1. The second step
  // of 150 reaches the end.
  dispatcher->AdvanceTime(std::chrono::milliseconds(150));
  dispatcher->RunUntilIdle();
  EXPECT_GT(downloaded->Opacity(), 0.0);
  EXPECT_LT(downloaded->Opacity(), 1.0);
  EXPECT_FALSE(load.IsCompleted());
  dispatcher->AdvanceTime(std::chrono::milliseconds(150));
  Await(load);
  EXPECT_EQ(downloaded->Opacity(), 1.0);

  // From memory while the first element holds the bitmap: set at once.
  auto fromMemory = std::make_shared<Image>();
  // Starts from 0.2 so that the check for 1.0 proves the load sets the opacity and does not merely
  // leave it alone.
  fromMemory->Opacity(0.2);
  Await(ImageSourceExt::SetSourceAsync(fromMemory, url, nullptr, true));
  EXPECT_EQ(ShownWidth(*fromMemory), 31u);
  EXPECT_EQ(fromMemory->Opacity(), 1.0);

  // From disk once nobody holds the bitmap: set at once too.
  downloaded->Source(nullptr);
  // Both elements have to let go, or the next load could still be served from memory.
  fromMemory->Source(nullptr);
  auto fromDisk = std::make_shared<Image>();
  Await(ImageSourceExt::SetSourceAsync(fromDisk, Platform::Net::Uri(url)));
  EXPECT_EQ(ShownWidth(*fromDisk), 31u);
  EXPECT_EQ(fromDisk->Opacity(), 1.0);
  // Three loads led to one request, so the second and third did not go to the server.
  EXPECT_EQ(server.CountRequests("/fade.png"), 1u);
}

TEST_F(ImageSourceExtTest, ANullElementFailsAtOnceAndQueuesNothing) {
  const auto url = Serve("/never.png", 5);
  auto load = ImageSourceExt::SetSourceAsync(nullptr, url, nullptr, true);
  // Completed without any run of the dispatcher; the error is kept in the task and thrown by
  // Result.
  ASSERT_TRUE(load.IsCompleted());
  try {
    load.Result();
    FAIL() << "no error";
  } catch (const Platform::Runtime::NullReferenceException& error) {
    EXPECT_STREQ(error.what(), "image is null");
  }
  // Gives any wrongly queued work the chance to reach the server before the requests are counted.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(server.CountRequests("/never.png"), 0u);
}

TEST_F(ImageSourceExtTest, ALoadThatFindsNothingClearsThePlaceholder) {
  auto image = std::make_shared<Image>();
  // Set to 0 beforehand, so that the check shows a load without a result still makes the element
  // opaque.
  image->Opacity(0);
  auto placeholder = std::make_shared<WriteableBitmapSource>();
  Await(ImageSourceExt::SetSourceAsync(image, server.BaseUrl() + "/missing.png", placeholder, false));
  EXPECT_EQ(image->Source(), nullptr);
  EXPECT_EQ(image->Opacity(), 1.0);
}

TEST_F(ImageSourceExtTest, AFreedElementsKeyIsNeverGivenToANewOne) {
  auto first = std::make_shared<Image>();
  const auto key = ImageSourceExt::ImageKey(first);
  // Asking again for the same living element gives the same key.
  EXPECT_EQ(ImageSourceExt::ImageKey(first), key);
  // The memory is free now, so one of the hundred new elements may well get the same address. A
  // key made from the address alone would then repeat.
  first.reset();
  for (int i = 0; i < 100; ++i) {
    auto next = std::make_shared<Image>();
    EXPECT_NE(ImageSourceExt::ImageKey(next), key);
  }
}

}  // namespace
