#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Common {

// Reads the JSON catalogues of the application package by their records' declared member names,
// and reads and writes the application's own JSON files in the local folder with the member-name
// mapping. Files written here hold a user's data: each is replaced atomically with mode 0600 in a
// folder of mode 0700, whatever the umask or the old file's mode.
class JsonResourcesReader final {
 public:
  JsonResourcesReader() = delete;

  // Writes `obj` to `path` (relative to the local folder); `options` leaves out members kept
  // elsewhere (a secret). Failures reach the caller, and the old file is then left whole.
  template <class T>
  static Platform::Threading::Task<void> Serialize(T obj, std::string path, Platform::Json::WriteOptions options = {}) {
    WriteLocalText(path, Platform::Json::Serialize(obj, options));
    co_return;
  }

  // The record in `path`, or T's empty default for an empty, missing (then created empty) or
  // unreadable file; failures are logged, never raised.
  template <class T>
  static Platform::Threading::Task<T> Deserialize(std::string path) {
    co_return ReadOrDefault<T>(path, &ReadLocalText);
  }

  // The record in the package file that the application URI `path` names, or T's empty default
  // when the file is missing or unreadable or the path leaves the package; logged once, never
  // raised.
  template <class T>
  static Platform::Threading::Task<T> ReadFromFileAsync(std::string path) {
    co_return ReadOrDefault<T>(path, &ReadApplicationText);
  }

  // The text of the packaged effect file `filename`; none, logged, when it cannot be read.
  static Platform::Threading::Task<std::optional<std::string>> LoadEffectFromJsonAsync(std::string filename);
  // The text of the file that an application URI names; none, logged, when it cannot be read.
  static Platform::Threading::Task<std::optional<std::string>> DeserializeFileAsync(std::string fileName);
  // Opens and closes the file only; failures are logged.
  static Platform::Threading::Task<void> ReadFromFileStringAsync(std::string path);

 private:
  // The record in the text `readText` gives for `path`, or T's empty default; failures logged.
  template <class T>
  static T ReadOrDefault(std::string_view path, std::string (*readText)(std::string_view)) {
    try {
      auto read = Platform::Json::Deserialize<T>(readText(path));
      if (read) return std::move(*read);
    } catch (const Platform::Json::JsonException& error) {
      LogUnreadable(path, error);
    } catch (...) {
      LogFailure(std::current_exception());
    }
    return T{};
  }

  // The text of the file an application URI names; a path that leaves its root is refused.
  static std::string ReadApplicationText(std::string_view uri);
  static void WriteLocalText(std::string_view path, const std::string& text);
  // The file's text; a missing file is created empty first.
  static std::string ReadLocalText(std::string_view path);
  static void LogFailure(std::exception_ptr failure);
  // Names the file and where in it, never a value: the file may hold what a user typed.
  static void LogUnreadable(std::string_view path, const Platform::Json::JsonException& error);
};

}  // namespace LumivaPro::Common
