#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogues/shop/ShopPackageModel.h"
#include "tests/network/NetworkTesting.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"

namespace Lumiva::Testing {

// A fake shop on 127.0.0.1 with the backend pointed at it, in fresh local folders.
class ShopTest : public DispatcherTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Serves `body` at `path` (GET).
  void Serve(const std::string& path, std::string body, int status = 200);
  // Serves the catalogue of `type` as the backend's list envelope of `packagesJson`.
  void ServeCatalogue(const std::string& type, const std::string& packagesJson);
  std::string At(const std::string& path) const { return server.BaseUrl() + path; }

  // A package of `ids`, each item at "/<package>/<id>.bin" with its preview at "/<package>/<id>.png",
  // all served unless `serve` is false.
  std::shared_ptr<AppManager::ShopPackageModel> Package(const std::string& uid, const std::vector<std::string>& ids,
                                                        bool serve = true);
  // Every file and folder below the local folder, relative.
  std::set<std::string> LocalListing() const;
  // Requests sent to the fake shop so far.
  std::size_t Sent() const { return server.Requests().size(); }

  RestoreGlobalSlots slots;
  AppFolders folders;
  HttpTestServer server;
  std::optional<BackendAt> backend;
};

}  // namespace Lumiva::Testing
