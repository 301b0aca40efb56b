/*
 * Turns a package address into a parsed document, reusing an earlier one while the file's time and
 * size are the same. Read checks the scheme, finds the path, looks in a process-wide map under a
 * mutex, and on a miss reads and parses the file. Errors met on the way become XamlParseException,
 * with position 0, 0 when no place in the text is involved.
 */
#include "platform/ui/markup/MarkupDocumentCache.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/runtime/Ascii.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/markup/MarkupDocument.h"

namespace Platform::UI {

namespace {

struct CachedFile {
  std::filesystem::file_time_type time;
  std::uintmax_t size = 0;
  std::shared_ptr<const MarkupDocument> document;
};

}  // namespace

std::shared_ptr<const MarkupDocument> MarkupDocumentCache::Read(std::string_view address) {
  if (!Runtime::Ascii::EqualsIgnoreCase(address.substr(0, Storage::PathResolver::PackageScheme.size()),
                                        Storage::PathResolver::PackageScheme))
    throw XamlParseException(std::string(address), 0, 0, "Markup is read from the package only.");
  std::filesystem::path path;
  try {
    path = Storage::PathResolver::FromApplicationUri(address);
  } catch (const std::exception& error) {
    throw XamlParseException(std::string(address), 0, 0, error.what());
  }
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  if (error) throw XamlParseException(std::string(address), 0, 0, "The markup file was not found.");
  if (size > MarkupDocument::MaxFileSize) throw XamlParseException(std::string(address), 0, 0, "The file is larger than 4 MiB.");
  // Time and size are taken before the content is read, so a change in between makes a later call
  // parse again.
  auto time = std::filesystem::last_write_time(path, error);

  // Package files do not change while the program runs; a test's fresh folder is another path.
  static std::mutex mutex;
  static auto* cache = new std::unordered_map<std::string, CachedFile>();
  std::string key = path.string();
  {
    std::lock_guard lock(mutex);
    // The address must match too, because the document reports its faults under the address it was
    // parsed with.
    auto found = cache->find(key);
    if (found != cache->end() && found->second.time == time && found->second.size == size && found->second.document->Address() == address)
      return found->second.document;
  }
  std::ifstream stream(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (!stream && !stream.eof()) throw XamlParseException(std::string(address), 0, 0, "The markup file could not be read.");
  std::shared_ptr<const MarkupDocument> document = MarkupDocument::Parse(std::move(text), address, XamlReader::Scope::Application);
  // Parsing ran without the lock, so two threads may both parse a file; the later result replaces
  // the earlier, which lives on with its holders.
  std::lock_guard lock(mutex);
  (*cache)[key] = CachedFile{time, size, document};
  return document;
}

}  // namespace Platform::UI
