#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/io/FileMode.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/Value.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/StorageFolder.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Size.h"

namespace Platform::Imaging {
class WriteableBitmap;
}

namespace Lumiva::IO {

// The application's handle on a file: a path relative to one of its folders, in "\" form (paths
// that begin with "Cache" or "Temp" live in the temporary folder, all others in the local one),
// or a package address "ms-appx:///…". It keeps no handle open and looks the file up again for
// every operation. Paths that would leave their folder (".." or absolute) are refused by the
// storage layer, so an operation on such a path gives its own failure outcome. A VFile must live
// until the operations started on it have completed.
class VFile : public Platform::Runtime::Object {
 public:
  using Task = Platform::Threading::Task<>;
  template <class T>
  using TaskOf = Platform::Threading::Task<T>;
  using Folder = std::shared_ptr<Platform::Storage::StorageFolder>;
  using TimePoint = std::chrono::system_clock::time_point;
  using Text = std::optional<std::string>;

  static constexpr const char* PackagePrefix = "ms-appx:///";
  static constexpr std::size_t CopyBufferSize = 40960;
  static constexpr int OpenAttempts = 1024;
  static constexpr int OpenRetryDelayMs = 30;

  VFile() = default;
  explicit VFile(std::string filePath, std::string originSources = "");
  VFile(std::string filePath, Folder folder, std::string photoId = "", std::string absolutePath = "",
        std::string originSources = "");

  // ---- metadata carried with the file ----
  const Text& PhotoId() const { return photoId_; }
  void PhotoId(Text value) { photoId_ = std::move(value); }
  const Text& AbsolutePathFromComp() const { return absolutePathFromComp_; }
  void AbsolutePathFromComp(Text value) { absolutePathFromComp_ = std::move(value); }
  const std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>>& HiddenTags() const {
    return hiddenTags_;
  }
  void HiddenTags(std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>> value) {
    hiddenTags_ = std::move(value);
  }
  const Text& Type() const { return type_; }
  void Type(Text value) { type_ = std::move(value); }
  const Text& SystemId() const { return systemId_; }
  void SystemId(Text value) { systemId_ = std::move(value); }
  const Platform::Runtime::Value& Tag() const { return tag_; }
  void Tag(Platform::Runtime::Value value) { tag_ = std::move(value); }
  const Text& OriginSources() const { return originSources_; }
  void OriginSources(Text value) { originSources_ = std::move(value); }
  const Text& SourcePath() const { return sourcePath_; }
  void SourcePath(Text value) { sourcePath_ = std::move(value); }
  bool IsSticker() const { return isSticker_; }
  void IsSticker(bool value) { isSticker_ = value; }
  bool IsEdited() const { return isEdited_; }
  void IsEdited(bool value) { isEdited_ = value; }
  bool IsCameraCaptured() const { return isCameraCaptured_; }
  void IsCameraCaptured(bool value) { isCameraCaptured_ = value; }
  bool NoneNormalOrientation() const { return noneNormalOrientation_; }
  void NoneNormalOrientation(bool value) { noneNormalOrientation_ = value; }

  // ---- the path ----
  const std::string& FilePath() const { return filePath_; }
  // The last segment with its extension; "" for a path that is not valid.
  std::string FileName() const { return FileNameOf(filePath_); }
  // ".png"; "" when there is none or the path is not valid.
  std::string FileExtension() const;
  // The path without its last segment; "" for a path that is not valid.
  std::string FileDirectory() const { return DirectoryOf(filePath_); }
  Folder BaseFolder() const;
  // The real path of the file: the base folder's path and FilePath joined (an absolute FilePath
  // stands alone).
  std::string FileFullPath() const;
  // "file:///" and the full path: a file address a picture element can load.
  std::string ToString() const override;

  // The temporary folder for a path that begins with "Cache" or "Temp" (case-sensitive, no
  // separator needed), else the local folder; a package address is not told apart here.
  static Folder GetBaseFolder(const std::string& path);

