#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/storage/FilePicker.h"

namespace Platform::Storage {

// A file picker that answers from a script instead of a person, and records what it was asked.
// Answers are used in order; with none left a dialog counts as cancelled. A save answer's file is
// created empty when missing, as a save dialog does.
class ScriptedFilePicker final : public IFilePickerService {
 public:
  void AnswerSave(std::filesystem::path path);
  void CancelSave();
  void AnswerOpen(std::vector<std::filesystem::path> paths);
  void CancelOpen();

  std::vector<SaveFileRequest> SaveRequests() const;
  std::vector<OpenFileRequest> OpenRequests() const;

  Threading::Task<std::shared_ptr<StorageFile>> PickSaveFileAsync(SaveFileRequest request) override;
  Threading::Task<std::vector<std::shared_ptr<StorageFile>>> PickOpenFilesAsync(
      OpenFileRequest request) override;

 private:
  mutable std::mutex mutex_;
  std::deque<std::optional<std::filesystem::path>> saveAnswers_;
  std::deque<std::vector<std::filesystem::path>> openAnswers_;
  std::vector<SaveFileRequest> saveRequests_;
  std::vector<OpenFileRequest> openRequests_;
};

}  // namespace Platform::Storage
