#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/StorageFile.h"
#include "platform/threading/Task.h"

namespace Platform::Storage {

enum class PickerLocationId {
  DocumentsLibrary = 0,
  ComputerFolder = 1,
  Desktop = 2,
  Downloads = 3,
  MusicLibrary = 5,
  PicturesLibrary = 6,
  VideosLibrary = 7,
  Unspecified = 9
};

enum class PickerViewMode { List = 0, Thumbnail = 1 };

// What a save dialog is asked: choices are shown in their order, each a name and its extensions
// (".png").
struct SaveFileRequest {
  PickerLocationId SuggestedStartLocation = PickerLocationId::Unspecified;
  std::string SuggestedFileName;
  std::vector<std::pair<std::string, std::vector<std::string>>> FileTypeChoices;
  std::string DefaultFileExtension;
};

struct OpenFileRequest {
  PickerLocationId SuggestedStartLocation = PickerLocationId::Unspecified;
  PickerViewMode ViewMode = PickerViewMode::List;
  // Extensions (".jpg") or "*".
  std::vector<std::string> FileTypeFilter;
  bool Multiple = false;
};

// Asks a person for files. The desktop host shows dialogs; tests install a ScriptedFilePicker.
// A dialog the person cancels gives null (or no files).
class IFilePickerService {
 public:
  virtual ~IFilePickerService() = default;
  virtual Threading::Task<std::shared_ptr<StorageFile>> PickSaveFileAsync(SaveFileRequest request) = 0;
  virtual Threading::Task<std::vector<std::shared_ptr<StorageFile>>> PickOpenFilesAsync(
      OpenFileRequest request) = 0;
};

class FilePickers {
 public:
  // The service every picker uses; null until the host (or a test) installs one.
  static std::shared_ptr<IFilePickerService> Service();
  static void SetService(std::shared_ptr<IFilePickerService> service);
};

// Without an installed service the pick operations fail with InvalidOperationException.
class FileSavePicker : public Runtime::Object {
 public:
  PickerLocationId SuggestedStartLocation() const { return request_.SuggestedStartLocation; }
  void SuggestedStartLocation(PickerLocationId value) { request_.SuggestedStartLocation = value; }
  const std::string& SuggestedFileName() const { return request_.SuggestedFileName; }
  void SuggestedFileName(std::string value) { request_.SuggestedFileName = std::move(value); }
  const std::string& DefaultFileExtension() const { return request_.DefaultFileExtension; }
  void DefaultFileExtension(std::string value) { request_.DefaultFileExtension = std::move(value); }
  std::vector<std::pair<std::string, std::vector<std::string>>>& FileTypeChoices() {
    return request_.FileTypeChoices;
  }

  Threading::Task<std::shared_ptr<StorageFile>> PickSaveFileAsync();

 private:
  SaveFileRequest request_;
};

class FileOpenPicker : public Runtime::Object {
 public:
  PickerLocationId SuggestedStartLocation() const { return request_.SuggestedStartLocation; }
  void SuggestedStartLocation(PickerLocationId value) { request_.SuggestedStartLocation = value; }
  PickerViewMode ViewMode() const { return request_.ViewMode; }
  void ViewMode(PickerViewMode value) { request_.ViewMode = value; }
  std::vector<std::string>& FileTypeFilter() { return request_.FileTypeFilter; }

  Threading::Task<std::shared_ptr<StorageFile>> PickSingleFileAsync();
  Threading::Task<std::vector<std::shared_ptr<StorageFile>>> PickMultipleFilesAsync();

 private:
  OpenFileRequest request_;
};

}  // namespace Platform::Storage
