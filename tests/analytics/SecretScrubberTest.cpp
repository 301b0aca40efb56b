#include "analytics/Common/SecretScrubber.h"

#include <gtest/gtest.h>

using LumivaPro::Analytics::Common::SecretScrubber;

TEST(SecretScrubberTest, SecretValuesBecomeStars) {
  const std::pair<const char*, const char*> cases[] = {
      {"GET https://x.example/a?access_token=abc.def&page=2", "GET https://x.example/a?access_token=***&page=2"},
      {"redirect?code=4/0Ae#frag state=1", "redirect?code=***#frag state=1"},
      {"client_secret=s3cr3t; client_id=app", "client_secret=***; client_id=app"},
      {"MagicKey=k1 password=p2", "MagicKey=*** password=***"},
      {R"(reply {"access_token":"a\"b","user":"ana"})", R"(reply {"access_token":"***","user":"ana"})"},
      {R"({"Authorization":"Bearer x"})", R"({"Authorization":"***"})"},
      {"Authorization: Bearer abc123, next", "Authorization: Bearer ***, next"},
      {"x-api-key: 9f8e7d", "x-api-key: ***"},
      {"authorization:basic dXNlcg==", "authorization:basic ***"},
      {"Response status code does not indicate success: 500 (Internal Server Error).",
       "Response status code does not indicate success: 500 (Internal Server Error)."},
      {"the key was not found", "the key was not found"},
  };
  for (const auto& [text, scrubbed] : cases) EXPECT_EQ(SecretScrubber::Scrub(text), scrubbed) << text;
}
