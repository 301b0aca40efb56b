/*
 * Writes XAML into a temporary package folder, loads it through XamlReader and checks the
 * resulting trees, values and error positions. The sample classes at the top are registered with
 * the type system so that markup can create them, set their properties and find their handlers by
 * name. The fixture points the package folder at the temporary directory and drops the current
 * application resources, so App.xaml is read afresh for a test. Later parts cover bindings,
 * templates, selectors, resource lookup, parent links and the shared limit on nesting depth.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/markup/Binding.h"
#include "platform/ui/markup/BindingExpression.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/markup/ControlTemplate.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/lists/ItemsControl.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/lists/ItemsPresenter.h"
#include "platform/ui/markup/XamlValueConverters.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/markup/XamlReader.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/AppFolders.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TraceCapture.h"

namespace MarkupSamples {

using namespace Platform::UI;
using Platform::Runtime::Value;

// A model that notifies, with a nested model.
class Person : public Platform::Runtime::Object, public Platform::Runtime::INotifyPropertyChanged {
 public:
  std::string Name() const { return name_; }
  // The value is stored before the notification, so a listener that reads the property back gets
  // the new one. Setting an equal value notifies too.
  void Name(std::string value) {
    name_ = std::move(value);
    Raise("Name");
  }
  double Size() const { return size_; }
  void Size(double value) {
    size_ = value;
    Raise("Size");
  }
  std::shared_ptr<Person> Friend() const { return friend_; }
  void Friend(std::shared_ptr<Person> value) {
    friend_ = std::move(value);
    Raise("Friend");
  }
  // Changes the friend without telling anyone.
  void SetFriendQuietly(std::shared_ptr<Person> value) { friend_ = std::move(value); }
  PropertyChangedEvent& PropertyChanged() override { return changed_; }
  // shared_from_this needs an owner, so a Person has to be created through make_shared before a
  // property is set. An empty name stands for every property.
  void Raise(const std::string& name) { changed_(shared_from_this(), Platform::Runtime::PropertyChangedEventArgs(name)); }

 private:
  std::string name_;
  double size_ = 0;
  std::shared_ptr<Person> friend_;
  PropertyChangedEvent changed_;
};

// Doubles on the way to the target, halves on the way back, scaled by the parameter.
class ScaleConverter : public Platform::Runtime::Object, public IValueConverter {
 public:
  Value Convert(const Value& value, std::type_index, const Value& parameter, const std::string&) override {
    // Gives the binding tests a conversion that fails on demand: a size of -1 makes the converter
    // throw.
    if (value.As<double>() < 0) throw Platform::Runtime::InvalidOperationException("negative");
    return value.As<double>() * std::stod(parameter.As<std::string>());
  }
  Value ConvertBack(const Value& value, std::type_index, const Value& parameter, const std::string&) override {
    return value.As<double>() / std::stod(parameter.As<std::string>());
  }
};

// Serves as code-behind for the views below. Markup refers to OnTap by its name, which works
// through the registration further down.
class SampleView : public UserControl {
 public:
  int taps = 0;
  void OnTap(const std::shared_ptr<Platform::Runtime::Object>&, TappedRoutedEventArgs& args) {
    ++taps;
    // Marking the event handled ends its route, so one tap is counted once.
    args.Handled(true);
  }
};

// Records containers being prepared and cleared, in order, after the base class has done its own
// work.
class CountingItems : public ItemsControl {
 public:
  std::vector<std::string> log;

 protected:
  void PrepareContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Value& item) override {
    ItemsControl::PrepareContainerForItemOverride(element, item);
    log.push_back("prepare " + item.As<std::string>());
  }
  void ClearContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Value& item) override {
    ItemsControl::ClearContainerForItemOverride(element, item);
    log.push_back("clear " + item.As<std::string>());
  }
};

class Animal : public Platform::Runtime::Object {};
// Registered with Animal as its base, so a value that holds a Dog also answers to the Animal type
// in the selector.
class Dog : public Animal {};

// Answers the item-and-container form for animals; the item-alone form for texts.
class AnimalSelector : public DataTemplateSelector {
 public:
  std::shared_ptr<DataTemplate> AnimalTemplate() const { return animal_; }
  void AnimalTemplate(std::shared_ptr<DataTemplate> value) { animal_ = std::move(value); }
  std::shared_ptr<DataTemplate> TextTemplate() const { return text_; }
  void TextTemplate(std::shared_ptr<DataTemplate> value) { text_ = std::move(value); }
  std::vector<std::string> asked;

 protected:
  std::shared_ptr<DataTemplate> SelectTemplateCore(const Value& item, const std::shared_ptr<DependencyObject>&) override {
    asked.push_back("item and container");
    // Null means no answer from this form, which makes the caller go on to the form that takes the
    // item alone. For an animal the first answer is final.
    return item.Is<std::shared_ptr<Animal>>() ? animal_ : nullptr;
  }
  std::shared_ptr<DataTemplate> SelectTemplateCore(const Value& item) override {
    asked.push_back("item");
    // May still return null for a text when no text template was set; the text is then shown
    // without a template.
    return item.Is<std::string>() ? text_ : nullptr;
  }

 private:
  std::shared_ptr<DataTemplate> animal_, text_;
};

class TemplatedBox : public Control {
 public:
  bool applied = false;
  std::shared_ptr<DependencyObject> part;

 protected:
  void OnApplyTemplate() override {
    applied = true;
    // Template parts can be looked up once the template has been applied, so this is the place to
    // fetch them. The lookup goes by the x:Name in the template.
    part = GetTemplateChild("Part");
  }
};

}  // namespace MarkupSamples

// Registers the names that binding paths and attributes use: a path such as Friend.Size resolves
// through these entries, not through the C++ members directly. Each property passes the same name
// twice, for its getter and its setter overload.
PLATFORM_TYPE(MarkupSamples::Person) {
  using P = MarkupSamples::Person;
  type.Property("Name", &P::Name, &P::Name);
  type.Property("Size", &P::Size, &P::Size);
  type.Property("Friend", &P::Friend, &P::Friend);
}
PLATFORM_TYPE(MarkupSamples::ScaleConverter) {}
PLATFORM_TYPE(MarkupSamples::SampleView) {
  type.Base<Platform::UI::UserControl>();
  // Without this entry a Tapped="OnTap" attribute could not be matched to the member function.
  type.Method("OnTap", &MarkupSamples::SampleView::OnTap);
}
PLATFORM_TYPE(MarkupSamples::CountingItems) { type.Base<Platform::UI::ItemsControl>(); }
PLATFORM_TYPE(MarkupSamples::Animal) {}
PLATFORM_TYPE(MarkupSamples::Dog) { type.Base<MarkupSamples::Animal>(); }
PLATFORM_TYPE(MarkupSamples::AnimalSelector) {
  using S = MarkupSamples::AnimalSelector;
  type.Base<Platform::UI::DataTemplateSelector>();
  type.Property("AnimalTemplate", &S::AnimalTemplate, &S::AnimalTemplate);
  type.Property("TextTemplate", &S::TextTemplate, &S::TextTemplate);
}
PLATFORM_TYPE(MarkupSamples::TemplatedBox) { type.Base<Platform::UI::Control>(); }

namespace {

using namespace Platform::UI;
using namespace MarkupSamples;
using Platform::Runtime::Value;

// Attributes for a root element, without surrounding spaces or brackets, so callers write the
// element name and a space before it. It contains no line break, which keeps the line numbers in
// the error tests predictable. The local prefix leads to the sample classes.
constexpr const char* kHead =
    R"(xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml" xmlns:local="using:MarkupSamples")";

class MarkupTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The package folder is redirected before anything is loaded. Dropping the current application
    // resources makes the next lookup read the App.xaml written below.
    folders_.SetEnvironment("LUMIVA_PACKAGE_DIR", package_.Path().string());
    ApplicationResources::SetCurrent(nullptr);
    Write("App.xaml", std::string("<ResourceDictionary ") + kHead +
                          R"(><SolidColorBrush x:Key="AppBrush" Color="#FF00FF00"/><x:Double x:Key="unused">1</x:Double></ResourceDictionary>)");
  }
  void TearDown() override {
    // The dictionary came from this test's temporary package, so it is dropped before the base
    // class takes the rest down.
    ApplicationResources::SetCurrent(nullptr);
    UiTest::TearDown();
  }
  void Write(const std::string& name, const std::string& text) {
    auto path = package_.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is complete on disk
    // before a load. Writing the same name again replaces the old text.
    std::ofstream(path) << text;
  }
  // Writes the body and loads it back. The result is null if the root is not a T, while a markup
  // error leaves as an exception.
  template <class T>
  std::shared_ptr<T> Load(const std::string& name, const std::string& body) {
    Write(name, body);
    return std::dynamic_pointer_cast<T>(XamlReader::Load("ms-appx:///" + name));
  }
  // Returns the parse error's text, or "loaded" when nothing was thrown. That word contains none
  // of the expected fragments, so a load that wrongly succeeds fails the comparison. Other
  // exception types pass through.
  std::string LoadError(const std::string& body) {
    Write("Views/Bad.xaml", body);
    try {
      XamlReader::Load("ms-appx:///Views/Bad.xaml");
    } catch (const XamlParseException& error) {
      return error.what();
    }
    return "loaded";
  }

  // Members are destroyed in reverse order: the folder settings go first, then the directory they
  // refer to, and the slots last.
  Lumiva::Testing::RestoreGlobalSlots slots_;
  Lumiva::Testing::TempDirectory package_;
  Lumiva::Testing::AppFolders folders_;
};

// One view exercises most attribute forms: short and long thickness lists, star and auto lengths,
// enumerations, a colour with alpha, a point and attached properties. Each is compared with the
// value built in code.
TEST_F(MarkupTest, AViewGivesItsTreeNamesAndConvertedValues) {
  auto grid = Load<Grid>("Views/Tree.xaml", std::string("<Grid ") + kHead + R"( RowSpacing="2.5">
  <Grid.RowDefinitions><RowDefinition Height="Auto"/><RowDefinition Height="2*"/><RowDefinition Height="120"/></Grid.RowDefinitions>
  <Border x:Name="Frame" Grid.Row="1" Margin="4,8" Padding="1,2,3,4" CornerRadius="3" Background="#80FF0000"
          Width="Auto" Height="12.5" HorizontalAlignment="Center" Visibility="Collapsed" RenderTransformOrigin="0.5,0.5">
    <StackPanel Orientation="Horizontal"><Border x:Name="Inner" IsHitTestVisible="false"/></StackPanel>
  </Border>
</Grid>)");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->RowSpacing(), 2.5);
  ASSERT_EQ(grid->RowDefinitions().Size(), 3u);
  EXPECT_TRUE(grid->RowDefinitions().GetAt(0)->Height().IsAuto());
  EXPECT_EQ(grid->RowDefinitions().GetAt(1)->Height(), GridLength::Star(2));
  EXPECT_EQ(grid->RowDefinitions().GetAt(2)->Height(), GridLength::Pixels(120));
  auto frame = XamlReader::GetPart<Border>(*grid, "Frame");
  EXPECT_EQ(Grid::GetRow(*frame), 1);
  EXPECT_EQ(frame->Margin(), Thickness(4, 8));
  EXPECT_EQ(frame->Padding(), Thickness(1, 2, 3, 4));
  EXPECT_EQ(frame->CornerRadius(), CornerRadius(3));
  EXPECT_EQ(std::dynamic_pointer_cast<SolidColorBrush>(frame->Background())->Color(), Color::FromArgb(0x80FF0000));
  // "Auto" as a width is stored as NaN, so it is tested with isnan; an equality test would fail
  // even for the right value.
  EXPECT_TRUE(std::isnan(frame->Width()));
  EXPECT_EQ(frame->Height(), 12.5);
  EXPECT_EQ(frame->HorizontalAlignment(), HorizontalAlignment::Center);
  EXPECT_EQ(frame->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(frame->RenderTransformOrigin(), (Point{0.5, 0.5}));
  auto inner = XamlReader::GetPart<Border>(*grid, "Inner");
  EXPECT_FALSE(inner->IsHitTestVisible());
  // The StackPanel between the two borders has no name, so it is reached as the parent of the
  // inner one.
  EXPECT_EQ(inner->Parent()->Parent(), frame);
  EXPECT_EQ(frame->Parent(), grid);
  EXPECT_EQ(frame->BaseUri(), "ms-appx:///Views/Tree.xaml");
  // The address is given to nested elements as well as to the named outer one.
  EXPECT_EQ(inner->BaseUri(), "ms-appx:///Views/Tree.xaml");
}

TEST_F(MarkupTest, EachKindOfBadMarkupNamesTheFileLineAndColumn) {
  struct Case {
    std::string body;
    std::string expected;
  };
  std::string open = std::string("<Grid ") + kHead + ">\n";
  const Case cases[] = {
      {open + "  <Border>\n</Grid>", "Bad.xaml(3,"},
      {open + "  <Nothing/>\n</Grid>", "Bad.xaml(2,3): The element 'Nothing'"},
      {open + "  <Border Colour=\"Red\"/>\n</Grid>", "Bad.xaml(2,11): The property 'Colour'"},
      {open + "  <Border Width=\"wide\"/>\n</Grid>", "Bad.xaml(2,11): The value \"wide\""},
      {open + "  <Border Background=\"{StaticResource Missing}\"/>\n</Grid>", "Bad.xaml(2,11): The resource key 'Missing'"},
      {open + "  <Border Tapped=\"OnNothing\"/>\n</Grid>", "Bad.xaml(2,11): The handler 'OnNothing'"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE Grid [<!ENTITY a \"b\">]>\n" + open + "</Grid>", "Bad.xaml(2,"},
  };
  for (const auto& row : cases) {
    std::string message = LoadError(row.body);
    // Cases that end after the line number leave the column open; the rest of the row must appear
    // in the message exactly as written.
    EXPECT_NE(message.find("ms-appx:///Views/" + row.expected), std::string::npos) << message;
  }
}

// Three layers meet here: a style found by key, the style it is based on, and a keyless style that
// applies by target type. A local attribute stands above all of them.
TEST_F(MarkupTest, StylesSitBelowLocalValuesAndClearValueRevealsThem) {
  auto panel = Load<StackPanel>("Views/Styles.xaml", std::string("<StackPanel ") + kHead + R"(>
  <StackPanel.Resources>
    <Style x:Key="Base" TargetType="Border"><Setter Property="Height" Value="10"/><Setter Property="Width" Value="5"/></Style>
    <Style x:Key="Derived" TargetType="Border" BasedOn="{StaticResource Base}"><Setter Property="Height" Value="20"/></Style>
    <Style TargetType="Border"><Setter Property="Width" Value="7"/></Style>
  </StackPanel.Resources>
  <Border x:Name="Explicit" Style="{StaticResource Derived}" Width="1"/>
  <Border x:Name="Implicit" Background="{StaticResource AppBrush}"/>
</StackPanel>)");
  auto styled = XamlReader::GetPart<Border>(*panel, "Explicit");
  // Derived overrides the 10 from Base with 20, while Width 1 is the local attribute.
  EXPECT_EQ(styled->Height(), 20);
  EXPECT_EQ(styled->Width(), 1);
  styled->ClearValue(FrameworkElement::WidthProperty());
  // Clearing the local value uncovers 5, inherited from Base. The keyless style's 7 plays no part,
  // because an element with a style of its own does not also take the implicit one.
  EXPECT_EQ(styled->Width(), 5);
  auto implicitly = XamlReader::GetPart<Border>(*panel, "Implicit");
  EXPECT_EQ(implicitly->Width(), 7);
  EXPECT_EQ(std::dynamic_pointer_cast<SolidColorBrush>(implicitly->Background())->Color(), Color::FromArgb(0xFF00FF00));
}

TEST_F(MarkupTest, CodeBehindGetsItsPartsAndHandlers) {
  Write("Views/Sample.xaml", std::string("<UserControl x:Class=\"MarkupSamples.SampleView\" ") + kHead +
                                 R"(><Border x:Name="Target" Background="Red" Width="50" Height="50" Tapped="OnTap"/></UserControl>)");
  auto view = std::make_shared<SampleView>();
  // The view exists first and the markup is loaded into it, so names and handlers are attached to
  // this very object.
  XamlReader::LoadComponent(*view, "ms-appx:///Views/Sample.xaml");
  auto target = XamlReader::GetPart<Border>(*view, "Target");
  Show(view);
  auto bounds = Bounds(*target);
  // The tap lands 10 pixels inside the border, wherever layout has put it.
  Tap({bounds.X + 10, bounds.Y + 10});
  EXPECT_EQ(view->taps, 1);
  // Asking for a name that does not exist is reported at the root, (1,1). The second row asks for
  // a Grid where a Border was declared, and is reported on the line of the markup.
  const std::pair<std::string, std::string> faults[] = {
      {"Missing", "ms-appx:///Views/Sample.xaml(1,1): The part 'Missing' is missing."},
      {"Target", "ms-appx:///Views/Sample.xaml(1,"},
  };
  for (const auto& [part, expected] : faults) {
    try {
      XamlReader::GetPart<Grid>(*view, part);
      // Reached only if the lookup returned normally, which is the failure here.
      ADD_FAILURE() << part;
    } catch (const XamlParseException& error) {
      // A result of 0 from rfind with start 0 means that the message begins with the expected
      // text.
      EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
      EXPECT_NE(std::string(error.what()).find("'" + part + "'"), std::string::npos);
    }
  }
}

// The handler is written inside a template, yet it has to find its method on the view that
// declares the template, for each instance the list builds.
TEST_F(MarkupTest, HandlersInATemplateConnectToTheDeclaringFilesCodeBehind) {
  Write("Views/Sample.xaml", std::string("<UserControl x:Class=\"MarkupSamples.SampleView\" ") + kHead + R"(>
  <UserControl.Resources>
    <DataTemplate x:Key="Row"><Border Background="Red" Width="50" Height="50" Tapped="OnTap"/></DataTemplate>
  </UserControl.Resources>
  <ItemsControl x:Name="List" ItemTemplate="{StaticResource Row}"/>
</UserControl>)");
  auto view = std::make_shared<SampleView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/Sample.xaml");
  auto list = XamlReader::GetPart<ItemsControl>(*view, "List");
  // Two items make two copies of the template, which shows that the handler is not tied to the
  // first one.
  list->Items().Add(Value(std::string("first")));
  list->Items().Add(Value(std::string("second")));
  Show(view);
  for (std::size_t i = 0; i < 2; ++i) {
    auto bounds = Bounds(*list->ContainerFromIndex(i));
    Tap({bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2});
    EXPECT_EQ(view->taps, static_cast<int>(i) + 1) << "each template instance reaches the view";
  }
  // A file loaded without code-behind still refuses a handler, in a template as elsewhere.
  Write("Views/Loose.xaml", std::string("<DataTemplate ") + kHead + R"(><Border Tapped="OnTap"/></DataTemplate>)");
  auto loose = std::dynamic_pointer_cast<DataTemplate>(XamlReader::Load("ms-appx:///Views/Loose.xaml"));
  ASSERT_TRUE(loose);
  // Loading the file succeeds, since a template's content is not built until asked for. The
  // unresolved handler is reported at that point.
  EXPECT_THROW(loose->LoadContent(), XamlParseException);
}

// Follows one model through its changes. With a parameter of 2 the width is twice the friend's
// size: 4 gives 8, 5 gives 10, and replacing the friend by one with size 6 gives 12. A binding
// with a missing path uses its FallbackValue, and one whose path ends in null uses its
// TargetNullValue.
TEST_F(MarkupTest, BindingsFollowTheirPathsConvertAndFallBack) {
  Lumiva::Testing::TraceCapture trace;
  auto panel = Load<StackPanel>("Views/Bind.xaml", std::string("<StackPanel ") + kHead + R"(>
  <StackPanel.Resources><local:ScaleConverter x:Key="Scale"/></StackPanel.Resources>
  <Border x:Name="Two" Width="{Binding Friend.Size, Mode=TwoWay, Converter={StaticResource Scale}, ConverterParameter=2}"/>
  <Border x:Name="Fallback" Height="{Binding Missing, FallbackValue=3}"/>
  <Border x:Name="Null" Tag="{Binding Friend.Friend, TargetNullValue=none}"/>
  <Border x:Name="ByName" Height="{Binding Width, ElementName=Two}"/>
</StackPanel>)");
  auto model = std::make_shared<Person>();
  auto first = std::make_shared<Person>();
  first->Size(4);
  model->Friend(first);
  panel->DataContext(model);
  auto two = XamlReader::GetPart<Border>(*panel, "Two");
  EXPECT_EQ(two->Width(), 8);
  first->Size(5);
  EXPECT_EQ(two->Width(), 10);
  auto second = std::make_shared<Person>();
  second->Size(6);
  model->Friend(second);
  EXPECT_EQ(two->Width(), 12);
  // Writing to the target of a two-way binding keeps the binding and sends the value back through
  // ConvertBack: 30 / 2 = 15. The border bound by element name follows the same change.
  two->Width(30);
  EXPECT_EQ(second->Size(), 15);
  EXPECT_EQ(XamlReader::GetPart<Border>(*panel, "ByName")->Height(), 30);
  EXPECT_EQ(XamlReader::GetPart<Border>(*panel, "Fallback")->Height(), 3);
  EXPECT_EQ(XamlReader::GetPart<Border>(*panel, "Null")->Tag(), Value(std::string("none")));

  // Taken just before the failing conversion, so only the growth is tested and lines traced
  // earlier do not matter.
  auto before = trace.Lines().size();
  second->Size(-1);
  // The converter throws for -1. With no fallback given, the width returns to its default, NaN,
  // and one line is traced.
  EXPECT_TRUE(std::isnan(two->Width()));
  EXPECT_EQ(trace.Lines().size(), before + 1);

  // After this a model change no longer reaches the target, and Update has to fetch the value
  // explicitly: 2 * 2 = 4.
  panel->Bindings().StopTracking();
  second->Size(2);
  EXPECT_TRUE(std::isnan(two->Width()));
  panel->Bindings().Update();
  EXPECT_EQ(two->Width(), 4);
}

// The model outlives the view, so the binding's subscription must not own the element. Otherwise a
// long-lived model would keep each discarded view in memory.
TEST_F(MarkupTest, ADiscardedViewBoundToALivingModelIsFreed) {
  auto model = std::make_shared<Person>();
  std::weak_ptr<Border> weak;
  {
    auto element = std::make_shared<Border>();
    element->DataContext(model);
    element->SetBinding(FrameworkElement::WidthProperty(), std::make_shared<Binding>("Size"));
    weak = element;
  }
  // Raises a notification after the element has gone, so the remaining subscription has to cope
  // with a missing target before the weak pointer is checked.
  model->Size(3);
  EXPECT_TRUE(weak.expired());
}

// Elements built from a template know the control they serve through TemplatedParent but have no
// logical Parent. They still take the address of the file that declares the template.
TEST_F(MarkupTest, TemplatesBuildTheirTreesWithTemplateBindingsAndNoLogicalParent) {
  auto panel = Load<StackPanel>("Views/CanvasExplorerView.xaml", std::string("<StackPanel ") + kHead + R"(>
  <local:TemplatedBox x:Name="Box" Width="33">
    <local:TemplatedBox.Template>
      <ControlTemplate TargetType="local:TemplatedBox"><Border x:Name="Part" Width="{TemplateBinding Width}"/></ControlTemplate>
    </local:TemplatedBox.Template>
  </local:TemplatedBox>
  <ItemsControl x:Name="List">
    <ItemsControl.ItemTemplate><DataTemplate><Border Tag="{Binding}"/></DataTemplate></ItemsControl.ItemTemplate>
  </ItemsControl>
</StackPanel>)");
  Show(panel);
  auto box = XamlReader::GetPart<TemplatedBox>(*panel, "Box");
  ASSERT_TRUE(box->applied);
  auto part = std::dynamic_pointer_cast<Border>(box->part);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->Width(), 33);
  box->Width(44);
  // A template binding stays live after the template has been applied, so the later width reaches
  // the part.
  EXPECT_EQ(part->Width(), 44);
  EXPECT_EQ(part->Parent(), nullptr);
  EXPECT_EQ(part->TemplatedParent(), box);
  EXPECT_EQ(part->BaseUri(), "ms-appx:///Views/CanvasExplorerView.xaml");

  auto list = XamlReader::GetPart<ItemsControl>(*panel, "List");
  auto items = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
  items->Add(std::string("a"));
  list->ItemsSource(items);
  // The list creates its containers itself, so this one is a ContentPresenter and has no logical
  // parent either.
  auto container = std::dynamic_pointer_cast<ContentPresenter>(list->ContainerFromIndex(0));
  ASSERT_TRUE(container);
  EXPECT_EQ(container->Parent(), nullptr);
  EXPECT_NE(container->BaseUri().find("CanvasExplorerView"), std::string::npos);
  auto shown = std::dynamic_pointer_cast<Border>(container->ContentRoot());
  ASSERT_TRUE(shown);
  // A binding without a path yields the data context itself, which for an item's content is the
  // item.
  EXPECT_EQ(shown->Tag(), Value(std::string("a")));
  EXPECT_EQ(shown->DataContext(), Value(std::string("a")));
}

// Applies each kind of collection change in turn. The source goes from a b to a c b, c b, d b and
// b d before it is emptied, and the log shows which containers were made or released on the way.
TEST_F(MarkupTest, ContainersFollowEveryChangeOfAnObservableSource) {
  auto list = std::make_shared<CountingItems>();
  auto items = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
  items->Add(std::string("a"));
  items->Add(std::string("b"));
  list->ItemsSource(items);
  items->Insert(1, std::string("c"));
  items->RemoveAt(0);
  // Replacing an item releases the old container and prepares one for the new item, in that order.
  items->SetAt(0, std::string("d"));
  // A move adds no line to the log, so the container is carried along with its item.
  items->Move(0, 1);
  auto containerOfB = list->ContainerFromIndex(0);
  EXPECT_EQ(list->ItemFromContainer(*containerOfB), Value(std::string("b")));
  items->Clear();
  EXPECT_EQ(list->ItemCount(), 0u);
  // In the final clear d, by then the last item, is released before b.
  const std::vector<std::string> expected = {"prepare a", "prepare b", "prepare c", "clear a", "clear c", "prepare d", "clear d", "clear b"};
  EXPECT_EQ(list->log, expected);
}

TEST_F(MarkupTest, SelectorsAreAskedInOrderAndNeverSetTheContainersTemplate) {
  auto selector = std::make_shared<AnimalSelector>();
  auto animal = std::make_shared<DataTemplate>();
  // Stands in for markup: the template calls this function to build its content, here an empty
  // border.
  animal->SetFactory([] { return std::make_shared<Border>(); });
  selector->AnimalTemplate(animal);
  auto list = std::make_shared<ItemsControl>();
  list->ItemTemplateSelector(selector);
  list->Items().Add(std::make_shared<Dog>());
  list->Items().Add(std::string("text"));
  auto dog = std::dynamic_pointer_cast<ContentPresenter>(list->ContainerFromIndex(0));
  auto text = std::dynamic_pointer_cast<ContentPresenter>(list->ContainerFromIndex(1));
  EXPECT_TRUE(dog->ContentRoot());
  // The text template was never set: the text shows as itself.
  auto shown = std::dynamic_pointer_cast<TextBlock>(text->ContentRoot());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Text(), "text");
  // The chosen template is used for display only; the container's own property stays unset.
  EXPECT_EQ(dog->ContentTemplate(), nullptr);
  // The dog is settled by the first form. The text gets null there and is asked for a second time
  // by item alone, which makes three entries.
  EXPECT_EQ(selector->asked, (std::vector<std::string>{"item and container", "item and container", "item"}));
}

}  // namespace

namespace MarkupSamples {

// An element with a text entry property whose two-way bindings wait for focus loss.
class Entry : public Platform::UI::Control {
 public:
  // Lets the control take focus, which the tests of focus loss depend on.
  Entry() { IsTabStop(true); }
  std::string Text() const { return GetValue<std::string>(TextProperty()); }
  void Text(std::string value) { SetValue(TextProperty(), std::move(value)); }
  // The static local registers the property once, on first use, and later calls return the same
  // object. The option in its metadata sets when a two-way binding writes back by default; a
  // binding can override it with UpdateSourceTrigger.
  static const Platform::UI::DependencyProperty& TextProperty() {
    static const auto& property = Platform::UI::DependencyProperty::Register<std::string>(
        "Text", typeid(Entry),
        Platform::UI::PropertyMetadata(std::string(), Platform::UI::PropertyOptions::UpdatesSourceOnLostFocus));
    return property;
  }
};

// Counts how often a template choice is made, and hands out whatever template the test stored.
class CountingSelector : public Platform::UI::DataTemplateSelector {
 public:
  int asked = 0;
  std::shared_ptr<Platform::UI::DataTemplate> chosen;

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value&) override {
    ++asked;
    return chosen;
  }
};

}  // namespace MarkupSamples

PLATFORM_TYPE(MarkupSamples::Entry) {
  type.Base<Platform::UI::Control>();
  // Connects the dependency property to the registered type, so that markup can set and bind Text
  // on this control.
  Platform::UI::RegisterProperty(type, MarkupSamples::Entry::TextProperty(), &MarkupSamples::Entry::Text,
                                 &MarkupSamples::Entry::Text);
}

namespace {

// Needs no window or package, as the converter works on text and a type alone. Lists take commas
// or spaces, truth values ignore case, and a colour without alpha digits gets FF.
TEST(XamlValueConvertersTest, AttributeTextsBecomeValuesOfThePropertysType) {
  struct Case {
    std::string text;
    std::type_index type;
    Value expected;
  };
  const Case cases[] = {
      {"1.5", typeid(double), 1.5},
      {" -2 ", typeid(int), -2},
      {"TRUE", typeid(bool), true},
      {"4", typeid(Thickness), Thickness(4)},
      {"4,8", typeid(Thickness), Thickness(4, 8)},
      {"1 2 3 4", typeid(Thickness), Thickness(1, 2, 3, 4)},
      {"1,2,3,4", typeid(CornerRadius), CornerRadius(1, 2, 3, 4)},
      {"Auto", typeid(GridLength), GridLength::Auto()},
      {"*", typeid(GridLength), GridLength::Star()},
      {"2*", typeid(GridLength), GridLength::Star(2)},
      {"120", typeid(GridLength), GridLength::Pixels(120)},
      {"#80102030", typeid(Color), Color::FromArgb(0x80102030)},
      {"#102030", typeid(Color), Color::FromArgb(0xFF102030)},
      {"Red", typeid(Color), Colors::Red()},
      {"1.5,-2", typeid(Point), Point{1.5, -2}},
      {"3,4", typeid(Size), Size{3, 4}},
      {"1,2,3,4", typeid(Rect), Rect(1, 2, 3, 4)},
      {"Center", typeid(HorizontalAlignment), HorizontalAlignment::Center},
      {"Platform::UI::Border", typeid(Platform::Runtime::Type), Platform::Runtime::Type::Of<Border>()},
  };
  for (const auto& row : cases) {
    auto value = XamlValueConverters::FromText(row.text, row.type);
    // Stops at the first text without a result, as the value is dereferenced next.
    ASSERT_TRUE(value) << row.text;
    EXPECT_EQ(*value, row.expected) << row.text;
  }
  auto brush = XamlValueConverters::FromText("#FF00FF00", typeid(std::shared_ptr<Brush>))->As<std::shared_ptr<Brush>>();
  // Asked for the base type Brush, the converter builds a solid brush from the colour.
  EXPECT_EQ(std::dynamic_pointer_cast<SolidColorBrush>(brush)->Color(), Color::FromArgb(0xFF00FF00));
  // Near misses of the accepted forms: a comma is no decimal point, a thickness takes one, two or
  // four numbers, and a star weight may not be negative. A size may not be negative either,
  // although a point may.
  const std::pair<std::string, std::type_index> bad[] = {
      {"1,5", typeid(double)}, {"1.5", typeid(int)}, {"yes", typeid(bool)}, {"1,2,3", typeid(Thickness)},
      {"-1*", typeid(GridLength)}, {"#12345", typeid(Color)}, {"Middle", typeid(HorizontalAlignment)}, {"1", typeid(Point)},
      {"-1,2", typeid(Size)}};
  for (const auto& [text, type] : bad) EXPECT_THROW(XamlValueConverters::FromText(text, type), Platform::Runtime::FormatException) << text;
}

// Takes one value from each place in the search: Gap from the grid's own dictionary, Merged from a
// file merged into it, AppBrush from App.xaml and ItemsControlIsTabStop from the theme.
TEST_F(MarkupTest, ResourcesComeFromAncestorsMergedFilesTheApplicationAndTheTheme) {
  // Has to exist before the view is loaded, because the view's dictionary names it as a source.
  Write("Themes/Extra.xaml", std::string("<ResourceDictionary ") + kHead + R"(><x:String x:Key="Merged">merged</x:String></ResourceDictionary>)");
  auto grid = Load<Grid>("Views/Resources.xaml", std::string("<Grid ") + kHead + R"(>
  <Grid.Resources>
    <ResourceDictionary>
      <ResourceDictionary.MergedDictionaries><ResourceDictionary Source="ms-appx:///Themes/Extra.xaml"/></ResourceDictionary.MergedDictionaries>
      <x:Double x:Key="Gap">6</x:Double>
    </ResourceDictionary>
  </Grid.Resources>
  <StackPanel><Border x:Name="Deep" Width="{StaticResource Gap}" Tag="{StaticResource Merged}" Background="{StaticResource AppBrush}"
    IsHitTestVisible="{StaticResource ItemsControlIsTabStop}" DataContext="{x:Null}"/></StackPanel>
</Grid>)");
  auto deep = XamlReader::GetPart<Border>(*grid, "Deep");
  EXPECT_EQ(deep->Width(), 6);
  EXPECT_EQ(deep->Tag(), Value(std::string("merged")));
  EXPECT_TRUE(deep->Background());
  EXPECT_FALSE(deep->IsHitTestVisible());
  // The lookup from code goes through the same places as the markup did and gives an empty result
  // for an unknown key instead of throwing.
  EXPECT_EQ(deep->TryFindResource("Gap"), Value(6.0));
  EXPECT_EQ(deep->TryFindResource("ItemsControlIsTabStop"), Value(false));
  EXPECT_FALSE(deep->TryFindResource("Nothing"));
}

TEST_F(MarkupTest, AnApplicationStyleReplacesTheThemesTemplate) {
  auto themed = std::make_shared<ItemsControl>();
  // Applies the theme's template without showing the control, so the default tree can be examined
  // on its own.
  themed->ApplyTemplate();
  EXPECT_FALSE(themed->IsTabStop());
  ASSERT_TRUE(themed->ItemsPanelRoot());
  EXPECT_TRUE(std::dynamic_pointer_cast<ItemsPresenter>(themed->ItemsPanelRoot()->VisualParent()));

  Write("App.xaml", std::string("<ResourceDictionary ") + kHead + R"(>
  <Style TargetType="ItemsControl"><Setter Property="Template"><Setter.Value>
    <ControlTemplate TargetType="ItemsControl"><Border x:Name="Chrome"><ItemsPresenter/></Border></ControlTemplate>
  </Setter.Value></Setter></Style></ResourceDictionary>)");
  // The old application resources are already in use, so they must be dropped before the new
  // App.xaml can take effect.
  ApplicationResources::SetCurrent(nullptr);
  auto styled = std::make_shared<ItemsControl>();
  styled->Items().Add(std::string("x"));
  Show(styled);
  auto chrome = std::dynamic_pointer_cast<Border>(styled->VisualChild(0));
  ASSERT_TRUE(chrome);
  EXPECT_EQ(chrome->TemplatedParent(), styled);
  // Two steps up, because the panel sits in the ItemsPresenter and that sits in the Chrome border.
  EXPECT_EQ(styled->ItemsPanelRoot()->VisualParent()->VisualParent(), chrome);
  EXPECT_EQ(styled->ItemsPanelRoot()->Children().Size(), 1u);
}

TEST_F(MarkupTest, BindingSourcesIndexersAndTriggers) {
  // Entry keeps the write-back rule of its property, on focus loss, and Immediate overrides it in
  // the binding. Both are bound to the same Name, so a write from one shows in the other.
  auto panel = Load<StackPanel>("Views/Sources.xaml", std::string("<StackPanel ") + kHead + R"(>
  <local:TemplatedBox x:Name="Box" Tag="outer">
    <local:TemplatedBox.Template><ControlTemplate>
      <Border x:Name="Part" Tag="{Binding Tag, RelativeSource={RelativeSource TemplatedParent}}"/>
    </ControlTemplate></local:TemplatedBox.Template>
  </local:TemplatedBox>
  <local:Entry x:Name="Entry" Text="{Binding Name, Mode=TwoWay}"/>
  <local:Entry x:Name="Immediate" Text="{Binding Name, Mode=TwoWay, UpdateSourceTrigger=PropertyChanged}"/>
  <Border x:Name="Self" Width="7" Height="{Binding Width, RelativeSource={RelativeSource Self}}"/>
</StackPanel>)");
  auto model = std::make_shared<Person>();
  model->Name("first");
  panel->DataContext(model);
  Show(panel);
  auto box = XamlReader::GetPart<TemplatedBox>(*panel, "Box");
  // The part asks for the templated parent's Tag, so it shows the value set on the box outside the
  // template.
  EXPECT_EQ(std::dynamic_pointer_cast<Border>(box->part)->Tag(), Value(std::string("outer")));
  EXPECT_EQ(XamlReader::GetPart<Border>(*panel, "Self")->Height(), 7);

  auto entry = XamlReader::GetPart<Entry>(*panel, "Entry");
  EXPECT_EQ(entry->Text(), "first");
  ASSERT_TRUE(entry->Focus(FocusState::Programmatic));
  entry->Text("typed");
  // The text has changed but focus is still on the entry, so the model keeps its old value until
  // focus moves to the other control.
  EXPECT_EQ(model->Name(), "first");
  ASSERT_TRUE(XamlReader::GetPart<Entry>(*panel, "Immediate")->Focus(FocusState::Programmatic));
  EXPECT_EQ(model->Name(), "typed");
  entry->Text("again");
  // Writes back on request. Focus has already left this entry, so no focus loss would do it.
  entry->GetBindingExpression(Entry::TextProperty())->UpdateSource();
  EXPECT_EQ(model->Name(), "again");
  XamlReader::GetPart<Entry>(*panel, "Immediate")->Text("now");
  EXPECT_EQ(model->Name(), "now");
  EXPECT_EQ(entry->Text(), "now");

  auto list = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
  list->Add(std::string("zero"));
  list->Add(std::string("one"));
  auto indexed = std::make_shared<Border>();
  // The path is an index alone, and the source is set directly instead of coming from a data
  // context.
  auto binding = std::make_shared<Binding>("[1]");
  binding->Source(list);
  indexed->SetBinding(FrameworkElement::TagProperty(), binding);
  EXPECT_EQ(indexed->Tag(), Value(std::string("one")));
  list->Insert(0, std::string("new"));
  // The binding follows the position, not the item: after the insertion at the front, index 1
  // holds "zero".
  EXPECT_EQ(indexed->Tag(), Value(std::string("zero")));
}

// An empty property name means that anything may have changed, so the binding has to read its
// whole path again and not just the last step.
TEST_F(MarkupTest, AnEmptyNameRefreshesEveryStep) {
  auto model = std::make_shared<Person>();
  auto first = std::make_shared<Person>();
  first->Name("a");
  model->Friend(first);
  auto target = std::make_shared<Border>();
  target->DataContext(model);
  target->SetBinding(FrameworkElement::TagProperty(), std::make_shared<Binding>("Friend.Name"));
  EXPECT_EQ(target->Tag(), Value(std::string("a")));
  // Changed without notice, then announced with an empty name on the root.
  auto second = std::make_shared<Person>();
  second->Name("b");
  model->SetFriendQuietly(second);
  EXPECT_EQ(target->Tag(), Value(std::string("a")));
  model->Raise("");
  // The new friend is picked up although the message came from the root and did not name Friend.
  EXPECT_EQ(target->Tag(), Value(std::string("b")));
  second->Name("c");
  EXPECT_EQ(target->Tag(), Value(std::string("c")));
  first->Name("z");
  // The binding now listens to the second friend and has let go of the first, whose change must
  // leave the target alone.
  EXPECT_EQ(target->Tag(), Value(std::string("c")));
}

// Two separate points: a template gives a new tree on each call, and a content control asks its
// selector again only when its content really changes.
TEST_F(MarkupTest, LoadContentMakesAFreshTreeAndContentControlsChooseAgainOnlyOnRealChanges) {
  auto panel = Load<StackPanel>("Views/Data.xaml", std::string("<StackPanel ") + kHead + R"(>
  <StackPanel.Resources><DataTemplate x:Key="Item"><Border x:Name="Root"><Border x:Name="Leaf" Tag="{Binding Name}"/></Border></DataTemplate></StackPanel.Resources>
</StackPanel>)");
  auto item = panel->TryFindResource("Item")->As<std::shared_ptr<DataTemplate>>();
  auto one = std::dynamic_pointer_cast<Border>(item->LoadContent());
  auto two = std::dynamic_pointer_cast<Border>(item->LoadContent());
  ASSERT_TRUE(one && two);
  EXPECT_NE(one, two);
  EXPECT_EQ(one->Parent(), nullptr);
  // Even inside the template's tree the leaf has no logical parent, although it is the child of
  // the root border.
  EXPECT_EQ(std::dynamic_pointer_cast<Border>(one->Child())->Parent(), nullptr);
  EXPECT_EQ(one->BaseUri(), "ms-appx:///Views/Data.xaml");

  auto selector = std::make_shared<CountingSelector>();
  selector->chosen = item;
  auto control = std::make_shared<ContentControl>();
  control->ContentTemplateSelector(selector);
  auto model = std::make_shared<Person>();
  model->Name("shown");
  control->Content(model);
  // The same object is set twice on purpose; the second call must not lead to another choice.
  control->Content(model);
  EXPECT_EQ(selector->asked, 1);
  auto shown = std::dynamic_pointer_cast<Border>(control->VisualChild(0));
  ASSERT_TRUE(shown);
  // The content becomes the data context of the tree built for it, which is how the leaf's Name
  // binding finds the model.
  EXPECT_EQ(shown->DataContext(), Value(model));
  EXPECT_EQ(std::dynamic_pointer_cast<Border>(shown->Child())->Tag(), Value(std::string("shown")));
  control->Content(Value());
  control->Content(model);
  // One more question, not two: empty content is not put to the selector, but the return to the
  // model is.
  EXPECT_EQ(selector->asked, 2);
}

// The first three addresses name another scheme, a path that climbs out of the package, and a file
// that does not exist. All are reported as parse errors.
TEST_F(MarkupTest, MarkupIsReadFromThePackageOnlyAndWithinItsLimits) {
  EXPECT_THROW(XamlReader::Load("ms-appdata:///local/View.xaml"), XamlParseException);
  EXPECT_THROW(XamlReader::Load("ms-appx:///../outside.xaml"), XamlParseException);
  EXPECT_THROW(XamlReader::Load("ms-appx:///Views/Missing.xaml"), XamlParseException);
  std::string deep = std::string("<Grid ") + kHead + ">";
  // 300 nested borders are well formed, so the depth limit of 256 is what refuses them.
  for (int i = 0; i < 300; ++i) deep += "<Border>";
  for (int i = 0; i < 300; ++i) deep += "</Border>";
  deep += "</Grid>";
  EXPECT_NE(LoadError(deep).find("256 levels"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(MarkupTest, AttachedStepsOneTimeBindingsAndARootShownAgainUpdatesItsBindings) {
  auto panel = Load<StackPanel>("Views/Again.xaml", std::string("<StackPanel ") + kHead + R"(>
  <Border x:Name="Cell" Grid.Row="3"/>
  <Border x:Name="Row" Height="{Binding (Grid.Row), ElementName=Cell}"/>
  <Border x:Name="Once" Width="{Binding Size, Mode=OneTime}"/>
  <Border x:Name="Follows" Width="{Binding Size}"/>
</StackPanel>)");
  auto model = std::make_shared<Person>();
  model->Size(2);
  panel->DataContext(model);
  auto cell = XamlReader::GetPart<Border>(*panel, "Cell");
  auto row = XamlReader::GetPart<Border>(*panel, "Row");
  // The path step in parentheses names an attached property, here read from the cell found by
  // name.
  EXPECT_EQ(row->Height(), 3);
  Grid::SetRow(*cell, 5);
  EXPECT_EQ(row->Height(), 5);
  model->Size(4);
  // A one-time binding took the size of 2 when the data context was set and ignores the later 4,
  // which its neighbour follows.
  EXPECT_EQ(XamlReader::GetPart<Border>(*panel, "Once")->Width(), 2);
  auto follows = XamlReader::GetPart<Border>(*panel, "Follows");
  EXPECT_EQ(follows->Width(), 4);

  Show(panel);
  panel->Bindings().StopTracking();
  model->Size(6);
  EXPECT_EQ(follows->Width(), 4);
  // Showing another root takes the panel out of the window, so the next Show brings it back as a
  // new root. That refreshes the stopped binding from 4 to 6.
  Show(std::make_shared<Border>());
  Show(panel);
  EXPECT_EQ(follows->Width(), 6);
}

}  // namespace

namespace {

// The content is drawn inside the template's presenter but logically still belongs to the control
// that declares it, so its two parents differ.
TEST_F(MarkupTest, ATemplatesPresenterShowsTheControlsContentWhichKeepsItsLogicalParent) {
  auto panel = Load<StackPanel>("Views/Presenter.xaml", std::string("<StackPanel ") + kHead + R"(>
  <ContentControl x:Name="Host">
    <ContentControl.Template><ControlTemplate><Border x:Name="Chrome"><ContentPresenter/></Border></ControlTemplate></ContentControl.Template>
    <Border x:Name="Shown" Width="5" Height="5"/>
  </ContentControl>
</StackPanel>)");
  Show(panel);
  auto host = XamlReader::GetPart<ContentControl>(*panel, "Host");
  auto shown = XamlReader::GetPart<Border>(*panel, "Shown");
  EXPECT_TRUE(std::dynamic_pointer_cast<ContentPresenter>(shown->VisualParent()));
  EXPECT_EQ(shown->Parent(), host);
  host->Template(nullptr);
  host->UpdateLayout();
  // Without a template the control shows the content directly. A count of one means that the old
  // chrome has been removed.
  EXPECT_EQ(shown->VisualParent(), host);
  EXPECT_EQ(host->VisualChildrenCount(), 1u);
}

}  // namespace

namespace {

// A child can be held elsewhere after its container is destroyed. Its link to the logical parent
// has to become null then, for a panel, a content control and an items control alike.
TEST_F(MarkupTest, ChildrenThatOutliveTheirLogicalParentForgetIt) {
  auto kept = std::make_shared<Border>();
  auto content = std::make_shared<Border>();
  auto item = std::make_shared<Border>();
  {
    auto panel = std::make_shared<StackPanel>();
    panel->Children().Append(kept);
    EXPECT_EQ(kept->Parent(), panel);
    auto control = std::make_shared<ContentControl>();
    auto chrome = std::make_shared<ControlTemplate>();
    // This template has no presenter, so the content is never shown and is linked to the control
    // only as its logical child.
    chrome->SetFactory([] { return std::make_shared<Border>(); });
    control->Template(chrome);
    control->ApplyTemplate();
    control->Content(content);
    EXPECT_EQ(content->Parent(), control);
    auto list = std::make_shared<ItemsControl>();
    list->Items().Add(item);
    EXPECT_EQ(item->Parent(), list);
  }
  EXPECT_EQ(kept->Parent(), nullptr);
  EXPECT_EQ(content->Parent(), nullptr);
  EXPECT_EQ(item->Parent(), nullptr);
}

}  // namespace

namespace {

// A view whose element `depth` levels below the root carries `attributes`.
std::string ElementAtDepth(int depth, const std::string& attributes) {
  std::string text = std::string("<StackPanel ") + kHead + ">";
  // Starts at 1 because the named border is itself one level: depth 1 puts it directly under the
  // panel, and depth 200 adds 199 borders around it.
  for (int i = 1; i < depth; ++i) text += "<Border>";
  text += "<Border x:Name=\"Deep\" " + attributes + "/>";
  for (int i = 1; i < depth; ++i) text += "</Border>";
  return text + "</StackPanel>";
}

// A binding whose fallback is a binding, `levels` deep, the last falling back to `innermost`.
std::string NestedBindings(int levels, const std::string& innermost) {
  std::string text;
  // The opening parts are repeated first and closed together at the end, so the text grows in step
  // with the number of levels.
  for (int i = 0; i < levels; ++i) text += "{Binding Missing, FallbackValue=";
  return text + innermost + std::string(static_cast<std::size_t>(levels), '}');
}

// Hostile files must simply finish: the program's own deadline (CTest's) bounds them.
TEST_F(MarkupTest, ExtensionsNestUnderTheMarkupsDepthLimitAndAreReadInOnePass) {
  struct Row {
    int depth;
    int levels;
    std::size_t innermost;
    bool loads;
  };
  const Row rows[] = {
      {1, 200, 1, true},
      {1, 30000, 1, false},
      // Elements and the extensions on them share the limit.
      {200, 56, 1, true},
      {200, 57, 1, false},
      // Nested as far as allowed around a long text: each character is read once, not once a level.
      {1, 250, 3'000'000, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.depth) + " deep, " + std::to_string(row.levels) + " levels");
    std::string innermost(row.innermost, '7');
    std::string view = ElementAtDepth(row.depth, "Tag=\"" + NestedBindings(row.levels, innermost) + "\"");
    if (!row.loads) {
      // The deep rows must end in an ordinary parse error, which also shows that 30000 levels do
      // not exhaust the stack.
      EXPECT_NE(LoadError(view).find("nested deeper than 256 levels"), std::string::npos);
      continue;
    }
    auto panel = Load<StackPanel>("Views/Nested.xaml", view);
    ASSERT_TRUE(panel);
    // The model has no property called Missing, so the outermost binding fails and its fallback
    // becomes the tag.
    panel->DataContext(std::make_shared<Person>());
    // The tag falls back to the second binding, which falls back to the third, and so on.
    Value value = XamlReader::GetPart<Border>(*panel, "Deep")->Tag();
    int bindings = 0;
    // Unwraps one binding per round until the plain text is left.
    while (value.Is<std::shared_ptr<Binding>>()) {
      auto binding = value.As<std::shared_ptr<Binding>>();
      ASSERT_TRUE(binding->FallbackValue());
      value = *binding->FallbackValue();
      ++bindings;
    }
    // One less than the number written, because the outermost binding was used up in producing the
    // tag: 200 levels leave 199.
    EXPECT_EQ(bindings, row.levels - 1);
    EXPECT_EQ(value, Value(innermost));
  }
}

}  // namespace

namespace {

// Styles in setters' values, `levels` deep, in the resources of a panel.
std::string StylesInSetters(int levels) {
  std::string text = std::string("<StackPanel ") + kHead + "><StackPanel.Resources><Style x:Key=\"Outer\" TargetType=\"Border\">";
  // The outer style counts as the first level, so this adds one less than asked for.
  for (int i = 1; i < levels; ++i) text += "<Setter Property=\"Tag\"><Setter.Value><Style TargetType=\"Border\">";
  text += "<Setter Property=\"Tag\" Value=\"innermost\"/>";
  for (int i = 1; i < levels; ++i) text += "</Style></Setter.Value></Setter>";
  return text + "</Style></StackPanel.Resources></StackPanel>";
}

TEST_F(MarkupTest, StylesInSettersAndDictionariesMergedFromFilesNestUnderTheDepthLimit) {
  auto panel = Load<StackPanel>("Views/Styles.xaml", StylesInSetters(20));
  ASSERT_TRUE(panel);
  auto style = panel->Resources()->TryLookup("Outer")->As<std::shared_ptr<Style>>();
  // Each of the 19 rounds goes one style deeper through the first setter, which ends at the
  // twentieth style.
  for (int level = 1; level < 20; ++level) style = style->Setters().at(0)->Value().As<std::shared_ptr<Style>>();
  EXPECT_EQ(style->Setters().at(0)->Value(), Value(std::string("innermost")));
  EXPECT_NE(LoadError(StylesInSetters(30000)).find("nested deeper than 256 levels"), std::string::npos);

  // The dictionary names itself as its source, so loading it would go on without end if the depth
  // were not carried from file to file.
  Write("Views/Self.xaml", std::string("<ResourceDictionary ") + kHead + " Source=\"ms-appx:///Views/Self.xaml\"/>");
  std::string merging = std::string("<StackPanel ") + kHead +
                        "><StackPanel.Resources><ResourceDictionary Source=\"ms-appx:///Views/Self.xaml\"/>"
                        "</StackPanel.Resources></StackPanel>";
  // The cycle ends in the same depth error as nested styles do.
  EXPECT_NE(LoadError(merging).find("nested deeper than 256 levels"), std::string::npos);
}

}  // namespace
