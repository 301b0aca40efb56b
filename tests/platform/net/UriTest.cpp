/*
 * Checks how addresses are parsed, resolved against a base and refused, and how data strings and
 * queries are escaped and read back. Resolution goes through the two-argument constructor, and its
 * result is compared as text, so a misplaced slash, query or fragment shows up at once.
 */
#include "platform/net/Uri.h"

#include <gtest/gtest.h>

using Platform::Net::Uri;
using Platform::Net::UriFormatException;

TEST(UriTest, ResolvesReferencesAsRfc3986Says) {
  // The last segment, d;p, is dropped before a relative path is joined, so "../g" climbs from
  // /b/c/ to /b/ and gives /b/g. Steps above the root are discarded. Dots inside a query or
  // fragment are left as they are.
  const Uri base("http://a/b/c/d;p?q");
  const std::pair<const char*, const char*> cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
  };
  for (const auto& [relative, expected] : cases) EXPECT_EQ(Uri(base, relative).ToString(), expected) << relative;
}

TEST(UriTest, BackendStyleJoins) {
  // The trailing slash matters: without it v3 would be the last segment, and "users/show" would
  // replace it instead of following it.
  const Uri api("https://api.example.org/v3/");
  EXPECT_EQ(Uri(api, "users/show").ToString(), "https://api.example.org/v3/users/show");
  EXPECT_EQ(Uri(api, "/static/x.json").ToString(), "https://api.example.org/static/x.json");
  EXPECT_EQ(Uri(api, "https://other.org/a?b=1").ToString(), "https://other.org/a?b=1");
}

TEST(UriTest, PartsAndOrigin) {
  Uri uri("HTTPS://Example.COM:8443/a/b?x=1&y=2#top");
  EXPECT_EQ(uri.Scheme(), "https");
  EXPECT_EQ(uri.Host(), "example.com");
  EXPECT_EQ(uri.Port(), 8443);
  EXPECT_EQ(uri.AbsolutePath(), "/a/b");
  EXPECT_EQ(uri.Query(), "?x=1&y=2");
  EXPECT_EQ(uri.Fragment(), "#top");
  // Origin writes the port out even when the address leaves it to the scheme, here 443 for https.
  EXPECT_EQ(Uri("https://example.com/").Origin(), "https://example.com:443");
  // Lower-cased the same under any process locale: a Turkish one keeps "I" as it is.
  EXPECT_EQ(Uri("FILE://LINKS.INFO/").Host(), "links.info");
  EXPECT_EQ(Uri("FILE://LINKS.INFO/").Scheme(), "file");
  EXPECT_NE(Uri("https://example.com/").Origin(), Uri("http://example.com/").Origin());
  EXPECT_FALSE(Uri("a/b").IsAbsoluteUri());
}

TEST(UriTest, RefusesWhatIsNotAnAddress) {
  for (const char* bad : {"http://a b/", "1http://x/", "http://x:99999/", "http://x:8o/", "http:///path",
                          "http://x/\r\nHost: y"})
    EXPECT_THROW(Uri{bad}, UriFormatException) << bad;
  // TryCreate reports a bad address as an empty optional, where the constructor throws.
  EXPECT_FALSE(Uri::TryCreate("ht tp://x").has_value());
}

TEST(UriTest, EscapingAndQueries) {
  EXPECT_EQ(Uri::EscapeDataString("a b/c?d=é~"), "a%20b%2Fc%3Fd%3D%C3%A9~");
  EXPECT_EQ(Uri::UnescapeDataString("a%20b%2fc%zz%4"), "a b/c%zz%4");
  // Pairs are split before they are decoded, so %26 in x yields "1&2" and not a further pair. A
  // bare "flag" still counts as one.
  auto pairs = Uri::ParseQueryString("?q=a+b&x=1%262&empty=&flag");
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"q", "a b"}));
  EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"x", "1&2"}));
  EXPECT_EQ(pairs[2].second, "");
  EXPECT_EQ(pairs[3].first, "flag");
}
