#include "shell/ServiceLocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/ApplicationDataContainer.h"
#include "shell/AppSettings.h"
#include "shell/LocalStorageKey.h"
#include "shell/LocalStorageManager.h"
#include "shell/ServiceRegistrations.h"
#include "shell/services/IDialogService.h"
#include "platform/threading/Task.h"
#include "shell/ViewModelBase.h"
#include "shell/services/ICommonServices.h"
#include "shell/services/IMessageService.h"
#include "shell/services/MessageService.h"
#include "tests/support/AppFolders.h"

using LumivaPro::AppSettings;
using LumivaPro::ServiceLocator;
using LumivaPro::ServiceRegistrations;
using Platform::Runtime::IDisposable;
using Platform::Runtime::IServiceProvider;
using Platform::Runtime::Object;
using Platform::Runtime::ServiceCollection;

// Stand-ins named like rows of the application's table, supplied the way their subsystems will.
namespace Stand {

// Counts calls instead of setting a flag, so a test can tell one disposal from two.
class Disposable : public Object, public IDisposable {
 public:
  void Dispose() override { ++disposals; }
  int disposals = 0;
};
// The public using-declaration lets a test read the message service straight from the view model.
class EditorViewModel : public Lumiva::ViewModelBase {
 public:
  using ViewModelBase::MessageService;
  using ViewModelBase::ViewModelBase;
};
// Offers no Dispose of its own, so disposal has to be found on the concrete object. The virtual
// destructor also makes it polymorphic, which dynamic_pointer_cast needs to get from the interface
// to the counter.
class IDrawingServices {
 public:
  virtual ~IDrawingServices() = default;
};
class DXDrawingService : public Disposable, public IDrawingServices {};
class CommandBoxViewModel : public Object {};
class GroupCommand : public Disposable {};

}  // namespace Stand

namespace {

class ServiceLocatorTest : public ::testing::Test {
 protected:
  // Runs once for the suite, before the first SetUp calls Configure. Each factory makes a new
  // object on every call, so any sharing the tests observe comes from the lifetime in the table,
  // not from the factory.
  static void SetUpTestSuite() {
    ServiceRegistrations::Provide<Stand::EditorViewModel>([](IServiceProvider& provider) {
      return std::make_shared<Stand::EditorViewModel>(
          provider.GetRequiredService<Lumiva::Services::ICommonServices>());
    });
    ServiceRegistrations::Provide<Stand::IDrawingServices>(
        [](IServiceProvider&) { return std::make_shared<Stand::DXDrawingService>(); });
    ServiceRegistrations::Provide<Stand::CommandBoxViewModel>(
        [](IServiceProvider&) { return std::make_shared<Stand::CommandBoxViewModel>(); });
    ServiceRegistrations::Provide<Stand::GroupCommand>(
        [](IServiceProvider&) { return std::make_shared<Stand::GroupCommand>(); });
  }

  void SetUp() override {
    ServiceCollection services;
    ServiceLocator::Configure(services);
    locator = ServiceLocator::Current();
  }
  void TearDown() override { ServiceLocator::DisposeCurrent(); }

  std::shared_ptr<ServiceLocator> locator;
};

}  // namespace

TEST_F(ServiceLocatorTest, TheLocatorIsOneAndTheSame) {
  EXPECT_EQ(ServiceLocator::Current(), locator);
  ServiceLocator::DisposeCurrent();
  // The fixture still holds the old locator, so its memory cannot be reused and a different
  // pointer really means a different object.
  EXPECT_NE(ServiceLocator::Current(), locator) << "after DisposeCurrent a new one is made";
}

TEST_F(ServiceLocatorTest, ScopedServicesLiveAndDieWithTheirScope) {
  auto outside = locator->GetService<Stand::EditorViewModel>();
  EXPECT_EQ(locator->GetService<Stand::EditorViewModel>(), outside) << "the default scope keeps one";
  auto command = locator->GetService<Stand::GroupCommand>();

  // The return value can be ignored: the new scope becomes current, and DisposeCurrentScope closes
  // it without a handle.
  locator->CreateScope();
  auto visit = locator->GetService<Stand::EditorViewModel>();
  // The test's own shared pointer keeps the service alive past its scope, so the counter can still
  // be read after disposal.
  auto drawing = std::dynamic_pointer_cast<Stand::DXDrawingService>(
      locator->GetService<Stand::IDrawingServices>());
  ASSERT_TRUE(drawing);
  EXPECT_NE(visit, outside);
  EXPECT_EQ(locator->GetService<Stand::GroupCommand>(), command) << "singletons span scopes";

  locator->DisposeCurrentScope();
  EXPECT_EQ(drawing->disposals, 1);
  EXPECT_EQ(command->disposals, 0) << "a scope never disposes a singleton";
  // The default scope was only covered, not replaced, so its first instance comes back.
  EXPECT_EQ(locator->GetService<Stand::EditorViewModel>(), outside);

  locator->DisposeCurrentScope();  // none open: nothing happens
  EXPECT_EQ(drawing->disposals, 1);
}

