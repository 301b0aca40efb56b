/*
 * Holds the data that passes between a frame, its pages and its event handlers during a
 * navigation. The cancel arguments go out first and bring back a decision; then either the failure
 * arguments or the final navigation arguments follow. PageStackEntry is what the frame keeps of a
 * page in its history.
 */
#pragma once

#include <exception>
#include <memory>

#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

// Frame passes New, Back or Forward, and the mode decides how its two stacks move.
enum class NavigationMode { New = 0, Back = 1, Forward = 2, Refresh = 3 };

// One instance serves a whole navigation: the old page, the Navigated handlers and the new page
// all receive it, read-only.
class NavigationEventArgs {
 public:
  NavigationEventArgs(std::shared_ptr<Runtime::Object> content, Runtime::Value parameter,
                      Runtime::Type sourcePageType, UI::NavigationMode mode)
      : content_(std::move(content)), parameter_(std::move(parameter)), type_(sourcePageType), mode_(mode) {}

  // The page navigated to.
  const std::shared_ptr<Runtime::Object>& Content() const noexcept { return content_; }
  const Runtime::Value& Parameter() const noexcept { return parameter_; }
  Runtime::Type SourcePageType() const noexcept { return type_; }
  // The accessor hides the enum's name inside the class, hence the UI:: qualifier on the type.
  UI::NavigationMode NavigationMode() const noexcept { return mode_; }

 private:
  std::shared_ptr<Runtime::Object> content_;
  Runtime::Value parameter_;
  Runtime::Type type_;
  UI::NavigationMode mode_;
};

// Raised before a navigation; Cancel keeps the current page.
class NavigatingCancelEventArgs {
 public:
  NavigatingCancelEventArgs(Runtime::Value parameter, Runtime::Type sourcePageType, UI::NavigationMode mode)
      : parameter_(std::move(parameter)), type_(sourcePageType), mode_(mode) {}

  const Runtime::Value& Parameter() const noexcept { return parameter_; }
  Runtime::Type SourcePageType() const noexcept { return type_; }
  UI::NavigationMode NavigationMode() const noexcept { return mode_; }
  bool Cancel() const noexcept { return cancel_; }
  // Navigating handlers share this one flag, so a later handler can also withdraw a cancel.
  void Cancel(bool value) noexcept { cancel_ = value; }

 private:
  Runtime::Value parameter_;
  Runtime::Type type_;
  UI::NavigationMode mode_;
  bool cancel_ = false;
};

// The page could not be created. Unless a handler sets Handled, Navigate rethrows the error.
class NavigationFailedEventArgs {
 public:
  NavigationFailedEventArgs(std::exception_ptr exception, Runtime::Type sourcePageType)
      : exception_(std::move(exception)), type_(sourcePageType) {}

  const std::exception_ptr& Exception() const noexcept { return exception_; }
  Runtime::Type SourcePageType() const noexcept { return type_; }
  bool Handled() const noexcept { return handled_; }
  void Handled(bool value) noexcept { handled_ = value; }

 private:
  // Keeps the exception alive for as long as the arguments or a copy of the pointer exist.
  std::exception_ptr exception_;
  Runtime::Type type_;
  bool handled_ = false;
};

// A page a frame can go back or forward to.
struct PageStackEntry {
  // Empty in a frame's current entry until its first successful navigation.
  Runtime::Type SourcePageType;
  // Handed over again when the entry is revisited, since the new page knows nothing of the earlier
  // one.
  Runtime::Value Parameter;
};

}  // namespace Platform::UI
