#pragma once

#include <memory>

#include "platform/threading/Task.h"

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Explorers {

// The filter explorer as the workspace uses it.
class ILutEffectExplorer {
 public:
  virtual ~ILutEffectExplorer() = default;
  virtual bool IsQuick() const = 0;
  virtual void IsQuick(bool value) = 0;
  // The photo the effect previews are made from.
  virtual std::shared_ptr<Lumiva::IO::VFile> SourceFile() const = 0;
  virtual void SourceFile(std::shared_ptr<Lumiva::IO::VFile> value) = 0;
  // Rebuilds the previews.
  virtual Platform::Threading::Task<void> UpdateExplorer() = 0;
};

}  // namespace LumivaPro::Explorers
