/*
 * Checks the query a paging controller sends, by reading back the last request a local server
 * received. The controller writes its offset and page size into its property map under
 * configurable keys, the callback turns that map into a query, and the request goes out. Tests
 * reuse one controller over several sends, so the offset, map or link set for one send carries
 * over to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/paging/PagingRequestController.h"
#include "network/requests/UrlText.h"
#include "platform/runtime/Exceptions.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/HttpTestServer.h"

using namespace LumivaPro::Network;
using Platform::Net::Uri;

namespace {

// The address is relative and gets joined to the backend's base address, which ends in a slash.
std::string Collections(IRequestController& controller) {
  return "collections?" + UrlText::Query(controller.RequestProperties());
}

class PagingRequestControllerTest : public Lumiva::Testing::NetworkTest {
 protected:
  // Path and query of the last request.
  std::string Send(PagingRequestController& controller) {
    Await(controller.DoRequestAsync());
    // Reading the last entry requires that the send reached the server; a test for a failing send
    // awaits DoRequestAsync directly instead.
    auto request = server.Requests().back();
    return request.Path + "?" + request.RawQuery;
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  Lumiva::Testing::BackendAt backend{folders.Local(), server.BaseUrl() + "/"};
};

}  // namespace

TEST_F(PagingRequestControllerTest, AFreshControllerAsksForTheFirstThirty) {
  PagingRequestController controller(Collections);
  EXPECT_EQ(controller.OffsetKey, "offset");
  EXPECT_EQ(controller.PageSizeKey, "limit");
  EXPECT_EQ(Send(controller), "/collections?offset=0&limit=30");
  controller.OffsetValue(60);
  controller.PageSize(10);
  EXPECT_EQ(Send(controller), "/collections?offset=60&limit=10");
}

TEST_F(PagingRequestControllerTest, PagingEntriesFollowTheCallersAndKeepTheirPlaces) {
  PagingRequestController controller(Collections);
  controller.RequestProperties(std::make_shared<RequestPropertyMap>(
      std::initializer_list<RequestPropertyMap::Entry>{{"q", "red car"}, {"market", "us"}}));
  // The paging entries are appended after the caller's own, offset before limit, and the space in
  // the value is encoded as a plus sign.
  EXPECT_EQ(Send(controller), "/collections?q=red+car&market=us&offset=0&limit=30");
  controller.OffsetValue(30);
  // RequestProperties returns the live map, so this change is seen by the next send. The offset
  // entry is updated in place, which keeps the order of the query.
  controller.RequestProperties()->Set("q", "blue");
  EXPECT_EQ(Send(controller), "/collections?q=blue&market=us&offset=30&limit=30");
  // A caller's earlier entries for the keys are replaced where they stand.
  controller.RequestProperties(std::make_shared<RequestPropertyMap>(
      std::initializer_list<RequestPropertyMap::Entry>{{"limit", "5"}, {"q", "x"}, {"offset", "9"}}));
  // The caller's 5 and 9 give way to the page size 30 and the offset 30 set above, but limit stays
  // first and offset last.
  EXPECT_EQ(Send(controller), "/collections?limit=30&q=x&offset=30");
}

TEST_F(PagingRequestControllerTest, RenamedKeysReplaceTheDefaultOnes) {
  PagingRequestController controller(Collections);
  // The keys are renamed before the first send, so no entry under a default name is in the map
  // yet.
  controller.PageSizeKey = "photos_limit";
  controller.OffsetKey = "photos_offset";
  EXPECT_EQ(Send(controller), "/collections?photos_offset=0&photos_limit=30");
  // An unset key leaves a caller's map alone.
  controller.OffsetKey.clear();
  controller.RequestProperties(std::make_shared<RequestPropertyMap>(
      std::initializer_list<RequestPropertyMap::Entry>{{"q", "x"}}));
  // With one key unset neither paging value is written, although PageSizeKey still has a name.
  EXPECT_EQ(Send(controller), "/collections?q=x");
}

TEST_F(PagingRequestControllerTest, EqualKeysFailTheSendLikeAnyFailure) {
  PagingRequestController controller(Collections);
  controller.OffsetKey = "limit";
  auto properties = std::make_shared<RequestPropertyMap>(std::initializer_list<RequestPropertyMap::Entry>{{"q", "x"}});
  controller.RequestProperties(properties);
  // Both values would land under one key. The failure surfaces when the send is awaited, leaves
  // the caller's map with its single entry, is logged once and happens before anything is sent.
  EXPECT_THROW(Await(controller.DoRequestAsync()), Platform::Runtime::ArgumentException);
  EXPECT_EQ(properties->Count(), 1u);
  EXPECT_EQ(log->records.size(), 1u);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PagingRequestControllerTest, ANextPageLinkReplacesThePagingQuery) {
  PagingRequestController controller(Collections);
  EXPECT_EQ(Send(controller), "/collections?offset=0&limit=30");
  controller.OnGoingUrl(Uri(server.BaseUrl() + "/collections?page=2"));
  controller.OffsetValue(30);
  // The link brings its own query and only the limit is added; the offset of 30 is left out even
  // though it was set after the link.
  EXPECT_EQ(Send(controller), "/collections?page=2&limit=30");
}
