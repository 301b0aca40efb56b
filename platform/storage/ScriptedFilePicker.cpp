/*
 * Plays back queued answers to file dialogs and logs each request. The save and open sides have
 * separate queues and logs, all guarded by one mutex. A pick records its request and takes the
 * front answer under the lock, then does its file work after releasing it, so answers should be
 * queued before the pick that needs them.
 */
#include "platform/storage/ScriptedFilePicker.h"

#include "platform/storage/Completed.h"
#include "platform/storage/FileOperations.h"

namespace Platform::Storage {

using Threading::Task;

void ScriptedFilePicker::AnswerSave(std::filesystem::path path) {
  std::lock_guard lock(mutex_);
  saveAnswers_.emplace_back(std::move(path));
}

void ScriptedFilePicker::CancelSave() {
  std::lock_guard lock(mutex_);
  // An empty optional holds a place in the queue: after AnswerSave(a), CancelSave(),
  // AnswerSave(b), three picks give a, null and b.
  saveAnswers_.emplace_back(std::nullopt);
}

void ScriptedFilePicker::AnswerOpen(std::vector<std::filesystem::path> paths) {
  std::lock_guard lock(mutex_);
  openAnswers_.push_back(std::move(paths));
}

// For open dialogs an empty list is the cancel mark, and the pick returns an empty vector.
void ScriptedFilePicker::CancelOpen() { AnswerOpen({}); }

std::vector<SaveFileRequest> ScriptedFilePicker::SaveRequests() const {
  // Returns a copy, so the caller can read it while other threads go on picking.
  std::lock_guard lock(mutex_);
  return saveRequests_;
}

std::vector<OpenFileRequest> ScriptedFilePicker::OpenRequests() const {
  std::lock_guard lock(mutex_);
  return openRequests_;
}

Task<std::shared_ptr<StorageFile>> ScriptedFilePicker::PickSaveFileAsync(SaveFileRequest request) {
  // The lambda holds `request` by reference, so it is usable only while this call is running.
  return detail::Completed([&]() -> std::shared_ptr<StorageFile> {
    std::optional<std::filesystem::path> answer;
    {
      std::lock_guard lock(mutex_);
      saveRequests_.push_back(std::move(request));
      if (!saveAnswers_.empty()) {
        answer = std::move(saveAnswers_.front());
        saveAnswers_.pop_front();
      }
    }
    // Reached both for a scripted cancel and for an exhausted queue; no file is touched in either
    // case.
    if (!answer) return nullptr;
    return StorageFile::FromPath(detail::CreateFile(*answer, CreationCollisionOption::OpenIfExists));
  });
}

Task<std::vector<std::shared_ptr<StorageFile>>> ScriptedFilePicker::PickOpenFilesAsync(OpenFileRequest request) {
  return detail::Completed([&] {
    std::vector<std::filesystem::path> answer;
    {
      std::lock_guard lock(mutex_);
      openRequests_.push_back(std::move(request));
      if (!openAnswers_.empty()) {
        answer = std::move(openAnswers_.front());
        openAnswers_.pop_front();
      }
    }
    // The lock is released by now, so slow file work does not hold up other callers.
    std::vector<std::shared_ptr<StorageFile>> files;
    for (auto& path : answer) {
      detail::RequireFile(path);
      files.push_back(StorageFile::FromPath(std::move(path)));
    }
    return files;
  });
}

}  // namespace Platform::Storage
