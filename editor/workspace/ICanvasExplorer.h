#pragma once

namespace LumivaPro::Explorers {

// The canvas explorer as the workspace uses it.
class ICanvasExplorer {
 public:
  virtual ~ICanvasExplorer() = default;
  // Notifies "IsItemsVisible" on a change.
  virtual bool IsItemsVisible() const = 0;
  virtual void IsItemsVisible(bool value) = 0;
};

}  // namespace LumivaPro::Explorers
