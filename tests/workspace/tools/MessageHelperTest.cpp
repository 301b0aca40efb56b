/*
 * Checks that a failure handed to the message helper is logged in any case, but shown just when no
 * message is open, and that the text depends on the network state. Showing and logging run through
 * the dispatcher, so the tests let it run idle before they look.
 */
#include "editor/workspace/MessageHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "WorkspaceTestSupport.h"
#include "platform/net/NetworkInformation.h"
#include "strings/LocalizedStrings.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;

namespace {

std::exception_ptr Failure(const std::string& message) { return std::make_exception_ptr(std::runtime_error(message)); }

class MessageHelperTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    reader.emplace(window);
  }
  // Closes open messages until none is left, running the dispatcher after each, so that no dialog
  // is pending when the base fixture is taken down.
  void TearDown() override {
    while (reader->Close()) dispatcher->RunUntilIdle();
    WorkspaceTest::TearDown();
  }

  std::optional<Lumiva::Testing::MessageDialogReader> reader;
};

}  // namespace

TEST_F(MessageHelperTest, AFailureIsLoggedOnceAndShownOnce) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  MessageHelper::ShowError(Failure("tool change"));
  dispatcher->RunUntilIdle();
  ASSERT_EQ(Logged(), 1U);
  EXPECT_NE(log->records[0].find("tool change"), std::string::npos) << log->records[0];
  // The user sees the general text; the words of the exception go to the log alone.
  EXPECT_EQ(reader->Texts(), std::vector<std::string>{Lookup("error_message_something_wrong")});
  EXPECT_NE(MessageHelper::OpenMessage(), nullptr);
}

TEST_F(MessageHelperTest, AFailureWhileAMessageIsOpenIsLoggedAndNotShown) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  auto first = MessageHelper::ShowErrorAsync(Failure("first"));
  dispatcher->RunUntilIdle();
  auto second = MessageHelper::ShowErrorAsync(Failure("second"));
  dispatcher->RunUntilIdle();
  // The second call completes at once because its message is skipped, while the first waits until
  // its dialog is closed.
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_EQ(Logged(), 2U);
  EXPECT_EQ(reader->Texts().size(), 1U);

  // Once the user closed it, the next failure shows again.
  reader->Close();
  Await(first);
  EXPECT_EQ(MessageHelper::OpenMessage(), nullptr);
  MessageHelper::ShowError(Failure("third"));
  dispatcher->RunUntilIdle();
  // The count is 1 again because the closed message is no longer among the texts.
  EXPECT_EQ(reader->Texts().size(), 1U);
  EXPECT_EQ(Logged(), 3U);
}

TEST_F(MessageHelperTest, WithoutANetworkTheMessageSaysSo) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  MessageHelper::ShowError(Failure("offline"));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(reader->OpenText(), Lookup("no_network"));
  EXPECT_EQ(Logged(), 1U);
}
