/*
 * Checks how a font's file name is built from its family and address: the cleaned family, a dash,
 * eight digits of the address's hash and the extension in lower case. Addresses with another
 * extension and families that clean down to nothing are refused with an ArgumentException.
 */
#include "editor/document/FontFileName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/security/Hasher.h"

using LumivaPro::Editor::FontFileName;

namespace {

// Eight hex digits are the first four bytes of the SHA-256 hash.
std::string Digest8(const std::string& address) {
  return Platform::Security::Hasher::ComputeHex(Platform::Security::HashAlgorithm::Sha256, address).substr(0, 8);
}

}  // namespace

TEST(FontFileNameTest, NamesAFontByFamilyAddressAndExtension) {
  struct Case {
    std::string family, address, expected;
  };
  const std::string regular = "https://cdn.test/fonts/LiberationSans-Regular.ttf";
  const std::string bold = "https://cdn.test/fonts/LiberationSans-Bold.ttf";
  // The hash covers the whole address with query and fragment, but the extension comes from the
  // path alone.
  const std::string query = "https://cdn.test/f/Face.OTF?v=2#top";
  // In the last case the separators and dots around "Evil" go, so a family cannot lead into
  // another folder.
  const std::vector<Case> cases = {
      {"Liberation Sans", regular, "Liberation Sans-" + Digest8(regular) + ".ttf"},
      {"Liberation Sans", bold, "Liberation Sans-" + Digest8(bold) + ".ttf"},
      {"Face", query, "Face-" + Digest8(query) + ".otf"},
      {"../Evil/..", regular, "Evil-" + Digest8(regular) + ".ttf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FontFileName::For(c.family, c.address), c.expected) << c.address;
  // Two faces of one family never share a file.
  EXPECT_NE(FontFileName::For("Liberation Sans", regular), FontFileName::For("Liberation Sans", bold));
}

TEST(FontFileNameTest, RefusesOtherExtensionsAndEmptyFamilies) {
  // Only the end of the path's last segment counts: ".ttf" in a folder name, before ".exe" or in
  // the query does not help.
  for (const char* address :
       {"https://cdn.test/f/face.woff", "https://cdn.test/f/face.ttf.exe", "https://cdn.test/f/face",
        "https://cdn.test/f.ttf/face", "https://cdn.test/f/face.woff?name=x.ttf", "not an address"}) {
    EXPECT_THROW(FontFileName::Extension(address), Platform::Runtime::ArgumentException) << address;
    EXPECT_THROW(FontFileName::For("Face", address), Platform::Runtime::ArgumentException) << address;
  }
  // These consist only of characters that the cleaning removes.
  for (const char* family : {"", " . ", "/\\:"})
    EXPECT_THROW(FontFileName::For(family, "https://cdn.test/f/face.ttf"), Platform::Runtime::ArgumentException);
}
