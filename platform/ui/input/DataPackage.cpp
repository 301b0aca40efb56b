/*
 * Reads data from a view that has one of two sources: content captured from a package, or an offer
 * whose readers run only on request. When an offer is present, it alone decides which formats are
 * listed. Missing data is reported through a failed task, not thrown at the call.
 */
#include "platform/ui/input/DataPackage.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"

namespace Platform::UI {

namespace {

// The coroutine takes its own shared pointer, so the offer stays alive while the read is pending,
// even if the view is gone.
Threading::Task<std::string> ReadText(std::shared_ptr<DataPackageView::Offer> offer) {
  auto text = co_await offer->readText();
  if (!text) throw Runtime::InvalidOperationException("The data holds no text.");
  co_return *text;
}

}  // namespace

bool DataPackageView::Contains(std::string_view format) const {
  if (offer_) return std::find(offer_->formats.begin(), offer_->formats.end(), format) != offer_->formats.end();
  // Text counts as present once set, even when it is an empty string.
  if (format == StandardDataFormats::Text) return content_.text.has_value();
  if (format == StandardDataFormats::Bitmap) return content_.bitmap != nullptr;
  return false;
}

std::vector<std::string> DataPackageView::AvailableFormats() const {
  if (offer_) return offer_->formats;
  std::vector<std::string> formats;
  if (content_.text) formats.emplace_back(StandardDataFormats::Text);
  if (content_.bitmap) formats.emplace_back(StandardDataFormats::Bitmap);
  return formats;
}

Threading::Task<std::string> DataPackageView::GetTextAsync() const {
  // An offer without text falls through to `content_`, which is empty in such a view, so the task
  // fails.
  if (offer_ && Contains(StandardDataFormats::Text)) return ReadText(offer_);
  if (!content_.text)
    return Threading::TaskFactory::FromException<std::string>(
        std::make_exception_ptr(Runtime::InvalidOperationException("The data holds no text.")));
  return Threading::TaskFactory::FromResult(*content_.text);
}

Threading::Task<std::shared_ptr<Graphics::Bitmap>> DataPackageView::GetBitmapAsync() const {
  if (offer_ && Contains(StandardDataFormats::Bitmap)) return offer_->readBitmap();
  if (!content_.bitmap)
    return Threading::TaskFactory::FromException<std::shared_ptr<Graphics::Bitmap>>(
        std::make_exception_ptr(Runtime::InvalidOperationException("The data holds no bitmap.")));
  return Threading::TaskFactory::FromResult(content_.bitmap);
}

}  // namespace Platform::UI
