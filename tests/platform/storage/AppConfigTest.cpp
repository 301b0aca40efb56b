/*
 * Checks the application's configuration, which is built from a package text, a local text over it
 * and environment variables on top. FromTexts takes the JSON layers directly, while Reload reads
 * the files and makes the result the one that Current returns. Nested keys are addressed by dotted
 * names, and values are converted when a typed getter asks for them. Keys known as secrets are
 * masked in descriptions and kept out of error messages.
 */
#include "platform/storage/AppConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/ConfigKeys.h"
#include "tests/support/AppFolders.h"

using namespace Platform::Storage;
using Platform::Runtime::FormatException;

TEST(AppConfigTest, LayersOverrideKeyByKey) {
  Lumiva::Testing::AppFolders folders;
  folders.SetEnvironment("LUMIVA_CONFIG_BACKEND_BASEURL", "http://127.0.0.1:9/");
  // Layers merge by single key, not by whole object: the local "Backend" replaces UploadUrl and
  // leaves its sibling BaseUrl in place. BaseUrl then comes from the environment variable set
  // above.
  auto config = AppConfig::FromTexts(
      R"({"Backend": {"BaseUrl": "https://backend.example/", "UploadUrl": "u"}, "Limit": 3, "On": true})",
      R"({"Backend": {"UploadUrl": "local"}, "Extra": null})");
  EXPECT_EQ(config->GetString(ConfigKeys::BackendBaseUrl), "http://127.0.0.1:9/");
  EXPECT_EQ(config->GetString(ConfigKeys::BackendUploadUrl), "local");
  EXPECT_EQ(config->GetInt("Limit"), 3);
  EXPECT_TRUE(config->GetBool("On"));
  // A JSON null makes a key that is present with empty text, so Find gives "" while IsSet is
  // false. A key that is in no layer gives nullopt.
  EXPECT_EQ(config->Find("Extra"), "");
  EXPECT_FALSE(config->IsSet("Extra"));
  EXPECT_EQ(config->Find("Missing"), std::nullopt);
  EXPECT_EQ(config->GetString("Missing", "fallback"), "fallback");
  EXPECT_EQ(config->GetDouble("Missing", 1.5), 1.5);
  EXPECT_EQ(AppConfig::EnvironmentName("OAuth.Google.ClientId"), "LUMIVA_CONFIG_OAUTH_GOOGLE_CLIENTID");
}

TEST(AppConfigTest, AValueOfTheWrongTypeIsAClearErrorThatNeverShowsASecret) {
  auto config = AppConfig::FromTexts(R"({"AiService": {"GeneralToken": "s3cr3tvalue"}, "Count": "many"})");
  // Caught by hand because the message is what counts: it must name the key so that the setting
  // can be found, but not quote its value. FAIL covers the case that nothing is thrown.
  try {
    config->GetInt(ConfigKeys::AiServiceGeneralToken);
    FAIL();
  } catch (const FormatException& error) {
    EXPECT_NE(std::string(error.what()).find("AiService.GeneralToken"), std::string::npos);
    EXPECT_EQ(std::string(error.what()).find("s3cr3tvalue"), std::string::npos);
  }
  EXPECT_THROW(config->GetBool("Count"), FormatException);
  EXPECT_THROW(config->GetDouble("Count"), FormatException);
  EXPECT_EQ(config->Describe(), "AiService.GeneralToken = ***\nCount = many\n");
  EXPECT_THROW(AppConfig::FromTexts("{not json"), FormatException);
  // The top level of a layer must be an object; an array is refused even though it is valid JSON,
  // and the local layer is held to this as well.
  EXPECT_THROW(AppConfig::FromTexts("{}", "[1]"), FormatException);
}

TEST(AppConfigTest, SecretsAreKnownByTheEndOfTheirName) {
  for (auto key : {ConfigKeys::AiServiceGeneralToken, ConfigKeys::AiServiceMagicKey, ConfigKeys::AiServiceMattingKey,
                   ConfigKeys::FacebookClientSecret, ConfigKeys::GoogleClientSecret, ConfigKeys::MicrosoftClientSecret}) {
    EXPECT_TRUE(ConfigKeys::IsSecret(key)) << key;
  }
  for (auto key : {ConfigKeys::BackendBaseUrl, ConfigKeys::GoogleClientId, ConfigKeys::AnalyticsTrackerId,
                   std::string_view("Keyboard.Layout")}) {
    EXPECT_FALSE(ConfigKeys::IsSecret(key)) << key;
  }
}

TEST(AppConfigTest, ThePackageFileHoldsEveryKeyAndTheLocalFileOverridesIt) {
  Lumiva::Testing::AppFolders folders;
  auto config = AppConfig::Reload();
  for (auto key : {ConfigKeys::BackendBaseUrl, ConfigKeys::AiServiceGeneralToken, ConfigKeys::AiServiceMagicKey,
                   ConfigKeys::AiServiceMattingKey, ConfigKeys::CdnImageResizeBaseUrl,
                   ConfigKeys::AnalyticsCollectorUrl, ConfigKeys::SiteHelpBaseUrl, ConfigKeys::MicrosoftClientId,
                   ConfigKeys::GoogleEmailScope, ConfigKeys::FacebookApiBaseUrl}) {
    EXPECT_TRUE(config->Contains(key)) << key;
  }
  // Secrets the deployment supplies are empty in the package.
  EXPECT_FALSE(config->IsSet(ConfigKeys::AiServiceGeneralToken));
  // Current hands out the configuration that the last Reload made, not a newly read one.
  EXPECT_EQ(AppConfig::Current(), config);

  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // Reload reads it. Until then Current keeps the old configuration.
  std::ofstream(folders.Local() / "config.json") << R"({"AiService": {"BaseUrl": "http://127.0.0.1:1"}})";
  EXPECT_EQ(AppConfig::Current(), config);
  auto reloaded = AppConfig::Reload();
  EXPECT_EQ(reloaded->GetString(ConfigKeys::AiServiceBaseUrl), "http://127.0.0.1:1");

  std::ofstream(folders.Local() / "config.json") << "{oops";
  try {
    AppConfig::Reload();
    FAIL();
  } catch (const FormatException& error) {
    // The message has to say which of the files is broken, since both layers are JSON.
    EXPECT_NE(std::string(error.what()).find("local config.json"), std::string::npos);
  }
}
