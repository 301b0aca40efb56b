/*
 * Feeds texts as they turn up in failure messages, such as addresses, form fields, JSON replies
 * and headers, to SecretScrubber::Scrub and compares the whole result. The first test fixes where
 * a secret value begins and ends. The second uses inputs of ten megabytes and more, where a
 * matcher that goes back over its input would take far too long.
 */
#include "analytics/Common/SecretScrubber.h"

#include <gtest/gtest.h>

#include <string>

using LumivaPro::Analytics::Common::SecretScrubber;

TEST(SecretScrubberTest, SecretValuesBecomeStars) {
  // A value after "=" runs to the next separator and may hold "=" itself: "token=a=b&next=1"
  // becomes "token=***&next=1". An empty value there stays empty, while an empty JSON string still
  // gets stars. A header keeps its scheme word if something follows it, but a lone "Bearer" is
  // starred. A JSON string that is not closed stays as it was.
  const std::pair<const char*, const char*> cases[] = {
      {"GET https://x.example/a?access_token=abc.def&page=2", "GET https://x.example/a?access_token=***&page=2"},
      {"redirect?code=4/0Ae#frag state=1", "redirect?code=***#frag state=1"},
      {"client_secret=s3cr3t; client_id=app", "client_secret=***; client_id=app"},
      {"MagicKey=k1 password=p2", "MagicKey=*** password=***"},
      {"token=a=b&next=1 token=", "token=***&next=1 token="},
      {R"(reply {"access_token":"a\"b","user":"ana"})", R"(reply {"access_token":"***","user":"ana"})"},
      {R"({"Authorization":"Bearer x"})", R"({"Authorization":"***"})"},
      {R"({"refresh_token" : "r1", "id_token":""})", R"({"refresh_token" : "***", "id_token":"***"})"},
      {R"({"access_token":"never closed)", R"({"access_token":"never closed)"},
      {"Authorization: Bearer abc123, next", "Authorization: Bearer ***, next"},
      {"Proxy-Authorization:  Basic   dXNlcg==", "Proxy-Authorization:  Basic ***"},
      {"Authorization: Bearer", "Authorization: ***"},
      {"x-api-key: 9f8e7d", "x-api-key: ***"},
      {"X-Access-Token : t1;", "X-Access-Token : ***;"},
      {"authorization:basic dXNlcg==", "authorization:basic ***"},
      {"Response status code does not indicate success: 500 (Internal Server Error).",
       "Response status code does not indicate success: 500 (Internal Server Error)."},
      {"the key was not found", "the key was not found"},
  };
  for (const auto& [text, scrubbed] : cases) EXPECT_EQ(SecretScrubber::Scrub(text), scrubbed) << text;
}

// Every logged failure passes through the scrubber: ten megabytes of one reply cost one pass each.
TEST(SecretScrubberTest, TenMegabytesAreScrubbedInOnePass) {
  const std::string huge(10 << 20, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {R"({"access_token":")" + huge + R"("})", R"({"access_token":"***"})"},
      {"https://x.example/?access_token=" + huge + "&page=2", "https://x.example/?access_token=***&page=2"},
      {"Authorization: Bearer " + huge, "Authorization: Bearer ***"},
      {"500 (" + huge + ")", "500 (" + huge + ")"},
  };
  // The texts are compared inside EXPECT_TRUE, and just 40 characters are printed, so that a
  // failure does not write megabytes to the log.
  for (const auto& [text, scrubbed] : cases) EXPECT_TRUE(SecretScrubber::Scrub(text) == scrubbed) << text.substr(0, 40);

  // Members that never close, and names that never end, read over and over by a backtracking matcher.
  std::string open;
  while (open.size() < (10 << 20)) open += R"("token":"x\)" "\n";
  EXPECT_TRUE(SecretScrubber::Scrub(open) == open);
  std::string names;
  while (names.size() < (10 << 20)) names += "a-b_token";
  // The colon ends a run of over ten million name characters and has no value after it, so nothing
  // may change.
  names += ":";
  EXPECT_TRUE(SecretScrubber::Scrub(names) == names);
}
