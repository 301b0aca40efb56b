/*
 * Keeps secrets by resource and user name, either in a map guarded by a mutex or in the desktop's
 * secret service through libsecret's blocking calls. CredentialStore::Default probes for the
 * service with TryCreate and falls back to the map when that returns null. Both stores report a
 * missing secret as an empty result, while a failing service call ends in an exception through
 * Fail.
 */
#include "platform/security/CredentialStore.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"

namespace Platform::Security {

namespace {

const SecretSchema* Schema() {
  // The attribute names here must match those passed to the store, lookup and clear calls, and a
  // null name ends the list. Renaming one, or the schema, would leave secrets already stored out
  // of reach.
  static const SecretSchema schema = {
      "app.lumiva.Credential",
      SECRET_SCHEMA_NONE,
      {{"resource", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Never includes the secret: only the service's own description of what went wrong.
[[noreturn]] void Fail(GError* error, const char* what) {
  // The text is copied before the error that owns it is freed; Fail takes ownership of the error,
  // so callers must not free it.
  std::string message = std::string(what) + ": " + (error ? error->message : "unknown error");
  if (error) g_error_free(error);
  throw Runtime::UnauthorizedAccessException(message);
}

Runtime::GlobalSlot<std::shared_ptr<ICredentialStore>> g_default;

}  // namespace

struct MemoryCredentialStore::Impl {
  std::mutex mutex;
  std::map<std::pair<std::string, std::string>, std::string> secrets;
};

MemoryCredentialStore::MemoryCredentialStore() : impl_(std::make_unique<Impl>()) {}
MemoryCredentialStore::~MemoryCredentialStore() = default;

void MemoryCredentialStore::Store(const std::string& resource, const std::string& userName,
                                  const std::string& secret) {
  std::lock_guard lock(impl_->mutex);
  impl_->secrets[{resource, userName}] = secret;
}

std::optional<std::string> MemoryCredentialStore::Retrieve(const std::string& resource,
                                                           const std::string& userName) {
  std::lock_guard lock(impl_->mutex);
  auto found = impl_->secrets.find({resource, userName});
  if (found == impl_->secrets.end()) return std::nullopt;
  return found->second;
}

bool MemoryCredentialStore::Remove(const std::string& resource, const std::string& userName) {
  std::lock_guard lock(impl_->mutex);
  return impl_->secrets.erase({resource, userName}) > 0;
}

std::shared_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::TryCreate() {
  // Without a session bus GLib would try to start one: never do that from a library.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as no bus.
  if (!bus || !*bus) return nullptr;
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (!service) {
    if (error) g_error_free(error);
    return nullptr;
  }
  // The proxy serves only as a probe: the store keeps no handle, and its later calls pass none.
  g_object_unref(service);
  // The constructor is private, so std::make_shared could not reach it.
  return std::shared_ptr<SecretServiceCredentialStore>(new SecretServiceCredentialStore());
}

void SecretServiceCredentialStore::Store(const std::string& resource, const std::string& userName,
                                         const std::string& secret) {
  GError* error = nullptr;
  const std::string label = resource + " (" + userName + ")";
  // The label is only for people to read; lookups go by the two attributes. The last null ends the
  // variable argument list.
  if (!secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                  &error, "resource", resource.c_str(), "user", userName.c_str(), nullptr))
    Fail(error, "The secret could not be stored");
}

std::optional<std::string> SecretServiceCredentialStore::Retrieve(const std::string& resource,
                                                                  const std::string& userName) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "resource", resource.c_str(), "user",
                                              userName.c_str(), nullptr);
  // A null result can mean a failure or no such secret, so the error is checked first.
  if (error) Fail(error, "The secret could not be read");
  if (!secret) return std::nullopt;
  std::string value(secret);
  // The buffer belongs to libsecret and must go back through its own free function, after the copy
  // is made.
  secret_password_free(secret);
  return value;
}

bool SecretServiceCredentialStore::Remove(const std::string& resource, const std::string& userName) {
  GError* error = nullptr;
  gboolean removed = secret_password_clear_sync(Schema(), nullptr, &error, "resource", resource.c_str(), "user",
                                                userName.c_str(), nullptr);
  // Without an error, a false result means that nothing matched, which the caller gets as a plain
  // false.
  if (error) Fail(error, "The secret could not be removed");
  return removed;
}

std::shared_ptr<ICredentialStore> CredentialStore::Default() {
  return g_default.GetOrMake([]() -> std::shared_ptr<ICredentialStore> {
    // The explicit return type on the lambda lets its two returns, of different pointer types,
    // both convert to the interface.
    if (auto service = SecretServiceCredentialStore::TryCreate()) return service;
    return std::make_shared<MemoryCredentialStore>();
  });
}

void CredentialStore::SetDefault(std::shared_ptr<ICredentialStore> store) { g_default.Set(std::move(store)); }

}  // namespace Platform::Security
