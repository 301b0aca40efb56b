/*
 * Checks that markup can reach the localised texts, first through type information and then
 * through a real binding. The first test looks up the registered types and reads the table through
 * the property entry. The second writes a small package to a temporary folder, points the
 * environment at it and loads a view whose Tag is bound to a text. The package, the cleared
 * resources and the culture must all be in place before the view is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"
#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/markup/XamlReader.h"
#include "strings/LocalizedStrings.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

namespace {

using Platform::Runtime::Type;
using Platform::Runtime::Value;

// Types are looked up with :: in the name but report their full name with dots. The source can be
// created from its type, as a markup element needs, while the table cannot and is reached only
// through the property.
TEST(StringsTypeInformationTest, TheBindingSourceAndTheTableAreDescribedByTheirThreeEntries) {
  Type strings = Type::FindByName("LocalizeRes::LocalizedStrings");
  ASSERT_TRUE(strings);
  EXPECT_EQ(strings.FullName(), "LocalizeRes.LocalizedStrings");
  EXPECT_EQ(strings.BaseType().ShortName(), "Object");
  EXPECT_TRUE(strings.CanCreateInstance());
  EXPECT_EQ(strings.MemberNames(), std::vector<std::string>{"LocalizedResources"});
  const auto* member = strings.GetProperty("LocalizedResources");
  ASSERT_NE(member, nullptr);
  EXPECT_FALSE(member->CanWrite());
  EXPECT_EQ(member->ValueTypeName(), "std::shared_ptr<LocalizeRes::Resources::AppResources>");
  Type table = Type::FindByName("LocalizeRes::Resources::AppResources");
  EXPECT_EQ(table.FullName(), "LocalizeRes.Resources.AppResources");
  EXPECT_FALSE(table.CanCreateInstance());
  EXPECT_TRUE(table.MemberNames().empty());

  auto made = strings.CreateInstance();
  auto first = member->GetValue(*made).As<std::shared_ptr<LocalizeRes::Resources::AppResources>>();
  EXPECT_EQ(first, LocalizeRes::Resources::AppResources::Instance());
  // A second, newly created source must give an equal value, so the property hands out the shared
  // table and not one per object.
  EXPECT_EQ(member->GetValue(*strings.CreateInstance()), Value(first));
  // The property belongs to LocalizedStrings, so reading it on the table object must throw rather
  // than treat that object as its owner.
  EXPECT_THROW(member->GetValue(*first), Platform::Runtime::InvalidCastException);
}

// Members are destroyed in reverse order: folders_ restores the environment before package_ goes,
// so the variable does not point at a removed folder.
class StringsMarkupTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Lumiva::Testing::RestoreGlobalSlots slots_;
  Lumiva::Testing::TempDirectory package_;
  Lumiva::Testing::AppFolders folders_;
};

TEST_F(StringsMarkupTest, AMarkupBindingThroughLocalizedStringsShowsTheEnglishText) {
  // The application's resources also hold the shell's control templates, whose types this program
  // does not register; the text table's entry is taken from them as it stands.
  const std::string entry = R"(<strings:LocalizedStrings x:Key="LocalizedStrings"/>)";
  const std::string app = Lumiva::Testing::ReadText(Lumiva::Testing::SourcePath("assets/App.xaml"));
  // Ties the reduced App.xaml to the real one: if the real entry is reworded, the test stops here
  // instead of passing on a stale copy.
  ASSERT_NE(app.find(entry), std::string::npos);
  // The entry uses the prefixes x and strings, so the new root element has to declare both for it
  // to parse.
  Lumiva::Testing::WriteText(package_.Path() / "App.xaml",
                              R"(<ResourceDictionary xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" )"
                              R"(xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml" xmlns:strings="using:LocalizeRes">)" +
                                  entry + "</ResourceDictionary>");
  std::filesystem::create_directories(package_.Path() / "Views");
  // The stream is a temporary and is closed when the statement ends, so the loader finds the whole
  // file.
  std::ofstream(package_.Path() / "Views" / "Save.xaml")
      << R"(<Border xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" )"
      << R"(Tag="{Binding LocalizedResources.gen_save, Source={StaticResource LocalizedStrings}}"/>)";
  folders_.SetEnvironment("LUMIVA_PACKAGE_DIR", package_.Path().string());
  // Drops resources set earlier in the process, so that the key is not looked up in those of
  // another test.
  Platform::UI::ApplicationResources::SetCurrent(nullptr);
  // The expected "Save" is the English text, so a culture left by another test must be cleared
  // first.
  LocalizeRes::Resources::AppResources::Culture(std::string());
  auto border = std::dynamic_pointer_cast<Platform::UI::Border>(Platform::UI::XamlReader::Load("ms-appx:///Views/Save.xaml"));
  ASSERT_TRUE(border);
  // The text has passed through the static resource, its LocalizedResources property and then
  // gen_save, a name that the table's type information does not list as a member.
  EXPECT_EQ(border->Tag(), Value(std::string("Save")));
  Platform::UI::ApplicationResources::SetCurrent(nullptr);
}

}  // namespace
