/*
 * Checks that BitmapImage loads pictures from package, app data, file, remote and in-memory
 * sources, and that the Image element sizes and reports them. Most address tests go through one
 * helper that subscribes, sets the address and waits, while the fixture collects the opening
 * threads and the number of failures. Those two members add up over all loads in a test, so a test
 * that wants a count per picture has to reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/imaging/ImageFormat.h"
#include "platform/net/Uri.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/Image.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/AppFolders.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pictures.h"

using namespace Platform::UI;
namespace Testing = Lumiva::Testing;

namespace {

class ImageTest : public Testing::UiTest {
 protected:
  // Loads `address` into a fresh picture and pumps until it has opened or failed.
  std::shared_ptr<BitmapImage> Loaded(const std::string& address, std::string* failure = nullptr) {
    // Handlers are attached before the address is set, so an outcome that comes at once is
    // recorded too.
    auto bitmap = std::make_shared<BitmapImage>();
    bitmap->ImageOpened.add([this](const auto&, const auto&) { openedOn.push_back(std::this_thread::get_id()); });
    // Keeps the caller's pointer, so that string must outlive the bitmap. Null means the failure
    // is counted but its reason dropped.
    bitmap->ImageFailed.add([this, failure](const auto&, const std::string& why) {
      ++failures;
      if (failure) *failure = why;
    });
    bitmap->UriSource(address);
    // Failed loads are awaited here as well, and the tests carry on afterwards: a failure is
    // expected to arrive through ImageFailed, not as an exception from the wait.
    Await(bitmap->LoadTask());
    return bitmap;
  }
  std::filesystem::path Write(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h,
                              Platform::Imaging::ImageFormat format) {
    Testing::WriteBytes(path, Testing::Encoded(Testing::Gradient(w, h), format));
    return path;
  }

  Testing::RestoreGlobalSlots slots;
  Testing::AppFolders folders;
  std::vector<std::thread::id> openedOn;
  int failures = 0;
};

TEST_F(ImageTest, PackageLocalAndFileAddressesDecodeAndOpenOnTheUserInterfaceThread) {
  Write(folders.Local() / "pictures" / "a.png", 30, 20, Platform::Imaging::ImageFormat::Png);
  // The space in the name makes the address forms below prove that escapes are decoded:
  // `b%20c.jpg` has to find `b c.jpg`.
  auto jpeg = Write(folders.Temporary() / "b c.jpg", 12, 8, Platform::Imaging::ImageFormat::Jpeg);
  struct Case {
    std::string address;
    std::uint32_t width, height;
  };
  // The last two cases name the same file, once as an escaped file address and once as a plain
  // path without a scheme.
  const Case cases[] = {
      {"ms-appx:///Assets/resources/canvas/canvas_512x512.png", 512, 512},
      {"ms-appdata:///local/pictures/a.png", 30, 20},
      {"ms-appdata:///temp/b%20c.jpg", 12, 8},
      {"file://" + Platform::Net::Uri::EscapeDataString(jpeg.string()), 12, 8},
      {jpeg.string(), 12, 8},
  };
  for (const Case& c : cases) {
    auto bitmap = Loaded(c.address);
    EXPECT_EQ(bitmap->PixelWidth(), c.width) << c.address;
    EXPECT_EQ(bitmap->PixelHeight(), c.height) << c.address;
    EXPECT_TRUE(bitmap->Pixels()) << c.address;
  }
  EXPECT_EQ(failures, 0);
  // Expects this thread's id five times, once for each case, so a missing opening, a repeated one
  // or one raised on another thread all fail the comparison.
  EXPECT_EQ(openedOn, std::vector<std::thread::id>(std::size(cases), std::this_thread::get_id()));
}

TEST_F(ImageTest, DamagedAndMissingPicturesFailAndShowNothing) {
  auto damaged = folders.Local() / "damaged.png";
  auto bytes = Testing::Encoded(Testing::Gradient(16, 16), Platform::Imaging::ImageFormat::Png);
  // Cutting the file in half leaves a proper PNG beginning with its data broken off, unlike
  // `text.png`, which has only the name of a picture.
  bytes.resize(bytes.size() / 2);
  Testing::WriteBytes(damaged, bytes);
  Testing::WriteBytes(folders.Local() / "text.png", std::vector<std::uint8_t>{'h', 'i'});
  // In the last address `relative` stands where a host belongs, so it does not name an absolute
  // local path.
  for (const char* address : {"ms-appdata:///local/damaged.png", "ms-appdata:///local/text.png",
                              "ms-appdata:///local/missing.png", "file://relative/a.png"}) {
    // Reset for each address, so the 1 expected below means that this picture failed exactly once.
    failures = 0;
    std::string why;
    auto bitmap = Loaded(address, &why);
    EXPECT_EQ(failures, 1) << address;
    EXPECT_FALSE(why.empty()) << address;
    EXPECT_FALSE(bitmap->Pixels()) << address;
    EXPECT_EQ(bitmap->PixelWidth(), 0u) << address;
  }
  // Not reset in the loop, so this covers all four addresses.
  EXPECT_TRUE(openedOn.empty());
}

TEST_F(ImageTest, RemoteAddressesGoOnlyThroughTheRegisteredLoader) {
  Testing::HttpTestServer server;
  auto png = Testing::Encoded(Testing::Gradient(5, 4), Platform::Imaging::ImageFormat::Png);
  server.Handle("GET", "/p.png", [&](const auto&, httplib::Response& response) {
    response.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  auto address = server.BaseUrl() + "/p.png";

  // With no loader a remote address must fail by itself; the request count of zero shows that
  // nothing fell back to the network.
  BitmapImage::RegisterImageLoader(nullptr);
  auto without = Loaded(address);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(server.CountRequests("/p.png"), 0u);

  std::vector<std::string> asked;
  // Hands back the bytes without asking the server, so a decoded 5×4 picture can only have come
  // through this loader.
  BitmapImage::RegisterImageLoader([&](const std::string& uri) {
    asked.push_back(uri);
    return Platform::Threading::TaskFactory::FromResult(png);
  });
  auto with = Loaded(address);
  EXPECT_EQ(asked, std::vector<std::string>{address});
  EXPECT_EQ(with->PixelWidth(), 5u);
  // Still the one failure from the load without a loader.
  EXPECT_EQ(failures, 1);
}

TEST_F(ImageTest, StreamSourcesDecodeAndANewerSourceWins) {
  auto bitmap = std::make_shared<BitmapImage>();
  // Both loads are started before either is awaited. Whichever finishes decoding first, the 9×2
  // picture set last has to remain, and the wait for the superseded load must still end.
  auto first = bitmap->SetSourceAsync(Testing::Encoded(Testing::Gradient(7, 3), Platform::Imaging::ImageFormat::Png));
  auto second = bitmap->SetSourceAsync(Testing::Encoded(Testing::Gradient(9, 2), Platform::Imaging::ImageFormat::Jpeg));
  Await(first);
  Await(second);
  EXPECT_EQ(bitmap->PixelWidth(), 9u);
  EXPECT_EQ(bitmap->PixelHeight(), 2u);
}

TEST_F(ImageTest, TheFourStretchesArrangeToTheirSizes) {
  auto bitmap = std::make_shared<BitmapImage>();
  Await(bitmap->SetSourceAsync(Testing::Encoded(Testing::Gradient(40, 20), Platform::Imaging::ImageFormat::Png)));
  struct Case {
    Stretch stretch;
    Size arranged;
    Size stretched;
  };
  // For a 40×20 picture in a 100×100 box, Uniform takes the smaller scale, 100 / 40 = 2.5, giving
  // 100×50. UniformToFill takes the larger, 100 / 20 = 5, giving 200×100, of which the element
  // itself keeps only 100×100.
  const Case cases[] = {
      {Stretch::None, {40, 20}, {40, 20}},
      {Stretch::Fill, {100, 100}, {100, 100}},
      {Stretch::Uniform, {100, 50}, {100, 50}},
      {Stretch::UniformToFill, {100, 100}, {200, 100}},
  };
  for (const Case& c : cases) {
    auto image = std::make_shared<Image>();
    image->Source(bitmap);
    image->Stretch(c.stretch);
    auto box = Box(100, 100);
    box->Child(image);
    Show(box);
    EXPECT_EQ(image->RenderSize(), c.arranged) << static_cast<int>(c.stretch);
    EXPECT_EQ(image->StretchedSize({100, 100}), c.stretched) << static_cast<int>(c.stretch);
  }
}

TEST_F(ImageTest, TheElementReportsItsPicturesOutcome) {
  auto image = std::make_shared<Image>();
  int opened = 0, failed = 0;
  image->ImageOpened.add([&](const auto&, const auto&) { ++opened; });
  image->ImageFailed.add([&](const auto&, const auto&) { ++failed; });
  auto bitmap = std::make_shared<BitmapImage>();
  // Assigned while the bitmap is still empty, so the element has to follow what the bitmap loads
  // later.
  image->Source(bitmap);
  Write(folders.Local() / "ok.png", 3, 3, Platform::Imaging::ImageFormat::Png);
  bitmap->UriSource("ms-appdata:///local/ok.png");
  Await(bitmap->LoadTask());
  // Reuses the bitmap for a file that does not exist. The element must report this second outcome
  // too, without counting another opening.
  bitmap->UriSource("ms-appdata:///local/none.png");
  Await(bitmap->LoadTask());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(failed, 1);
}

}  // namespace
