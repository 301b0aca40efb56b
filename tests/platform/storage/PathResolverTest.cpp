/*
 * Checks how text that names a file becomes a filesystem path, and which text is refused.
 * PathResolver::Relative normalises a path below some folder, Combine refuses the same text when
 * joining it to a root, and FromApplicationUri decodes ms-appx and ms-appdata URIs. Resolve takes
 * relative paths and URIs, and absolute paths as well. Tests that need the data folders create an
 * AppFolders first and compare with the folders it reports.
 */
#include "platform/storage/PathResolver.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "tests/support/AppFolders.h"

using namespace Platform::Storage;
using Platform::Runtime::ArgumentException;
using namespace std::literals;

TEST(PathResolverTest, RelativePathsTakeEitherSeparatorAndDropEmptySegments) {
  struct Case {
    std::string_view input;
    std::string expected;
  };
  // A segment is dropped when it is empty or exactly one dot; "..." and "a..b" are ordinary names
  // and stay. Relative gives a URI no meaning: the three slashes in the last case enclose two
  // empty segments, so one slash is left.
  for (const Case& c : {Case{"a\\b/c", "a/b/c"}, Case{"Cache\\ImageLM\\", "Cache/ImageLM"}, Case{"", ""},
                        Case{".\\a", "a"}, Case{"a\\\\b", "a/b"}, Case{"a..b\\...\\..c", "a..b/.../..c"},
                        Case{"ms-appx:///Assets/x.json", "ms-appx:/Assets/x.json"}}) {
    EXPECT_EQ(PathResolver::Relative(c.input).string(), c.expected) << c.input;
  }
}

TEST(PathResolverTest, PathsThatCouldLeaveTheirFolderAreRefused) {
  // The sv literals carry their length, so the text after the embedded zero byte is passed on too.
  // "a/../b" would end up inside its folder, yet it is refused: a ".." segment is an error, not
  // something to resolve.
  for (std::string_view path : {".."sv, "..\\x"sv, "a\\..\\..\\x"sv, "a/../b"sv, "\\x"sv, "/etc/passwd"sv,
                                "x\0y"sv, "Cache\\..\\..\\..\\etc"sv}) {
    EXPECT_THROW(PathResolver::Relative(path), ArgumentException) << path;
    EXPECT_FALSE(PathResolver::TryRelative(path).has_value()) << path;
    EXPECT_THROW(PathResolver::Combine("/root", path), ArgumentException) << path;
  }
}

TEST(PathResolverTest, ApplicationUrisNameThePackageAndTheDataFolders) {
  Lumiva::Testing::AppFolders folders;
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", "/opt/package");
  EXPECT_EQ(PathResolver::FromApplicationUri("ms-appx:///Assets/x.json"), "/opt/package/Assets/x.json");
  EXPECT_EQ(PathResolver::FromApplicationUri("MS-APPX:///Assets\\x.json"), "/opt/package/Assets/x.json");
  EXPECT_EQ(PathResolver::FromApplicationUri("ms-appdata:///local/a%20b.txt"), folders.Local() / "a b.txt");
  EXPECT_EQ(PathResolver::FromApplicationUri("ms-appdata:///temp/Temp/x"), folders.Temporary() / "Temp/x");
  EXPECT_TRUE(PathResolver::IsApplicationUri("ms-appdata:///local/x"));
  EXPECT_FALSE(PathResolver::IsApplicationUri("ms-appdata:///roaming/x"));

  // An escaped "..", "/" or "\" is checked like a plain one.
  for (const char* uri : {"ms-appx:///%2e%2e/secret", "ms-appx:///a/..%5c..%5csecret", "ms-appx:///%2fetc/passwd",
                          "ms-appdata:///local/../x", "http://example.com/x", "ms-appdata:///roaming/x"}) {
    EXPECT_THROW(PathResolver::FromApplicationUri(uri), ArgumentException) << uri;
  }
}

TEST(PathResolverTest, ResolveTakesEveryFormTheApplicationUses) {
  Lumiva::Testing::AppFolders folders;
  // An absolute path passes through Resolve unchanged, although Relative refuses one.
  EXPECT_EQ(PathResolver::Resolve("/tmp/picked.png"), "/tmp/picked.png");
  EXPECT_EQ(PathResolver::Resolve("LMuser_data\\user.json"), folders.Local() / "LMuser_data/user.json");
  EXPECT_EQ(PathResolver::Resolve("ms-appdata:///temp/a"), folders.Temporary() / "a");
  EXPECT_THROW(PathResolver::Resolve("..\\outside"), ArgumentException);
  EXPECT_EQ(PathResolver::ToOsSeparators("Cache\\ImageLM\\a"), "Cache/ImageLM/a");
  EXPECT_EQ(PathResolver::ToIdentitySeparators("Cache/ImageLM/a"), "Cache\\ImageLM\\a");
}
