/*
 * Checks Base64 in its standard and URL forms, in both directions, against published vectors and
 * malformed text. The standard form needs padding; the URL form writes none unless asked and reads
 * text with full padding or none. The last test joins EncodeUrl with the SHA-256 hasher.
 */
#include "platform/security/Base64.h"

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"
#include "platform/security/Hasher.h"

using namespace Platform::Security;
using Platform::Runtime::FormatException;

namespace {
std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }
}  // namespace

// RFC 4648 section 10.
TEST(Base64Test, Rfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
    EXPECT_EQ(Base64::Decode(encoded), BytesOf(plain));
    // Without "+" or "/" the URL alphabet gives the same text.
    EXPECT_EQ(Base64::EncodeUrl(BytesOf(plain), Base64::Padding::With), encoded);
    std::string unpadded(encoded);
    // For "Zg==" the last character kept is at index 1, so the erase starts at 2. For empty text
    // the search gives npos, and npos + 1 wraps to 0, which is still a valid position.
    unpadded.erase(unpadded.find_last_not_of('=') + 1);
    EXPECT_EQ(Base64::EncodeUrl(BytesOf(plain)), unpadded);
    EXPECT_EQ(Base64::DecodeUrl(unpadded), BytesOf(plain));
    EXPECT_EQ(Base64::DecodeUrl(encoded), BytesOf(plain));
  }
}

TEST(Base64Test, UrlAlphabetReplacesPlusAndSlash) {
  // The 16 bits split into 111110, 111111 and 1111 filled up with 00, which are 62, 63 and 60. The
  // first two are the values where the alphabets differ, and 60 is "8" in both.
  std::vector<std::uint8_t> bytes = {0xfb, 0xff};
  EXPECT_EQ(Base64::Encode(bytes), "+/8=");
  EXPECT_EQ(Base64::EncodeUrl(bytes, Base64::Padding::With), "-_8=");
  EXPECT_EQ(Base64::EncodeUrl(bytes), "-_8");
  EXPECT_EQ(Base64::DecodeUrl("-_8"), bytes);
  EXPECT_EQ(Base64::Decode("+/8="), bytes);
  EXPECT_THROW(Base64::Decode("-_8="), FormatException);
  EXPECT_THROW(Base64::DecodeUrl("+/8"), FormatException);
}

TEST(Base64Test, MalformedTextIsRefused) {
  for (const char* text : {"Zg", "Zg=", "Zm9vY", "Zm9v=", "Z===", "====", "Zg==Zg==", "Zm 9v", "Zm9v\n", "Zm9\xc3\xa4"}) {
    EXPECT_THROW(Base64::Decode(text), FormatException) << text;
  }
  // Missing padding is accepted here, but half of it ("Zg=") is not. A lone last character, as in
  // "Zm9vY", carries six bits and cannot make a byte.
  for (const char* text : {"Z", "Zg=", "Zm9vY", "Zm9v=", "Zg==Zg", "Zm9v!"}) {
    EXPECT_THROW(Base64::DecodeUrl(text), FormatException) << text;
  }
}

// RFC 7636 appendix B: the S256 challenge of a verifier.
TEST(Base64Test, PkceChallengeOfTheRfcVerifier) {
  const std::vector<std::uint8_t> randomOctets = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                                  125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                                  191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
  const std::string verifier = Base64::EncodeUrl(randomOctets);
  EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  // The hash runs over the 43 characters of the verifier text, not over the 32 octets behind it.
  EXPECT_EQ(Base64::EncodeUrl(Hasher::Compute(HashAlgorithm::Sha256, verifier)),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}
