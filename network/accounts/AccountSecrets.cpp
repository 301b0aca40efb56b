/*
 * Reads, writes and removes named secrets in the default credential store, with a process-wide map
 * behind it for secrets the store refused. A read asks the store first and turns to the map only
 * when the store fails or has nothing. A successful write and a removal both drop the map's entry,
 * so an outdated value cannot come back from there.
 */
#include "network/accounts/AccountSecrets.h"

#include <map>

#include "network/accounts/CredentialNames.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/security/CredentialStore.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

namespace {

// The transparent comparator lets find take a string_view without building a std::string.
Platform::Runtime::GlobalSlot<std::map<std::string, std::string, std::less<>>> g_held;

const std::string& Resource() {
  static const std::string resource(CredentialNames::Resource);
  return resource;
}

// The store's own text describes the failure; it never holds the secret. The name says which.
void LogFailure(std::string_view what, std::string_view name) {
  std::string detail;
  try {
    // Raises the exception being handled again to get at its text, so LogFailure may be called
    // only from inside a catch block; with nothing in flight this would end the process.
    throw;
  } catch (const std::exception& error) {
    detail = error.what();
  } catch (...) {
    detail = "unknown failure";
  }
  Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::UnauthorizedAccessException(
      "The credential " + std::string(name) + " could not be " + std::string(what) + ": " + detail)));
}

}  // namespace

std::optional<std::optional<std::string>> AccountSecrets::TryReadStored(std::string_view name) {
  try {
    return Platform::Security::CredentialStore::Default()->Retrieve(Resource(), std::string(name));
  } catch (...) {
    LogFailure("read", name);
    return std::nullopt;
  }
}

std::optional<std::string> AccountSecrets::Read(std::string_view name) {
  // An unreadable store and a store without the secret both lead on to the map.
  if (auto stored = TryReadStored(name); stored && *stored) return *stored;
  return g_held.With([&](auto& held) -> std::optional<std::string> {
    auto found = held.find(name);
    if (found == held.end()) return std::nullopt;
    return found->second;
  });
}

bool AccountSecrets::Write(std::string_view name, const std::string& secret, OnRefusal onRefusal) {
  try {
    Platform::Security::CredentialStore::Default()->Store(Resource(), std::string(name), secret);
    g_held.With([&](auto& held) {
      if (auto found = held.find(name); found != held.end()) held.erase(found);
    });
    return true;
  } catch (...) {
    LogFailure("stored", name);
  }
  // Under Drop nothing is kept here, and false tells the caller that its own copy is the only one.
  if (onRefusal == OnRefusal::HoldInMemory) g_held.With([&](auto& held) { held.insert_or_assign(std::string(name), secret); });
  return false;
}

void AccountSecrets::Remove(std::string_view name) {
  g_held.With([&](auto& held) {
    if (auto found = held.find(name); found != held.end()) held.erase(found);
  });
  try {
    Platform::Security::CredentialStore::Default()->Remove(Resource(), std::string(name));
  } catch (...) {
    LogFailure("removed", name);
  }
}

}  // namespace LumivaPro::Network
