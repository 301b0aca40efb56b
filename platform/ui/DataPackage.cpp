/*
 * Answers what a data package holds and hands it out through tasks. Each getter returns a task
 * that is already finished, so nothing is waited for, and missing data arrives as a failed task
 * instead of an exception from the call itself.
 */
#include "platform/ui/DataPackage.h"

#include "platform/runtime/Exceptions.h"

namespace Platform::UI {

bool DataPackageView::Contains(std::string_view format) const {
  if (format == StandardDataFormats::Text) return content_.text.has_value();
  // Presence decides, not length: text that was set but is empty still counts.
  if (format == StandardDataFormats::Bitmap) return content_.bitmap != nullptr;
  return false;
}

std::vector<std::string> DataPackageView::AvailableFormats() const {
  std::vector<std::string> formats;
  if (content_.text) formats.emplace_back(StandardDataFormats::Text);
  if (content_.bitmap) formats.emplace_back(StandardDataFormats::Bitmap);
  return formats;
}

Threading::Task<std::string> DataPackageView::GetTextAsync() const {
  if (!content_.text)
    return Threading::TaskFactory::FromException<std::string>(
        std::make_exception_ptr(Runtime::InvalidOperationException("The data holds no text.")));
  return Threading::TaskFactory::FromResult(*content_.text);
}

Threading::Task<std::shared_ptr<Graphics::Bitmap>> DataPackageView::GetBitmapAsync() const {
  if (!content_.bitmap)
    return Threading::TaskFactory::FromException<std::shared_ptr<Graphics::Bitmap>>(
        std::make_exception_ptr(Runtime::InvalidOperationException("The data holds no bitmap.")));
  // The result shares the package's bitmap; its pixels are not copied.
  return Threading::TaskFactory::FromResult(content_.bitmap);
}

}  // namespace Platform::UI
