#pragma once

#include <memory>
#include <string>

#include "foundation/io/VFile.h"
#include "platform/json/Json.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/Stream.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

// Reads a file as the JSON of a record.
class VFileJson {
 public:
  // The record; JSON null gives the default value. A missing file (opening creates it empty),
  // an empty one or malformed JSON fails the task.
  template <class T>
  static Platform::Threading::Task<T> ReadAsJsonAsync(std::shared_ptr<VFile> file) {
    auto stream = co_await file->OpenAsync(FileMode::Open, FileAccess::Read);
    co_return co_await ParseOnPool<T>(ReadText(stream));
  }

  // The text from the stream's position to its end; the stream is closed in every case.
  static std::string ReadText(const std::shared_ptr<Platform::Storage::Stream>& stream) {
    std::string text;
    try {
      text = stream->ReadToEndAsText();
    } catch (...) {
      stream->Close();
      throw;
    }
    stream->Close();
    return text;
  }

 private:
  // Not a coroutine: a capturing lambda made inside one does not survive GCC 12.
  template <class T>
  static Platform::Threading::Task<T> ParseOnPool(std::string text) {
    return Platform::Threading::TaskFactory::Run([text = std::move(text)] { return Parse<T>(text); });
  }

  template <class T>
  static T Parse(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
      throw Platform::Runtime::FormatException("The file holds no JSON.");
    auto value = Platform::Json::Deserialize<T>(text);
    return value ? std::move(*value) : T{};
  }
};

}  // namespace Lumiva::IO
