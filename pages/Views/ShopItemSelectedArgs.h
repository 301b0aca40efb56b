#pragma once

#include <memory>
#include <utility>

#include "foundation/io/VFile.h"
#include "platform/runtime/Event.h"

namespace LumivaPro::Views {

// The file of a shop item the user chose; none for fonts, which are never served one by one.
class ShopItemSelectedArgs : public Platform::Runtime::EventArgs {
 public:
  explicit ShopItemSelectedArgs(std::shared_ptr<Lumiva::IO::VFile> selectedFile) : selectedFile_(std::move(selectedFile)) {}

  const std::shared_ptr<Lumiva::IO::VFile>& SelectedFile() const noexcept { return selectedFile_; }

 private:
  std::shared_ptr<Lumiva::IO::VFile> selectedFile_;
};

}  // namespace LumivaPro::Views
