/*
 * Carries one crash report between the Crashes table and the code that adds or reads it.
 * LoggerDbContext binds the three texts to an INSERT, and builds an object from each row when it
 * reads the table back.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/Object.h"

namespace LumivaPro::Analytics::Data {

// One row of the "Crashes" table: a stored crash report waiting for upload. Id 0 until stored.
class Crash : public Platform::Runtime::Object {
 public:
  Crash() = default;
  // Leaves the Id at 0; rows read back get theirs through a separate Id() call.
  Crash(std::optional<std::string> crashJson, std::optional<std::string> sessionID,
        std::optional<std::string> timestamp)
      : crashJson_(std::move(crashJson)), sessionId_(std::move(sessionID)), timestamp_(std::move(timestamp)) {}

  std::int32_t Id() const noexcept { return id_; }
  // AddCrash calls this only after its commit, so a failed insert leaves the earlier Id in place.
  void Id(std::int32_t value) noexcept { id_ = value; }
  const std::optional<std::string>& CrashJson() const noexcept { return crashJson_; }
  void CrashJson(std::optional<std::string> value) { crashJson_ = std::move(value); }
  const std::optional<std::string>& SessionId() const noexcept { return sessionId_; }
  void SessionId(std::optional<std::string> value) { sessionId_ = std::move(value); }
  const std::optional<std::string>& Timestamp() const noexcept { return timestamp_; }
  void Timestamp(std::optional<std::string> value) { timestamp_ = std::move(value); }

 private:
  std::int32_t id_ = 0;
  std::optional<std::string> crashJson_;
  std::optional<std::string> sessionId_;
  std::optional<std::string> timestamp_;
};

}  // namespace LumivaPro::Analytics::Data