  // ---- opening ----
  // Truncate, Append and other modes fail with NotSupportedException; Open creates a missing file.
  TaskOf<std::shared_ptr<Platform::Storage::StorageFile>> OpenAsStorageFileAsync(FileMode fileMode,
                                                                               Folder store = nullptr);
  // Null when the storage file cannot be had; a file held by another stream is tried again every
  // 30 ms (on the process clock) up to 1024 times, then null.
  TaskOf<std::shared_ptr<Platform::Storage::Stream>> OpenAsRandomStreamAsync(FileMode fileMode = FileMode::Open,
                                                                           FileAccess access = FileAccess::Read);
  // As OpenAsRandomStreamAsync, but no stream is an IOException.
  TaskOf<std::shared_ptr<Platform::Storage::Stream>> OpenAsync(FileMode mode, FileAccess access);
  TaskOf<std::shared_ptr<Platform::Storage::Stream>> OpenAsync() { return OpenAsync(FileMode::Open, FileAccess::Read); }
  // A read-only stream over a file that exists: a missing file is a FileNotFoundException and is
  // never created. What an upload sends is opened this way.
  TaskOf<std::shared_ptr<Platform::Storage::Stream>> OpenExistingForReadAsync();
  TaskOf<std::vector<std::uint8_t>> ReadFileByBites();

  // ---- existence and deletion ----
  TaskOf<bool> FileExistsAsync();
  Task DeleteFileAsync();
  // Fire and forget; every failure is swallowed.
  void TryDeleteFileAsync();

  // ---- copy and move ----
  // Copies the content into a new file at `destinationFullPath` (a relative path like any other);
  // a copy that fails or is cancelled leaves no destination file behind.
  TaskOf<std::shared_ptr<VFile>> CopyFileAsync(std::string destinationFullPath,
                                               Platform::Threading::CancellationToken token);
  // Copies into the base folder under `destinationPath` followed directly by FileName, replacing.
  TaskOf<std::shared_ptr<VFile>> CopyFileAsync(std::string destinationPath, std::string photoId = "",
                                               std::string absolutePath = "");
  // Fails when the destination exists; may cross between the local and the temporary folder.
  Task MoveFileAsync(std::string destinationFullPath);
  Task RenameAsync(std::string name);

  // ---- folders ----
  static TaskOf<std::vector<std::shared_ptr<VFile>>> GetFilesAsync(std::string directoryPath);
  static TaskOf<std::shared_ptr<VFile>> GetFile(std::string filePath);
  // `path` begins with a separator and is taken below the local folder.
  static TaskOf<std::vector<std::string>> GetFolderByPath(std::string path);
  static Task DeleteDirectoryAsync(std::string dir);
  static TaskOf<std::shared_ptr<Platform::Storage::StorageFolder>> CreateDirectoryAsync(
      std::string directoryPath,
      Platform::Storage::CreationCollisionOption mode = Platform::Storage::CreationCollisionOption::FailIfExists);
  static TaskOf<bool> DirectoryExcists(std::string directoryPath);
  // FilePath of each result is the file's absolute path; `searchPattern` is not applied.
  static TaskOf<std::vector<std::shared_ptr<VFile>>> GetFileNamesAsync(std::string directoryPath,
                                                                      std::string searchPattern = "");

  // ---- properties ----
  TaskOf<std::map<std::string, Platform::Runtime::Value>> GetFilePropertyAsync(std::string property);
  TaskOf<TimePoint> GetLastAccessTimeAsync();
  TaskOf<TimePoint> GetLastWriteTimeAsync();

  // ---- identity ----
  // Equal paths by ordinal comparison; folder and metadata do not count.
  friend bool operator==(const VFile& a, const VFile& b) { return a.filePath_ == b.filePath_; }
  // As the platform's operator: two nulls are equal, a null and a file are not.
  static bool Equals(const std::shared_ptr<VFile>& a, const std::shared_ptr<VFile>& b);
  bool Equals(const Platform::Runtime::Object* other) const;
  std::size_t GetHashCode() const;

  // ---- pictures ----
  // Thumbnails are fractions of the picture's full-size frame (FullSizeFrame), written as PNG into
  // new temporary files. A failure never raises: each operation has its own failure result.
  using FileTypeChoices = std::vector<std::pair<std::string, std::vector<std::string>>>;
  using IconBitmap = std::shared_ptr<Platform::Imaging::WriteableBitmap>;

  // The largest frame of the aspect ratio width / height that holds about
  // LumivaConst::ImageMaxPixelCount pixels, in whole pixels.
  static Platform::UI::Size FullSizeFrame(double width, double height);

