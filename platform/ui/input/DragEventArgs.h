#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "platform/ui/input/DataPackage.h"
#include "platform/ui/core/Deferral.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/core/RoutedEventArgs.h"

namespace Platform::UI {

class UIElement;

// What the drag visual shows over the current target; the target sets it in DragEnter or DragOver
// and it holds until the drag leaves that target.
class DragUIOverride {
 public:
  const std::string& Caption() const noexcept { return caption_; }
  void Caption(std::string value) { caption_ = std::move(value); }
  bool IsCaptionVisible() const noexcept { return captionVisible_; }
  void IsCaptionVisible(bool value) noexcept { captionVisible_ = value; }
  // The glyph names the operation the target accepts.
  bool IsGlyphVisible() const noexcept { return glyphVisible_; }
  void IsGlyphVisible(bool value) noexcept { glyphVisible_ = value; }
  bool IsContentVisible() const noexcept { return contentVisible_; }
  void IsContentVisible(bool value) noexcept { contentVisible_ = value; }
  void Clear() { *this = DragUIOverride(); }

 private:
  std::string caption_;
  bool captionVisible_ = true;
  bool glyphVisible_ = true;
  bool contentVisible_ = true;
};

// A position in window coordinates that handlers read relative to any element.
class DragPositionArgs {
 public:
  explicit DragPositionArgs(Point position) : position_(position) {}
  // Relative to `relativeTo`, or to the window when null.
  Point GetPosition(const std::shared_ptr<UIElement>& relativeTo) const;

 private:
  Point position_;
};

// DragEnter, DragOver, DragLeave and Drop: routed from the element under the pointer through the
// ancestors that allow drops. A Drop handler that reads the data later takes a deferral; the source
// hears the result only once every deferral is completed.
class DragEventArgs : public RoutedEventArgs, public DragPositionArgs {
 public:
  DragEventArgs(std::shared_ptr<DataPackageView> data, DataPackageOperation allowed, DataPackageOperation accepted,
                std::shared_ptr<UI::DragUIOverride> visual, Point position)
      : DragPositionArgs(position),
        data_(std::move(data)),
        allowed_(allowed),
        accepted_(accepted),
        visual_(std::move(visual)) {}

  const std::shared_ptr<DataPackageView>& DataView() const noexcept { return data_; }
  DataPackageOperation AllowedOperations() const noexcept { return allowed_; }
  DataPackageOperation AcceptedOperation() const noexcept { return accepted_; }
  void AcceptedOperation(DataPackageOperation value) noexcept { accepted_ = value; }
  // Null in DragLeave and Drop, where there is nothing left to show.
  const std::shared_ptr<UI::DragUIOverride>& DragUIOverride() const noexcept { return visual_; }

  std::shared_ptr<Deferral> GetDeferral() { return deferrals_.GetDeferral(); }
  Threading::Task<void> WhenDeferralsCompleted() { return deferrals_.WhenCompleted(); }

 private:
  std::shared_ptr<DataPackageView> data_;
  DataPackageOperation allowed_;
  DataPackageOperation accepted_;
  std::shared_ptr<UI::DragUIOverride> visual_;
  DeferralCollector deferrals_;
};

// Raised on a CanDrag element when a press on it moves past the drag threshold. The handler fills
// Data; Cancel keeps the drag from starting.
class DragStartingEventArgs : public RoutedEventArgs, public DragPositionArgs {
 public:
  explicit DragStartingEventArgs(Point position) : DragPositionArgs(position) {}

  const std::shared_ptr<DataPackage>& Data() const noexcept { return data_; }
  DataPackageOperation AllowedOperations() const noexcept { return allowed_; }
  void AllowedOperations(DataPackageOperation value) noexcept { allowed_ = value; }
  bool Cancel() const noexcept { return cancel_; }
  void Cancel(bool value) noexcept { cancel_ = value; }

 private:
  std::shared_ptr<DataPackage> data_ = std::make_shared<DataPackage>();
  DataPackageOperation allowed_ = DataPackageOperation::Copy | DataPackageOperation::Move | DataPackageOperation::Link;
  bool cancel_ = false;
};

// Raised on the source once the drag ended: the operation the target carried out, None when it
// accepted nothing or the drag was cancelled.
class DropCompletedEventArgs : public RoutedEventArgs {
 public:
  explicit DropCompletedEventArgs(DataPackageOperation result) : result_(result) {}
  DataPackageOperation DropResult() const noexcept { return result_; }

 private:
  DataPackageOperation result_;
};

// A list's items about to be dragged: the items, the data the drag carries, and Cancel.
class DragItemsStartingEventArgs : public RoutedEventArgs {
 public:
  DragItemsStartingEventArgs(std::vector<Runtime::Value> items, std::shared_ptr<DataPackage> data)
      : items_(std::move(items)), data_(std::move(data)) {}
  const std::vector<Runtime::Value>& Items() const noexcept { return items_; }
  const std::shared_ptr<DataPackage>& Data() const noexcept { return data_; }
  bool Cancel() const noexcept { return cancel_; }
  void Cancel(bool value) noexcept { cancel_ = value; }

 private:
  std::vector<Runtime::Value> items_;
  std::shared_ptr<DataPackage> data_;
  bool cancel_ = false;
};

class DragItemsCompletedEventArgs : public RoutedEventArgs {
 public:
  DragItemsCompletedEventArgs(std::vector<Runtime::Value> items, DataPackageOperation result)
      : items_(std::move(items)), result_(result) {}
  const std::vector<Runtime::Value>& Items() const noexcept { return items_; }
  DataPackageOperation DropResult() const noexcept { return result_; }

 private:
  std::vector<Runtime::Value> items_;
  DataPackageOperation result_;
};

}  // namespace Platform::UI
