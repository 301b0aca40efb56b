/*
 * Checks SHA-256 and MD5 through the one-shot calls and through a Hasher fed piece by piece. The
 * known answers go in both as text and as the same bytes, which must agree. For incremental use,
 * Append collects input and Finish gives the digest and leaves the hasher ready for a new message.
 */
#include "platform/security/Hasher.h"

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Hex.h"

using namespace Platform::Security;
using Platform::Runtime::Hex;
using Platform::Runtime::ArgumentException;

namespace {
struct KnownAnswer {
  std::string text;
  std::string sha256;
  std::string md5;
};
}  // namespace

TEST(HasherTest, KnownAnswersOverTextAndBytes) {
  const KnownAnswer cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "900150983cd24fb0d6963f7d28e17f72"},
      // Text is hashed as UTF-8.
      {"Gr\u00fc\u00dfe, \u4e16\u754c", "49837434716aa6f6917104cbba82bd5b8e82a970ddc5bfef7bcc45e3d6ea60b6",
       "3f09d838cd485bfad6c29ac11286f1ac"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Hasher::ComputeHex(HashAlgorithm::Sha256, c.text), c.sha256);
    EXPECT_EQ(Hasher::ComputeHex(HashAlgorithm::Md5, c.text), c.md5);
    std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
    EXPECT_EQ(Hasher::ComputeHex(HashAlgorithm::Sha256, bytes), c.sha256);
    // Compute followed by Hex::Encode must match what ComputeHex gives in one call, in lower case.
    EXPECT_EQ(Hex::Encode(Hasher::Compute(HashAlgorithm::Md5, bytes)), c.md5);
  }
}

TEST(HasherTest, PiecesGiveTheDigestOfTheWholeAndFinishStartsAfresh) {
  // One million "a" (FIPS 180-2 test vector), fed in uneven chunks.
  std::string chunk(999, 'a');
  Hasher hasher(HashAlgorithm::Sha256);
  std::size_t fed = 0;
  // 999 is no multiple of SHA-256's 64-byte block, so pieces straddle block borders. The loop runs
  // 1001 times and feeds 999999 bytes, which leaves a single "a" for the Append after it.
  while (fed + chunk.size() <= 1000000) {
    hasher.Append(chunk);
    fed += chunk.size();
  }
  hasher.Append(std::string(1000000 - fed, 'a'));
  EXPECT_EQ(Hex::Encode(hasher.Finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

  // The same object is used again without a reset. Anything left over from the million bytes would
  // change this digest, which is the one for "abc" alone.
  hasher.Append("abc");
  EXPECT_EQ(Hex::Encode(hasher.Finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(HasherTest, AlgorithmsAreFoundByTheirPlatformNames) {
  EXPECT_EQ(Hasher::AlgorithmFromName("SHA256"), HashAlgorithm::Sha256);
  EXPECT_EQ(Hasher::AlgorithmFromName("sha256"), HashAlgorithm::Sha256);
  EXPECT_EQ(Hasher::AlgorithmFromName("MD5"), HashAlgorithm::Md5);
  // Case is ignored but the name must match as a whole: a hyphen or an extra character after
  // "SHA256" is refused.
  for (const char* unknown : {"", "SHA-256", "SHA1", "SHA2567"}) {
    EXPECT_THROW(Hasher::AlgorithmFromName(unknown), ArgumentException) << unknown;
  }
  EXPECT_EQ(Hasher::DigestSize(HashAlgorithm::Sha256), 32u);
  EXPECT_EQ(Hasher::DigestSize(HashAlgorithm::Md5), 16u);
}
