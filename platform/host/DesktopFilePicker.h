#pragma once

#include <memory>

#include "platform/storage/FilePicker.h"

namespace Platform::Host {

class HostWindow;
namespace detail {
class WeakWidget;
}

// The desktop's file dialogs, modal over the host window. They run within the desktop's loop and
// complete their task from it when the person answers; the dispatcher keeps running meanwhile.
// Only local files are offered. A save answer's file is created empty when missing; an existing
// one is replaced only after the person has confirmed it.
//
// Needs an open Desktop; used on the thread that runs the desktop's loop. The window may go away
// first: later dialogs then have no parent, and open ones close as cancelled.
class DesktopFilePicker final : public Storage::IFilePickerService {
 public:
  explicit DesktopFilePicker(const HostWindow& parent);
  ~DesktopFilePicker() override;

  Threading::Task<std::shared_ptr<Storage::StorageFile>> PickSaveFileAsync(Storage::SaveFileRequest request) override;
  Threading::Task<std::vector<std::shared_ptr<Storage::StorageFile>>> PickOpenFilesAsync(
      Storage::OpenFileRequest request) override;

 private:
  std::unique_ptr<detail::WeakWidget> parent_;
};

}  // namespace Platform::Host
