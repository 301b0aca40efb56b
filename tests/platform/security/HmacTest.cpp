/*
 * Checks HMAC-SHA-256 against published vectors, comparing the MACs as lower-case hex. The table
 * drives the byte overload with keys shorter and longer than the hash's block; a second test
 * covers the text overload and empty input.
 */
#include "platform/security/Hmac.h"

#include <gtest/gtest.h>

#include "platform/runtime/Hex.h"

using namespace Platform::Security;
using Platform::Runtime::Hex;

namespace {
// The parentheses matter: braces would make a vector of the two elements value and count instead
// of count copies of value.
std::vector<std::uint8_t> Repeat(std::uint8_t value, std::size_t count) { return std::vector<std::uint8_t>(count, value); }
std::vector<std::uint8_t> AsciiBytes(std::string_view text) { return {text.begin(), text.end()}; }
}  // namespace

// RFC 4231 section 4, HMAC-SHA-256 (case 5 truncates its output and adds nothing here).
TEST(HmacTest, Rfc4231Vectors) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> message;
    const char* mac;
  };
  // SHA-256 works on 64-byte blocks. The keys of 20, 4 and 25 bytes are padded with zeros up to
  // that size, while the 131-byte keys of cases 6 and 7 are first hashed to 32 bytes, which is a
  // separate path in the algorithm.
  const Case cases[] = {
      {"case 1", Repeat(0x0b, 20), AsciiBytes("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"case 2", AsciiBytes("Jefe"), AsciiBytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"case 3", Repeat(0xaa, 20), Repeat(0xdd, 50),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"case 4", Hex::Decode("0102030405060708090a0b0c0d0e0f10111213141516171819"), Repeat(0xcd, 50),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"case 6", Repeat(0xaa, 131), AsciiBytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"case 7", Repeat(0xaa, 131),
       AsciiBytes("This is a test using a larger than block-size key and a larger than block-size data. "
               "The key needs to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex::Encode(Hmac::ComputeSha256(c.key, c.message)), c.mac) << c.name;
  }
}

TEST(HmacTest, TextOverloadAndEmptyKey) {
  // These are the key and message of case 2 as text, so the same MAC shows that both overloads
  // feed identical bytes.
  EXPECT_EQ(Hex::Encode(Hmac::ComputeSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // An empty key is valid and not an error: HMAC pads it to a full block of zeros. The message is
  // empty here too.
  EXPECT_EQ(Hex::Encode(Hmac::ComputeSha256("", "")),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}
