/*
 * Does the file work beneath the header's JSON templates. Serialize goes through WriteLocalText,
 * while the two reading templates hand ReadLocalText or ReadApplicationText to ReadOrDefault,
 * which parses the text and sends failures to the log functions. Local reads and writes both
 * prepare the folders first, so even a read can create folders and an empty file. The
 * packaged-file functions at the end log their own failures.
 */
#include "shell/JsonResourcesReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/storage/ApplicationData.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileErrors.h"
#include "platform/storage/PathResolver.h"
#include "platform/storage/StorageFile.h"
#include "shell/LogManager.h"

namespace LumivaPro::Common {

namespace {

constexpr mode_t FileMode = 0600;
constexpr mode_t FolderMode = 0700;

std::filesystem::path LocalPath(std::string_view path) {
  return Platform::Storage::PathResolver::Combine(Platform::Storage::ApplicationData::LocalFolderPath(), path);
}

// Makes the folders between the local folder and the file, each closed to other users; a folder
// that exists is closed too, since what it holds is the user's.
void PrepareFolders(const std::filesystem::path& file) {
  const auto root = Platform::Storage::ApplicationData::LocalFolderPath();
  std::filesystem::create_directories(root);
  std::filesystem::path folder = root;
  // Runs from the top down, so each parent exists before its child. A file directly in the local
  // folder gives ".", which is skipped and leaves the local folder's own mode alone.
  for (const auto& part : file.parent_path().lexically_relative(root)) {
    if (part == ".") continue;
    folder /= part;
    if (::mkdir(folder.c_str(), FolderMode) != 0 && errno != EEXIST)
      Platform::Storage::detail::ThrowFileError(errno, "create", folder);
    // mkdir's mode is cut by the umask and ignored for a folder that exists, so the mode is set
    // again explicitly.
    if (::chmod(folder.c_str(), FolderMode) != 0) Platform::Storage::detail::ThrowFileError(errno, "protect", folder);
  }
}

}  // namespace

void JsonResourcesReader::WriteLocalText(std::string_view path, const std::string& text) {
  const auto file = LocalPath(path);
  PrepareFolders(file);
  Platform::Storage::AtomicFile::Write(file, std::string_view(text), FileMode);
}

std::string JsonResourcesReader::ReadLocalText(std::string_view path) {
  const auto file = LocalPath(path);
  PrepareFolders(file);
  // FileMode applies only when this call creates the file; an existing file keeps its mode until
  // the next write replaces it.
  int descriptor = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, FileMode);
  if (descriptor < 0) Platform::Storage::detail::ThrowFileError(errno, "open", file);
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    // A signal may interrupt the read before any data arrives; that is no failure, so it is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved first, because close may overwrite errno.
      int error = errno;
      ::close(descriptor);
      Platform::Storage::detail::ThrowFileError(error, "read", file);
    }
    // Zero marks the end of the file; shorter reads before it are normal, so the loop relies on
    // this alone.
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  return text;
}

// Result() waits on the calling thread, so DeserializeFileAsync and ReadFromFileAsync do their
// reading there without suspending.
std::string JsonResourcesReader::ReadApplicationText(std::string_view uri) {
  auto file = Platform::Storage::StorageFile::GetFileFromApplicationUriAsync(std::string(uri)).Result();
  auto stream = file->OpenReadAsync().Result();
  return stream->ReadToEndAsText();
}

Platform::Threading::Task<std::optional<std::string>> JsonResourcesReader::LoadEffectFromJsonAsync(std::string filename) {
  return DeserializeFileAsync("ms-appx:///Assets/jsons/EffectJsons/" + filename);
}

Platform::Threading::Task<std::optional<std::string>> JsonResourcesReader::DeserializeFileAsync(std::string fileName) {
  try {
    co_return ReadApplicationText(fileName);
  } catch (...) {
    LogFailure(std::current_exception());
  }
  // nullopt means failure; an empty file gives an empty string instead.
  co_return std::nullopt;
}

Platform::Threading::Task<void> JsonResourcesReader::ReadFromFileStringAsync(std::string path) {
  try {
    auto file = co_await Platform::Storage::StorageFile::GetFileFromApplicationUriAsync(path);
    (void)co_await file->OpenReadAsync();
  } catch (...) {
    LogFailure(std::current_exception());
  }
}

// Builds a new exception from the path and position alone, leaving out the original message so
// that file contents do not reach the log through it.
void JsonResourcesReader::LogUnreadable(std::string_view path, const Platform::Json::JsonException& error) {
  std::string reason = "The file " + std::string(path) + " could not be read as JSON";
  if (!error.Path().empty()) reason += " at " + error.Path();
  LogFailure(std::make_exception_ptr(Platform::Json::JsonException(reason + ".")));
}

void JsonResourcesReader::LogFailure(std::exception_ptr failure) { Managers::LogManager::LogError(std::move(failure)); }

}  // namespace LumivaPro::Common
