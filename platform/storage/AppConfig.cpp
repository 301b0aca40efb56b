/*
 * Loads configuration values into one flat map of texts keyed by dotted names, and converts them
 * to a type only when they are read. FromTexts merges the package text, then the local text, then
 * the environment, so a later step overwrites an earlier one. Current keeps one loaded result
 * behind a mutex and hands it out as a shared pointer to const, so a caller's copy stays valid and
 * unchanged after a reload. IsSecret decides by key name what Describe masks.
 */
#include "platform/storage/AppConfig.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/json/Document.h"
#include "platform/json/Node.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/ConfigKeys.h"

namespace Platform::Storage {

namespace {

constexpr const char* FileName = "config.json";

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Null becomes an empty text, which IsSet reports as not set; an array is kept as its JSON text.
std::string TextOf(const Json::Node& node) {
  switch (node.GetKind()) {
    case Json::Node::Kind::String:
      return node.GetString();
    case Json::Node::Kind::Null:
      return {};
    default:
      return node.ToJson();
  }
}

// Walks nested objects and joins the names with dots: {"A": {"B": 1}} gives A.B = 1, with no entry
// for A itself. An empty object therefore adds nothing.
void Flatten(const Json::Node& node, const std::string& prefix,
             std::map<std::string, std::string, std::less<>>& out) {
  for (std::size_t i = 0; i < node.MemberCount(); ++i) {
    auto [name, value] = node.MemberAt(i);
    std::string key = prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
    if (value.GetKind() == Json::Node::Kind::Object)
      Flatten(value, key, out);
    else
      out[key] = TextOf(value);
  }
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Trimmed(std::string_view text) { return std::string(Runtime::Ascii::Trim(text)); }

[[noreturn]] void ThrowNotA(std::string_view key, const char* what) {
  throw Runtime::FormatException("The configuration value " + std::string(key) + " is not " + what + ".");
}

// The loaded configuration with the two folders it came from; Mutex guards the other three fields.
struct Cache {
  std::mutex Mutex;
  std::filesystem::path Package;
  std::filesystem::path Local;
  std::shared_ptr<const AppConfig> Config;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::shared_ptr<const AppConfig> LoadFromFolders(const std::filesystem::path& package,
                                                 const std::filesystem::path& local) {
  auto packageText = ReadFile(package / FileName);
  auto localText = ReadFile(local / FileName);
  return AppConfig::FromTexts(packageText.value_or(""), localText.value_or(""));
}

}  // namespace

bool ConfigKeys::IsSecret(std::string_view key) {
  // Only the part after the last dot counts, and the match is case-sensitive: Backend.ApiKey is
  // secret, Key.Name is not.
  auto dot = key.rfind('.');
  auto last = dot == std::string_view::npos ? key : key.substr(dot + 1);
  return EndsWith(last, "Secret") || EndsWith(last, "Token") || EndsWith(last, "Key") ||
         EndsWith(last, "Password");
}

std::shared_ptr<const AppConfig> AppConfig::Current() {
  auto& cache = TheCache();
  auto package = ApplicationData::PackageFolderPath();
  auto local = ApplicationData::LocalFolderPath();
  std::lock_guard lock(cache.Mutex);
  // The lock is held through the load, so callers that arrive together wait for one load and share
  // it.
  if (!cache.Config || cache.Package != package || cache.Local != local) {
    // A load that throws leaves the cache as it was, and since the folders are stored afterwards,
    // the next call tries again.
    cache.Config = LoadFromFolders(package, local);
    cache.Package = package;
    cache.Local = local;
  }
  return cache.Config;
}

std::shared_ptr<const AppConfig> AppConfig::Reload() {
  auto& cache = TheCache();
  {
    // Released before Current(), which locks the same non-recursive mutex and would deadlock.
    std::lock_guard lock(cache.Mutex);
    cache.Config.reset();
  }
  return Current();
}

std::shared_ptr<const AppConfig> AppConfig::FromTexts(std::string_view packageJson,
                                                      std::string_view localJson) {
  auto config = std::make_shared<AppConfig>();
  config->Merge(packageJson, "the package's config.json");
  config->Merge(localJson, "the local config.json");
  config->ApplyEnvironment();
  return config;
}

void AppConfig::Merge(std::string_view json, std::string_view origin) {
  Json::Document document = [&] {
    try {
      return Json::Document::Parse(json);
    } catch (const std::exception& error) {
      // Rethrown with the origin, so that the message says which of the two texts did not parse.
      throw Runtime::FormatException("Cannot read " + std::string(origin) + ": " + error.what());
    }
  }();
  if (document.IsEmpty()) return;
  if (document.Root().GetKind() != Json::Node::Kind::Object)
    throw Runtime::FormatException("Cannot read " + std::string(origin) + ": it is not a JSON object.");
  std::map<std::string, std::string, std::less<>> layer;
  Flatten(document.Root(), "", layer);
  // Keys the new layer lacks keep their earlier value; a null in the local file replaces a package
  // value with empty text.
  for (auto& [key, value] : layer) values_[key] = std::move(value);
}

void AppConfig::ApplyEnvironment() {
  // Only keys already loaded are looked up, so a variable cannot add a key. One that is set but
  // empty still overrides, since getenv then returns a non-null pointer.
  for (auto& [key, value] : values_)
    if (const char* overriding = std::getenv(EnvironmentName(key).c_str())) value = overriding;
}

std::string AppConfig::EnvironmentName(std::string_view key) {
  std::string name = "LUMIVA_CONFIG_";
  for (char c : key)
    name.push_back(Runtime::Ascii::IsAlphanumeric(c) ? Runtime::Ascii::ToUpper(c) : '_');
  return name;
}

bool AppConfig::Contains(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::string> AppConfig::Find(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::string AppConfig::GetString(std::string_view key, std::string_view fallback) const {
  auto value = Find(key);
  return value ? *value : std::string(fallback);
}

std::int64_t AppConfig::GetInt(std::string_view key, std::int64_t fallback) const {
  auto value = Find(key);
  if (!value) return fallback;
  auto text = Trimmed(*value);
  std::int64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole trimmed text must be used: "12px" stops at the p and "12.5" at the dot, and both
  // fail, as does a number beyond the 64-bit range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    ThrowNotA(key, "a whole number");
  return number;
}

double AppConfig::GetDouble(std::string_view key, double fallback) const {
  auto value = Find(key);
  if (!value) return fallback;
  auto text = Trimmed(*value);
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) ThrowNotA(key, "a number");
  return number;
}

bool AppConfig::GetBool(std::string_view key, bool fallback) const {
  auto value = Find(key);
  if (!value) return fallback;
  auto text = Runtime::Ascii::ToLower(Trimmed(*value));
  if (text == "true" || text == "1") return true;
  // Other texts throw, an empty one included; the fallback is for unknown keys only.
  if (text == "false" || text == "0") return false;
  ThrowNotA(key, "true or false");
}

bool AppConfig::IsSet(std::string_view key) const {
  auto value = Find(key);
  return value && !Trimmed(*value).empty();
}

std::string AppConfig::Describe() const {
  std::string text;
  for (const auto& [key, value] : values_) {
    text += key + " = ";
    // An empty secret is shown as empty, which tells a value not supplied from a masked one.
    text += ConfigKeys::IsSecret(key) ? (value.empty() ? "" : "***") : value;
    text += "\n";
  }
  return text;
}

}  // namespace Platform::Storage
