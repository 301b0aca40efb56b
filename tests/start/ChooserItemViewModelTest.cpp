/*
 * Checks how a chooser page turns a selection of mixed items into local picture files and when its
 * next step is enabled. The fixture serves two small pictures over HTTP and gives the page a
 * downloader that the tests can also use directly. AddToCollection stores the selection and
 * settles IsEnable from the count limits, while GetVFile takes its own list of photo records,
 * files and addresses and returns files in the same order. Request counts on the server show what
 * was downloaded and what was not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "network/records/UnsplashPhotoContent.h"
#include "platform/net/WebException.h"
#include "platform/runtime/Exceptions.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/ResourceDownloader.h"
#include "start/chooser/ChooserItemViewModel.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"

using Lumiva::ViewModels::ChooserItemViewModel;
using Platform::Runtime::Value;

namespace {

class ChooserItemViewModelTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    for (const char* path : {"/a.png", "/b.png"})
      server.Handle("GET", path, [path](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
        // The body names its path, so a test can tell from a file's text which address it came
        // from. Capturing the pointer is enough because it refers to a string literal.
        reply.set_content(std::string("bytes of ") + path, "image/png");
      });
    page = std::make_shared<ChooserItemViewModel>(
        std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
    downloader = std::make_shared<Lumiva::AppManager::ResourceDownloader>();
    page->PhotoDownloader(downloader);
  }

  std::shared_ptr<Lumiva::IO::VFile> LocalFile(const std::string& name) {
    auto file = std::make_shared<Lumiva::IO::VFile>();
    file->SystemId(name);
    // Deliberately not "Photo", so that a test can see GetVFile change the type of a file it was
    // handed.
    file->Type("Sticker");
    return file;
  }

  static std::shared_ptr<LumivaPro::Network::UnsplashPhotoContent> Record(const std::string& url) {
    auto record = std::make_shared<LumivaPro::Network::UnsplashPhotoContent>();
    record->PhotoUrl(url);
    return record;
  }

  // Declared first and so destroyed last, after the page, downloader and server are gone.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  std::shared_ptr<ChooserItemViewModel> page;
  std::shared_ptr<Lumiva::AppManager::ResourceDownloader> downloader;
};

}  // namespace

TEST_F(ChooserItemViewModelTest, StartsAsAPageOfOnePhoto) {
  EXPECT_EQ(page->VisualState(), "VisualState2");
  EXPECT_EQ(page->FixedCount(), 1);
  EXPECT_EQ(page->MinFixedCount(), 1);
  EXPECT_FALSE(page->Filter());
  EXPECT_EQ(page->ItemSize(), 123);
  EXPECT_FALSE(page->IsEnable());
  EXPECT_EQ(page->SelectedCollection(), nullptr);
  EXPECT_FALSE(page->IsLoading());
}

TEST_F(ChooserItemViewModelTest, NextIsEnabledOnlyWithinTheCountLimits) {
  struct Case {
    std::int32_t min, max;
    std::size_t selected;
    bool enabled;
  };
  // Both limits are inclusive: with 1..10, ten items enable the step and eleven do not. With 2..2
  // one item is too few and three are too many.
  const Case cases[] = {{1, 1, 0, false}, {1, 1, 1, true},  {1, 1, 2, false}, {2, 2, 1, false},
                        {2, 2, 2, true},  {2, 2, 3, false}, {1, 10, 10, true}, {1, 10, 11, false}};
  std::vector<std::string> changed;
  page->PropertyChanged().add([&](const auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  for (const auto& c : cases) {
    // The limits are set before the selection, so the check below sees the new range and the new
    // count together.
    page->MinFixedCount(c.min);
    page->FixedCount(c.max);
    std::vector<Value> items;
    for (std::size_t i = 0; i < c.selected; ++i) items.emplace_back("http://x/" + std::to_string(i));
    page->AddToCollection(items);
    EXPECT_EQ(page->IsEnable(), c.enabled) << c.min << ".." << c.max << " with " << c.selected;
    ASSERT_NE(page->SelectedCollection(), nullptr);
    // The selection equals this case's items alone, so AddToCollection replaces the earlier
    // selection and does not append to it.
    EXPECT_EQ(page->SelectedCollection()->Items(), items);
  }
  // Names are gathered over all cases, so these two checks ask for at least one notification of
  // each property and not for a number.
  EXPECT_NE(std::find(changed.begin(), changed.end(), "SelectedCollection"), changed.end());
  EXPECT_NE(std::find(changed.begin(), changed.end(), "IsEnable"), changed.end());
  // The null is given a full type so that the overload taking a shared list is chosen over the one
  // taking a vector.
  EXPECT_THROW(page->AddToCollection(std::shared_ptr<const ChooserItemViewModel::ItemList>()),
               Platform::Runtime::ArgumentNullException);
  // Dispose clears the selection, twice as well as once.
  page->Dispose();
  page->Dispose();
  // After Dispose the collection object is still there to be read; it is empty, not null.
  EXPECT_TRUE(page->SelectedCollection()->Empty());
}

TEST_F(ChooserItemViewModelTest, AMixedSelectionBecomesLocalFilesInItsOrder) {
  const std::string a = server.BaseUrl() + "/a.png";
  const std::string b = server.BaseUrl() + "/b.png";
  auto device = LocalFile("picked.png");
  // One item of each accepted kind: a photo record, a local file and a plain address.
  auto files = Await(page->GetVFile({Value(Record(a)), Value(device), Value(b)}));
  ASSERT_EQ(files->Count(), 3u);
  EXPECT_EQ(Lumiva::Testing::ReadText((*files)[0]->FileFullPath()), "bytes of /a.png");
  EXPECT_EQ((*files)[0]->SystemId(), a);
  // A local file comes back as the same object, not as a copy, and the loop below shows that its
  // type went from "Sticker" to "Photo".
  EXPECT_EQ((*files)[1], device);
  EXPECT_EQ(Lumiva::Testing::ReadText((*files)[2]->FileFullPath()), "bytes of /b.png");
  EXPECT_EQ((*files)[2]->SystemId(), b);
  for (const auto& file : files->Items()) EXPECT_EQ(file->Type(), "Photo");
  // A photo fetched before comes from the cache.
  Await(page->GetVFile({Value(a)}));
  // The count covers both calls: the mixed selection fetched this address once and the second call
  // added no request.
  EXPECT_EQ(server.CountRequests("/a.png"), 1u);
}

TEST_F(ChooserItemViewModelTest, BadItemsFailBeforeAnyDownload) {
  const std::string a = server.BaseUrl() + "/a.png";
  // Another kind of item fails naming it, before the first photo is fetched.
  EXPECT_THROW(Await(page->GetVFile({Value(a), Value(42)})), Platform::Runtime::ArgumentException);
  EXPECT_THROW(Await(page->GetVFile({Value(a), Value()})), Platform::Runtime::ArgumentException);
  // The good address stood first in both lists, so a count of zero shows that the whole list is
  // checked before fetching starts.
  EXPECT_EQ(server.CountRequests("/a.png"), 0u);
  // Only web addresses are fetched: a local file named by address is never read.
  for (const std::string& address : {std::string("file:///etc/passwd"), std::string("/etc/passwd"),
                                     std::string("ftp://127.0.0.1/a.png"), std::string()}) {
    // The loop ends with an empty address, which is refused with the same exception as a wrong
    // scheme.
    EXPECT_THROW(Await(ChooserItemViewModel::GetPhotoFile(address, downloader)), Platform::Runtime::ArgumentException)
        << address;
  }
  // A failed download raises the downloader's error.
  EXPECT_THROW(Await(page->GetVFile({Value(server.BaseUrl() + "/missing.png")})), Platform::Net::WebException);
}