// Two scopes overlap and are closed in the order they were opened, not in reverse, so closing by
// handle must not touch whichever scope is current.
TEST_F(ServiceLocatorTest, AScopeBelongsToWhoeverMadeIt) {
  // Editor A, then editor B opened before A has unloaded.
  auto scopeA = locator->CreateScope();
  auto first = std::dynamic_pointer_cast<Stand::DXDrawingService>(
      locator->GetService<Stand::IDrawingServices>());
  auto scopeB = locator->CreateScope();
  auto second = std::dynamic_pointer_cast<Stand::DXDrawingService>(
      locator->GetService<Stand::IDrawingServices>());
  ASSERT_TRUE(first && second);
  EXPECT_NE(scopeA, scopeB);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->disposals, 0) << "opening a scope keeps the one it replaces alive";

  locator->DisposeScope(scopeA);
  EXPECT_EQ(first->disposals, 1);
  EXPECT_EQ(second->disposals, 0);
  EXPECT_EQ(locator->GetService<Stand::IDrawingServices>(), second) << "B stays current";

  locator->DisposeScope(scopeA);  // a second time: nothing happens
  EXPECT_EQ(first->disposals, 1);

  locator->DisposeScope(scopeB);
  EXPECT_EQ(second->disposals, 1);
  // The default scope has not built a drawing service in this test yet, so the lookup makes a
  // third instance.
  auto fallback = locator->GetService<Stand::IDrawingServices>();
  EXPECT_NE(fallback, second) << "with its own scope gone, resolution falls back to the default scope";

  // A null scope is ignored: the default scope keeps the instance it had.
  locator->DisposeScope(nullptr);
  EXPECT_EQ(locator->GetService<Stand::IDrawingServices>(), fallback);
}

// No DisposeCurrentScope call comes first, so the one disposal counted must come from the locator
// closing its open scope.
TEST_F(ServiceLocatorTest, DisposingTheLocatorDisposesItsCurrentScope) {
  locator->CreateScope();
  auto drawing = std::dynamic_pointer_cast<Stand::DXDrawingService>(
      locator->GetService<Stand::IDrawingServices>());
  ASSERT_TRUE(drawing);
  ServiceLocator::DisposeCurrent();
  EXPECT_EQ(drawing->disposals, 1);
}

TEST_F(ServiceLocatorTest, LifetimesComeFromTheTable) {
  locator->CreateScope();
  // Both temporaries live until the comparison ends, so two transients cannot share an address by
  // chance.
  EXPECT_NE(locator->GetService<Stand::CommandBoxViewModel>(),
            locator->GetService<Stand::CommandBoxViewModel>())
      << "a transient row";
  auto bus = locator->GetService<Lumiva::Services::IMessageService>();
  // The view model's factory resolves the common services from the provider, and those must carry
  // the same bus that a direct lookup gives.
  EXPECT_EQ(locator->GetService<Stand::EditorViewModel>()->MessageService(), bus)
      << "view models get the process-wide bus through the common services";
  locator->DisposeCurrentScope();
  EXPECT_EQ(locator->GetService<Lumiva::Services::IMessageService>(), bus);
}

