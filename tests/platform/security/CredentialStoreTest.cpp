/*
 * Runs one set of expectations against the in-memory credential store and the one backed by the
 * secret service, so that both behave alike behind ICredentialStore. The secret service part
 * depends on the session the tests run in and is skipped where no service answers.
 */
#include "platform/security/CredentialStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Platform::Security;

namespace {

// Expects a store without entries for these names, since the first check is that "ann" is absent.
// It removes what it stored before it returns, because a store may outlive the test process.
void ExpectStoreBehaviour(ICredentialStore& store) {
  EXPECT_EQ(store.Retrieve("lumiva", "ann"), std::nullopt);
  store.Store("lumiva", "ann", "key-1");
  store.Store("lumiva", "bob", "key-2");
  EXPECT_EQ(store.Retrieve("lumiva", "ann"), "key-1");
  store.Store("lumiva", "ann", "key-3");
  EXPECT_EQ(store.Retrieve("lumiva", "ann"), "key-3") << "a second store replaces the first";
  EXPECT_EQ(store.Retrieve("other", "ann"), std::nullopt);
  EXPECT_TRUE(store.Remove("lumiva", "ann"));
  // The result of Remove tells whether there was something to remove, so the second call gives
  // false.
  EXPECT_FALSE(store.Remove("lumiva", "ann"));
  EXPECT_EQ(store.Retrieve("lumiva", "ann"), std::nullopt);
  EXPECT_EQ(store.Retrieve("lumiva", "bob"), "key-2");
  store.Store("lumiva", "unicode ü", "s3cr3t ✓");
  EXPECT_EQ(store.Retrieve("lumiva", "unicode ü"), "s3cr3t ✓");
  store.Remove("lumiva", "bob");
  store.Remove("lumiva", "unicode ü");
}

}  // namespace

TEST(CredentialStoreTest, MemoryStoreKeepsOneSecretPerResourceAndUser) {
  MemoryCredentialStore store;
  ExpectStoreBehaviour(store);
}

TEST(CredentialStoreTest, SecretServiceBehavesTheSame) {
  auto store = SecretServiceCredentialStore::TryCreate();
  if (!store) {
    // With this variable set, a missing service is a failure, so an environment meant to have one
    // cannot pass by skipping.
    if (std::getenv("LUMIVA_REQUIRE_SECRET_SERVICE")) FAIL() << "the secret service did not answer";
    GTEST_SKIP() << "no secret service on this session bus";
  }
  ExpectStoreBehaviour(*store);

  // A second connection sees what the first stored: the secret really left the process.
  store->Store("lumiva", "persisted", "value");
  auto other = SecretServiceCredentialStore::TryCreate();
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Retrieve("lumiva", "persisted"), "value");
  other->Remove("lumiva", "persisted");
}

TEST(CredentialStoreTest, WithoutASessionBusTheDefaultIsInMemory) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "a session bus is present";
  EXPECT_NE(std::dynamic_pointer_cast<MemoryCredentialStore>(CredentialStore::Default()), nullptr);
}
