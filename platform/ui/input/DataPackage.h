#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/FlagOperators.h"

namespace Platform::Graphics {
class Bitmap;
}

namespace Platform::UI {

enum class DataPackageOperation : std::uint32_t { None = 0, Copy = 1, Move = 2, Link = 4 };
template <>
struct IsFlagEnum<DataPackageOperation> : std::true_type {};

// The names of the formats a package can hold.
struct StandardDataFormats {
  static constexpr std::string_view Text = "Text";
  static constexpr std::string_view Bitmap = "Bitmap";
};

// What a package held when its view was taken; reading never changes it.
class DataPackageView : public Runtime::Object {
 public:
  struct Content {
    std::optional<std::string> text;
    std::shared_ptr<Graphics::Bitmap> bitmap;
    DataPackageOperation requestedOperation = DataPackageOperation::None;
  };
  explicit DataPackageView(Content content) : content_(std::move(content)) {}
  // Data another program offers, read only when asked for. A reader that cannot get its format
  // completes with nothing: no text, or a null bitmap.
  struct Offer {
    std::vector<std::string> formats;
    std::function<Threading::Task<std::optional<std::string>>()> readText;
    std::function<Threading::Task<std::shared_ptr<Graphics::Bitmap>>()> readBitmap;
  };
  explicit DataPackageView(Offer offer) : offer_(std::make_shared<Offer>(std::move(offer))) {}

  bool Contains(std::string_view format) const;
  std::vector<std::string> AvailableFormats() const;
  DataPackageOperation RequestedOperation() const noexcept { return content_.requestedOperation; }
  // Fail with an invalid-operation error when the view holds no such data.
  Threading::Task<std::string> GetTextAsync() const;
  Threading::Task<std::shared_ptr<Graphics::Bitmap>> GetBitmapAsync() const;

 private:
  Content content_;
  std::shared_ptr<Offer> offer_;
};

// Data handed over through the clipboard or a drag: text, a bitmap, and the operation the source
// asks for.
class DataPackage : public Runtime::Object {
 public:
  void SetText(std::string text) { content_.text = std::move(text); }
  void SetBitmap(std::shared_ptr<Graphics::Bitmap> bitmap) { content_.bitmap = std::move(bitmap); }
  DataPackageOperation RequestedOperation() const noexcept { return content_.requestedOperation; }
  void RequestedOperation(DataPackageOperation value) noexcept { content_.requestedOperation = value; }
  std::shared_ptr<DataPackageView> GetView() const { return std::make_shared<DataPackageView>(content_); }

 private:
  DataPackageView::Content content_;
};

}  // namespace Platform::UI