  // A thumbnail of a tenth of the frame; this file itself on failure.
  TaskOf<std::shared_ptr<VFile>> GenerateIcon();
  // A thumbnail of a third of the frame, made once: kept after the first success and returned
  // from then on; null on failure.
  TaskOf<std::shared_ptr<VFile>> GetIconAsyncAsVFile();
  // A thumbnail bitmap `width` pixels wide (the frame's ratio gives the height), made once and
  // kept; null on failure.
  TaskOf<IconBitmap> GetIconAsync(double width = 250);
  // A thumbnail whose longer side is `maxSize` pixels (sides rounded down, in single precision);
  // null on failure. Nothing is kept.
  TaskOf<std::shared_ptr<VFile>> GetIcon(double maxSize = 120.0);
  // Makes the kept thumbnail bitmap anew at a third of the frame (null when that fails).
  Task SetIconAsync();

  // Shrinks a picture above LumivaConst::ImageMaxPixelCount in place to its full-size frame, as
  // PNG. True when the picture is within the limit afterwards, false on any failure.
  TaskOf<bool> ResizeImageIfLarge();
  // True while ResizeImageIfLarge runs.
  bool IsResize() const { return isResize_; }
  // The pixel width and height; failures fail the task.
  TaskOf<Platform::UI::Size> GetSize();

  // Writes this picture into `savePicker` (a file the user chose): JPEG for ".jpg" and ".jpeg" in
  // any letter case, else PNG, at the current view's logical DPI. A null target writes nothing.
  // False on any failure. Starts on the user-interface thread.
  TaskOf<bool> SaveOnDevice(std::shared_ptr<Platform::Storage::StorageFile> savePicker);
  // Asks the user for a file to save to, starting in the pictures folder with the current date and
  // time as the name; `fileTypes` are the offered choices in order (null offers "Unknown" with
  // "."). Null when the user cancels; no picker service is an InvalidOperationException.
  static TaskOf<std::shared_ptr<Platform::Storage::StorageFile>> OpenFileExplorerForSaving(
      std::optional<FileTypeChoices> fileTypes);

  // SHA-256 of the UTF-8 text in lower-case hex.
  static std::string ComputeSha256Hash(const std::string& rawData);

  static std::string FileNameOf(const std::string& path);
  static std::string DirectoryOf(const std::string& path);
  // Its folder part joined with its last segment: a trailing separator is dropped.
  static std::string NormalizedDirectory(const std::string& path);
  // `name` inside `directory`, joined with "\\" unless the directory ends in a separator.
  static std::string Combine(const std::string& directory, const std::string& name);
  // Whether two relative paths name the same file, whichever separators they use.
  static bool SamePath(const std::string& a, const std::string& b);
  // The storage file of `path` in `folder` by the collision rule of an open mode numbered as
  // FileMode (1 to 4), or the package file of a package address.
  static TaskOf<std::shared_ptr<Platform::Storage::StorageFile>> OpenStorageFile(const std::string& path,
                                                                               std::int32_t mode,
                                                                               const Folder& folder);

 private:
  static Task TryDeleteCore(std::string filePath, Folder folder);
  // Null once every attempt found the file held by another stream.
  static TaskOf<std::shared_ptr<Platform::Storage::Stream>> OpenStreamAsync(
      std::shared_ptr<Platform::Storage::StorageFile> file, FileAccess access);
  // This file as a shared handle: itself when it is owned by one, else a copy.
  std::shared_ptr<VFile> Self();


  Text photoId_;
  Text absolutePathFromComp_;
  std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>> hiddenTags_;
  Text type_;
  Text systemId_;
  Platform::Runtime::Value tag_;
  Text originSources_;
  Text sourcePath_;
  bool isSticker_ = false;
  bool isEdited_ = false;
  std::string filePath_;
  bool isCameraCaptured_ = false;
  Folder folder_;
  bool noneNormalOrientation_ = false;
  bool isResize_ = false;
  IconBitmap icon_;
  std::shared_ptr<VFile> iconFile_;
};

}  // namespace Lumiva::IO

template <>
struct std::hash<Lumiva::IO::VFile> {
  std::size_t operator()(const Lumiva::IO::VFile& file) const noexcept { return file.GetHashCode(); }
};
