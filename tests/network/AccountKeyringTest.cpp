/*
 * Carries one sign-in through its whole life with the desktop's secret service as the default
 * credential store: signing in, restarting the client over the same folder, and logging out. Each
 * stage checks where the key is, and each builds on the state the previous one left, so the order
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AccountTesting.h"
#include "network/accounts/User.h"
#include "tests/support/FileText.h"

using namespace LumivaPro::Network;

namespace {

// The account client over the desktop's real secret service; run by run-with-keyring.sh.
class AccountKeyringTest : public Lumiva::Testing::AccountTest {};

TEST_F(AccountKeyringTest, ASignInSurvivesARestartWithItsKeyInTheSecretService) {
  auto service = Platform::Security::SecretServiceCredentialStore::TryCreate();
  if (!service) {
    // With the variable set, a silent service fails the test, so a run meant to cover the keyring
    // cannot end as a skip.
    if (std::getenv("LUMIVA_REQUIRE_SECRET_SERVICE")) FAIL() << "the secret service did not answer";
    GTEST_SKIP() << "no secret service on this session bus";
  }
  // This replaces the in-memory store that the fixture's SetUp installed, so it must come before
  // the sign-in that stores the key.
  Platform::Security::CredentialStore::SetDefault(service);
  secrets = {"K-KEYRING-42", "pw-keyring"};
  server.Handle("POST", "/users/signin.json", [](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
    reply.set_content(R"({"status":"success","id":"u9","username":"kay","key":"K-KEYRING-42"})", "application/json");
  });
  ASSERT_TRUE(Await(tandem->SignInAsync("kay", "pw-keyring"))->Success);
  EXPECT_EQ(Lumiva::Testing::ReadText(UserFile()).find("K-KEYRING-42"), std::string::npos);

  // Another connection finds the key: it left the process.
  auto other = Platform::Security::SecretServiceCredentialStore::TryCreate();
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Retrieve("LumivaPro", "apiKey"), "K-KEYRING-42");

  auto restarted = Restart();
  Await(restarted->ReadUser());
  EXPECT_TRUE(restarted->IsSignedIn());
  EXPECT_EQ(restarted->User()->key, "K-KEYRING-42");

  Lumiva::Testing::ConfirmationPopupDriver confirm;
  confirm.AnswerAlways(true);
  EXPECT_TRUE(Await(restarted->Logout()));
  EXPECT_EQ(other->Retrieve("LumivaPro", "apiKey"), std::nullopt);
}

}  // namespace