TEST_F(ServiceLocatorTest, UnregisteredTypesFailOrGiveNone) {
  // No subsystem supplied the log service in this program.
  EXPECT_FALSE(ServiceRegistrations::IsProvided("ILogService"));
  // std::string is no row of the table. By default a missing service throws; passing false turns
  // that into a null pointer.
  EXPECT_THROW(locator->GetService<std::string>(), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(locator->GetService<std::string>(false), nullptr);
}

TEST_F(ServiceLocatorTest, OnlyRowsOfTheTableCanBeSupplied) {
  struct Unlisted : Object {};
  // The rejection comes from Provide itself, not from a later lookup.
  EXPECT_THROW(ServiceRegistrations::Provide<Unlisted>(
                   [](IServiceProvider&) { return std::make_shared<Unlisted>(); }),
               Platform::Runtime::ArgumentException);
  // Pins the number of rows: adding or removing one means updating this count.
  EXPECT_EQ(ServiceRegistrations::Table().size(), 71u);
}

TEST_F(ServiceLocatorTest, RegistrationsAlreadyInTheCollectionStay) {
  struct Extra : Object {};
  auto extra = std::make_shared<Extra>();
  auto ownBus = std::make_shared<Lumiva::Services::MessageService>();
  ServiceCollection services;
  services.AddSingleton<Extra>(extra);
  services.AddSingleton<Lumiva::Services::IMessageService>(ownBus);
  ServiceLocator::Configure(services);
  // SetUp has already made a locator, so it must be disposed before Current can build one from the
  // new collection.
  ServiceLocator::DisposeCurrent();
  auto current = ServiceLocator::Current();
  EXPECT_EQ(current->GetService<Extra>(), extra);
  EXPECT_EQ(current->GetService<Lumiva::Services::IMessageService>(), ownBus)
      << "a stand-in wins over the table's row";
  // A replaced service also reaches those built from it: the common services hold the supplied
  // bus.
  EXPECT_EQ(current->GetService<Lumiva::Services::ICommonServices>()->MessageService(), ownBus);
  EXPECT_TRUE(current->GetService<Stand::GroupCommand>()) << "the other rows are still added";
}

// The folder's rules (overrides, XDG folders) are the storage layer's and tested there.
TEST(AppSettingsTest, TheDatabaseLivesInTheStorageLayersLocalFolder) {
  Lumiva::Testing::AppFolders folders;
  auto local = folders.Local() / "elsewhere";
  folders.SetEnvironment("LUMIVA_DATA_DIR", local.string());
  EXPECT_EQ(AppSettings::LocalFolderPath(), Platform::Storage::ApplicationData::LocalFolderPath());
  // The full path follows the overridden folder, while the connection string keeps a relative
  // path.
  EXPECT_EQ(AppSettings::DatabaseFullPath(), local / "Database/logger.db");
  EXPECT_EQ(AppSettings::Current().SQLiteConnectionString(), "Data Source=Database/logger.db");
}

TEST(AppSettingsTest, TheApplicationsSettingsLiveInItsLocalSettings) {
  Lumiva::Testing::AppFolders folders;
  AppModel::LocalStorageManager::SetValue("rememberMe", "ana");
  // The value was written through the storage manager and is read back through AppSettings, so
  // both must use the same container. at() throws if that container was never created.
  auto container = AppSettings::Current().LocalSettings()->Containers().at(
      std::string(AppModel::LocalStorageKey::LumivaContainerKey));
  EXPECT_EQ(container->Values().Lookup("rememberMe").As<std::string>(), "ana");
}

TEST_F(ServiceLocatorTest, TheDialogServiceShowsRegisteredKindsOnly) {
  using Lumiva::Services::DialogService;
  using Lumiva::Services::IDialogService;
  using Platform::Runtime::Value;
  auto dialogs = locator->GetService<IDialogService>();
  ASSERT_TRUE(dialogs);
  // The static types differ, so plain addresses are compared. That works as long as the interface
  // part sits at the start of the DialogService object.
  EXPECT_EQ(std::static_pointer_cast<void>(locator->GetService<DialogService>()), std::static_pointer_cast<void>(dialogs));

  Platform::Threading::TaskCompletionSource<Value> closed;
  std::vector<std::string> shown;
  // The handler captures locals by reference, so this kind must not be shown after the test body
  // ends. Its task stays open until `closed` gets a result, which lets the test look at the dialog
  // before and after closing.
  locator->GetService<DialogService>()->Register("ChangePassword", [&](const Value& parameter) {
    shown.push_back(parameter.As<std::string>());
    return closed.GetTask();
  });
  auto result = dialogs->ShowAsync("ChangePassword", Value(std::string("user")));
  // Nothing pumps a dispatcher here, so the handler must have run inside ShowAsync.
  EXPECT_EQ(shown, std::vector<std::string>{"user"});
  EXPECT_FALSE(result.IsCompleted());
  closed.TrySetResult(Value(1));
  EXPECT_EQ(result.Result().As<int>(), 1);

  // An unregistered kind fails through the task: ShowAsync returns normally and Result throws.
  auto unknown = dialogs->ShowAsync("Unknown", Value());
  EXPECT_THROW(unknown.Result(), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(shown.size(), 1u);
}
