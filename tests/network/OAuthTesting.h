/*
 * Sets up the world for sign-in tests: FakeProvider answers on its own HTTP server, a written
 * config.json points the three providers at it, and a redirect-following broker is registered in
 * place of a browser window. The order in SetUp matters, since the configuration must be written
 * before it is reloaded. Teardown also fails a test that left a faulted task unobserved.
 */
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "AccountTesting.h"
#include "FakeProvider.h"
#include "platform/net/WebAuthenticationBroker.h"
#include "platform/storage/AppConfig.h"
#include "tests/support/FileText.h"
#include "tests/support/HttpRedirectBroker.h"

namespace Lumiva::Testing {

// The account world with the fake providers on their own server, configured as the three
// providers, and the test broker registered. Faulted tasks nobody observed are counted.
class OAuthTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    backend.reset();
    WriteText(folders.Local() / "config.json",
              R"({"Backend": {"BaseUrl": ")" + server.BaseUrl() + R"(/"}, "OAuth": {)" + fake.ConfigJson() + "}}");
    Platform::Storage::AppConfig::Reload();
    Platform::Net::WebAuthenticationBroker::Register(broker);
    unobservedToken = Platform::Threading::TaskScheduler::UnobservedTaskException().add(
        [this](Platform::Threading::UnobservedTaskExceptionEventArgs&) { ++unobserved; });
    for (auto type : {LumivaPro::Network::NetworkType::Facebook, LumivaPro::Network::NetworkType::Google,
                      LumivaPro::Network::NetworkType::Microsoft})
      secrets.push_back(FakeProvider::Of(type).clientSecret);
    // FakeProvider starts its generated tokens with AT- and its codes with code-, so these
    // prefixes cover values that do not exist yet.
    secrets.push_back("AT-");
    secrets.push_back("code-");
  }
  void TearDown() override {
    // Gates open first, so that no request handler stays blocked while the remaining work runs
    // out. The handler is removed and the count checked only after that work.
    if (auto* gate = fake.authorizeGate.load()) gate->Open();
    if (auto* gate = fake.tokenGate.load()) gate->Open();
    dispatcher->RunUntilIdle();
    Platform::Threading::TaskScheduler::UnobservedTaskException().remove(unobservedToken);
    EXPECT_EQ(unobserved.load(), 0) << "a faulted task was left unobserved";
    std::filesystem::remove(folders.Local() / "config.json");
    Platform::Storage::AppConfig::Reload();
    AccountTest::TearDown();
  }

  // Declared before fake, because members are built in declaration order and the fake registers
  // its handlers on this server in its constructor.
  HttpTestServer providerServer;
  FakeProvider fake{providerServer};
  std::shared_ptr<HttpRedirectBroker> broker = std::make_shared<HttpRedirectBroker>();
  std::atomic<int> unobserved = 0;
  Platform::Runtime::EventToken unobservedToken{};
};

}  // namespace Lumiva::Testing
