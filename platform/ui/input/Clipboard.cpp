/*
 * Routes clipboard calls to one process-wide implementation that can be replaced, with an
 * in-memory one made on demand. Writing stores a view of the package and then raises the change
 * event; reading turns an empty clipboard into an empty view, so callers get no null.
 */
#include "platform/ui/input/Clipboard.h"

#include <mutex>

#include "platform/runtime/GlobalSlot.h"

namespace Platform::UI {

namespace {

class InProcessClipboard final : public IClipboard {
 public:
  void SetContent(std::shared_ptr<DataPackageView> content) override {
    std::lock_guard lock(mutex_);
    content_ = std::move(content);
  }
  std::shared_ptr<DataPackageView> GetContent() override {
    // The pointer is copied under the lock, so a concurrent SetContent cannot replace it midway.
    std::lock_guard lock(mutex_);
    return content_;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<DataPackageView> content_;
};

Runtime::GlobalSlot<std::shared_ptr<IClipboard>> g_clipboard;

std::shared_ptr<IClipboard> Current() {
  return g_clipboard.GetOrMake([] { return std::make_shared<InProcessClipboard>(); });
}

}  // namespace

std::shared_ptr<IClipboard> Clipboard::Install(std::shared_ptr<IClipboard> clipboard) {
  return g_clipboard.Exchange(std::move(clipboard));
}

void Clipboard::SetContent(const std::shared_ptr<DataPackage>& package) {
  Current()->SetContent(package ? package->GetView() : nullptr);
  // Raised after the store, so handlers that call GetContent see the new content.
  RaiseContentChanged();
}

std::shared_ptr<DataPackageView> Clipboard::GetContent() {
  if (auto content = Current()->GetContent()) return content;
  return std::make_shared<DataPackageView>(DataPackageView::Content{});
}

void Clipboard::Clear() { SetContent(nullptr); }

Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&>& Clipboard::ContentChanged() {
  // Created on first use and shared by all subscribers.
  static Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> changed;
  return changed;
}

void Clipboard::RaiseContentChanged() { ContentChanged()(nullptr, {}); }

}  // namespace Platform::UI
