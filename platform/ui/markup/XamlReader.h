#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace Platform::UI {

class FrameworkElement;
class NameScope;
struct TemplateContent;

// A markup file that could not be loaded: its message names the file, the line and the column.
class XamlParseException : public Runtime::Exception {
 public:
  XamlParseException(std::string file, int line, int column, const std::string& message);
  const std::string& File() const noexcept { return file_; }
  int Line() const noexcept { return line_; }
  int Column() const noexcept { return column_; }
  PLATFORM_EXCEPTION_TYPE_NAME(XamlParseException)

 private:
  std::string file_;
  int line_;
  int column_;
};

// Builds element trees from markup files of the package ("ms-appx:///Views/X.xaml" is
// assets/Views/X.xaml). Element names are registered types (the default namespace is
// Platform::UI, xmlns:p="using:A.B" maps p to A::B); attributes set properties, converted by the
// property's type; x:Name, x:Key, x:Class, {StaticResource}, {Binding}, {TemplateBinding} and
// {x:Null} are read as in XAML. Files are read without document-type processing, at most 4 MiB
// and 256 levels deep (markup extensions inside one another and dictionaries merged from other
// files count as levels); any fault fails the whole load (nothing half-built is returned). Runs on
// the user-interface thread.
class XamlReader {
 public:
  enum class Scope { Application, Theme };

  static std::shared_ptr<Runtime::Object> Load(std::string_view address);
  // Fills `self`, the code-behind object, from the file whose root element it is.
  static void LoadComponent(Runtime::Object& self, std::string_view address);
  // For markup built into the library (the theme).
  static std::shared_ptr<Runtime::Object> LoadText(std::string_view text, std::string_view address, Scope scope);
  static bool PackageFileExists(std::string_view address);

  // A named part of a loaded root; a missing part or one of another type fails with an error
  // naming the file and the part.
  template <class T>
  static std::shared_ptr<T> GetPart(const FrameworkElement& root, std::string_view name) {
    auto part = std::dynamic_pointer_cast<T>(FindPart(root, name, typeid(T)));
    if (!part) ThrowBadPart(root, name, typeid(T));
    return part;
  }

  // For templates.
  static std::shared_ptr<FrameworkElement> Instantiate(const TemplateContent& content,
                                                       const std::shared_ptr<FrameworkElement>& templatedParent,
                                                       const std::shared_ptr<NameScope>& names);
  static const std::string& AddressOf(const TemplateContent& content);

 private:
  static std::shared_ptr<Runtime::Object> FindPart(const FrameworkElement& root, std::string_view name, const std::type_info& type);
  [[noreturn]] static void ThrowBadPart(const FrameworkElement& root, std::string_view name, const std::type_info& type);
};

}  // namespace Platform::UI
