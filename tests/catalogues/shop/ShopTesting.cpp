/*
 * Builds the common ground of the shop tests: an app model, a backend pointed at the local test
 * server, and helpers that register replies and make packages whose addresses match them. SetUp
 * starts with the dispatcher and TearDown ends with it, so the backend and the services are
 * disposed of while it still stands.
 */
#include "tests/catalogues/shop/ShopTesting.h"

#include "shell/ServiceLocator.h"

namespace Lumiva::Testing {

void ShopTest::SetUp() {
  DispatcherTest::SetUp();
  InitAppModel();
  backend.emplace(folders.Local(), server.BaseUrl() + "/api/");
}

void ShopTest::TearDown() {
  backend.reset();
  LumivaPro::ServiceLocator::DisposeCurrent();
  DispatcherTest::TearDown();
}

void ShopTest::Serve(const std::string& path, std::string body, int status) {
  server.Handle("GET", path, [status, body](const RecordedRequest&, httplib::Response& reply) {
    reply.status = status;
    reply.set_content(body, "application/octet-stream");
  });
}

// The text goes in unparsed as the value of "response", so it has to be a complete JSON value.
void ShopTest::ServeCatalogue(const std::string& type, const std::string& packagesJson) {
  server.Handle("GET", "/shop/categories/" + type, [packagesJson](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content(R"({"status":"success","response":)" + packagesJson + "}", "application/json");
  });
}

std::shared_ptr<AppManager::ShopPackageModel> ShopTest::Package(const std::string& uid,
                                                                const std::vector<std::string>& ids, bool serve) {
  auto package = std::make_shared<AppManager::ShopPackageModel>();
  package->ShopItemUid(uid);
  package->Items(std::make_shared<AppManager::ShopPackageModel::ItemList::element_type>());
  for (const auto& id : ids) {
    auto item = std::make_shared<AppManager::ShopPackageItemModel>();
    item->Id(id);
    item->Url(At("/" + uid + "/" + id + ".bin"));
    item->PreviewUrl(At("/" + uid + "/" + id + ".png"));
    // Without serving, the addresses still point at the test server but have no reply registered
    // here.
    if (serve) {
      Serve("/" + uid + "/" + id + ".bin", "file " + id);
      Serve("/" + uid + "/" + id + ".png", "preview " + id);
    }
    package->Items()->Add(item);
  }
  return package;
}

// Holds relative paths of files and folders, so comparing two listings shows additions and
// removals but not changed contents.
std::set<std::string> ShopTest::LocalListing() const {
  std::set<std::string> listing;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.Local())) {
    listing.insert(std::filesystem::relative(entry.path(), folders.Local()).string());
  }
  return listing;
}

}  // namespace Lumiva::Testing
