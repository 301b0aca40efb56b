#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Storage {

// The application's configuration: service addresses, client ids and the keys a deployment
// supplies. Three layers, each over the one before, key by key:
//   1. "config.json" in the package folder (every key, with its default);
//   2. "config.json" in the local folder;
//   3. the environment: LUMIVA_CONFIG_ followed by the key in capitals with "." as "_"
//      (Backend.BaseUrl → LUMIVA_CONFIG_BACKEND_BASEURL), for keys the files name.
// A file holds one JSON object; nested objects give dotted keys ({"Backend": {"BaseUrl": …}} is
// Backend.BaseUrl). Values are texts, numbers or booleans. A file that is missing adds nothing; a
// file that does not read fails the load with a clear error naming it.
//
// Secrets (ConfigKeys::IsSecret) never appear in a message or in Describe().
class AppConfig {
 public:
  // The configuration for the current package and local folders, loaded on first use and again
  // whenever either folder changes. Reload() forces a new load (after an environment change).
  static std::shared_ptr<const AppConfig> Current();
  static std::shared_ptr<const AppConfig> Reload();
  // A configuration from texts, for tests and tools: the package text, then the local one.
  static std::shared_ptr<const AppConfig> FromTexts(std::string_view packageJson,
                                                    std::string_view localJson = {});

  bool Contains(std::string_view key) const;
  // The value as text (numbers and booleans in their JSON form); nothing for an unknown key.
  std::optional<std::string> Find(std::string_view key) const;
  // The value, or `fallback` for an unknown key. A value that is not of the asked type fails with
  // FormatException naming the key (never a secret's value).
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
  double GetDouble(std::string_view key, double fallback = 0) const;
  bool GetBool(std::string_view key, bool fallback = false) const;
  // An empty text counts as not set: the deployment has not supplied the value.
  bool IsSet(std::string_view key) const;

  // One "key = value" line per key, secrets as "***": safe to log.
  std::string Describe() const;

  // LUMIVA_CONFIG_BACKEND_BASEURL for Backend.BaseUrl.
  static std::string EnvironmentName(std::string_view key);

 private:
  void Merge(std::string_view json, std::string_view origin);
  void ApplyEnvironment();

  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace Platform::Storage
