#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Platform::Security {

// Protected storage for secrets (API keys, access tokens), one secret per (resource, user name).
// Calls may block on the session bus: call them off the user-interface thread.
class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  // Adds the secret, replacing one kept under the same resource and user name.
  virtual void Store(const std::string& resource, const std::string& userName, const std::string& secret) = 0;
  virtual std::optional<std::string> Retrieve(const std::string& resource, const std::string& userName) = 0;
  // False when there was nothing to remove.
  virtual bool Remove(const std::string& resource, const std::string& userName) = 0;
};

// Secrets held only while the process runs: where no secret service is running, a user signs in
// again at the next start rather than have a secret written to a plain file.
class MemoryCredentialStore final : public ICredentialStore {
 public:
  MemoryCredentialStore();
  ~MemoryCredentialStore() override;
  void Store(const std::string& resource, const std::string& userName, const std::string& secret) override;
  std::optional<std::string> Retrieve(const std::string& resource, const std::string& userName) override;
  bool Remove(const std::string& resource, const std::string& userName) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The desktop's secret service (Secret Service API over the session bus).
class SecretServiceCredentialStore final : public ICredentialStore {
 public:
  // None when no session bus or no secret service answers.
  static std::shared_ptr<SecretServiceCredentialStore> TryCreate();
  void Store(const std::string& resource, const std::string& userName, const std::string& secret) override;
  std::optional<std::string> Retrieve(const std::string& resource, const std::string& userName) override;
  bool Remove(const std::string& resource, const std::string& userName) override;

 private:
  SecretServiceCredentialStore() = default;
};

class CredentialStore {
 public:
  // The secret service when one runs, else a store in memory. Decided once per process.
  static std::shared_ptr<ICredentialStore> Default();
  // Replaces the default (tests, and hosts that know better).
  static void SetDefault(std::shared_ptr<ICredentialStore> store);
};

}  // namespace Platform::Security
