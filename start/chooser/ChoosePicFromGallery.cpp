/*
 * Lets the user pick files and turns each into a tagged temporary copy. ChooseFile shows the
 * picker and hands the result to GetVFiles, which takes the files one after another, filling each
 * copy through CopyPickedFile and then passing it to the image service. A pick is all or nothing:
 * one failure discards the copies already made, and ChooseFile then returns an empty list.
 */
#include "start/chooser/ChoosePicFromGallery.h"

#include <exception>
#include <utility>

#include "editor/document/LoadingScope.h"
#include "foundation/io/TempStream.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/FilePicker.h"
#include "shell/LogManager.h"
#include "shell/services/ImageService.h"

namespace Lumiva::AppManager {

using Platform::Threading::Task;

Task<std::vector<ChoosePicFromGallery::File>> ChoosePicFromGallery::ChooseFile(std::vector<std::string> fileTypes,
                                                                                Recents::RecentItemType kind) {
  LumivaPro::Editor::LoadingScope loading;
  StorageFiles picked;
  try {
    Platform::Storage::FileOpenPicker picker;
    for (auto& type : fileTypes) picker.FileTypeFilter().push_back(std::move(type));
    picked = co_await picker.PickMultipleFilesAsync();
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
    co_return std::vector<File>{};
  }
  auto copies = co_await GetVFiles(std::move(picked), kind);
  co_return copies ? std::move(*copies) : std::vector<File>{};
}

namespace {

// Copies one picked file into `copy`; false for an empty file.
Task<bool> CopyPickedFile(std::shared_ptr<Platform::Storage::StorageFile> picked, std::shared_ptr<IO::VFile> copy) {
  auto source = co_await picked->OpenReadAsync();
  if (source->Size() < 1) {
    source->Close();
    co_return false;
  }
  auto target = co_await copy->OpenAsync(IO::FileMode::OpenOrCreate, IO::FileAccess::Write);
  co_await Platform::Storage::Stream::CopyAsync(source, target);
  // Flushed and closed before returning, because the caller next has the image service work on the
  // same file.
  target->Flush();
  target->Close();
  source->Close();
  co_return true;
}

}  // namespace

Task<std::optional<std::vector<ChoosePicFromGallery::File>>> ChoosePicFromGallery::GetVFiles(
    StorageFiles storageFiles, Recents::RecentItemType kind) {
  std::vector<File> copies;
  std::exception_ptr failure;
  try {
    for (const auto& picked : storageFiles) {
      if (!picked) continue;
      auto copy = IO::TempStream::GenerateTempFile();
      // The recents take an item's identity from SystemId, so picking the same file again can move
      // its item up instead of adding a second one.
      copy->SystemId(picked->FolderRelativeId());
      copy->Type(std::string(Recents::ToString(kind)));
      copy->AbsolutePathFromComp(picked->Path());
      // Listed before its content is copied, so that a copy broken off halfway is deleted with the
      // others.
      copies.push_back(copy);
      auto copying = CopyPickedFile(picked, copy);
      if (!co_await copying)
        throw Platform::Runtime::InvalidOperationException("The picked file " + picked->Name() + " is empty.");
      auto resizing = Services::ImageService::ResizeBigImageTo4k(copy);
      // A false result fails the pick only for photos; files of another kind are kept.
      if (!co_await resizing && kind == Recents::RecentItemType::Photo)
        throw Platform::Runtime::InvalidOperationException("The picked picture " + picked->Name() +
                                                           " cannot be read.");
    }
  } catch (...) {
    // co_await is not allowed inside a catch handler, so the exception is held here and the
    // deletions run after the block.
    failure = std::current_exception();
  }
  if (!failure) co_return copies;
  // Nothing of a failed pick is kept: a copy left behind would only fill the temporary folder.
  for (const auto& copy : copies) {
    try {
      auto deleting = copy->DeleteFileAsync();
      co_await deleting;
    } catch (...) {
      // A copy that cannot be removed is left to the start-up sweep of old temporary files.
    }
  }
  LumivaPro::Managers::LogManager::LogError(failure);
  co_return std::nullopt;
}

}  // namespace Lumiva::AppManager
