/*
 * Holds one analytics event on its way into or out of the Events table. LoggerDbContext binds the
 * fields to an INSERT and then writes the new row's number back through Id(); reading a session
 * builds an object from each row and sets its Id the same way.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/Object.h"

namespace LumivaPro::Analytics::Data {

// One row of the "Events" table: a stored event item waiting for upload. Id 0 until stored.
class Event : public Platform::Runtime::Object {
 public:
  Event() = default;
  // isInstant comes last here although its column is second after the Id, so code that reads
  // columns in table order has to reorder them.
  Event(std::optional<std::string> eventJson, std::optional<std::string> sessionID,
        std::optional<std::string> timestamp, bool isInstant)
      : eventJson_(std::move(eventJson)),
        isInstantEvent_(isInstant),
        sessionId_(std::move(sessionID)),
        timestamp_(std::move(timestamp)) {}

  std::int32_t Id() const noexcept { return id_; }
  void Id(std::int32_t value) noexcept { id_ = value; }
  const std::optional<std::string>& EventJson() const noexcept { return eventJson_; }
  void EventJson(std::optional<std::string> value) { eventJson_ = std::move(value); }
  // Stored as an integer: true is written as 1, and any nonzero number reads back as true.
  bool IsInstantEvent() const noexcept { return isInstantEvent_; }
  void IsInstantEvent(bool value) noexcept { isInstantEvent_ = value; }
  const std::optional<std::string>& SessionId() const noexcept { return sessionId_; }
  void SessionId(std::optional<std::string> value) { sessionId_ = std::move(value); }
  // Unix milliseconds as decimal text; never used for ordering.
  const std::optional<std::string>& Timestamp() const noexcept { return timestamp_; }
  void Timestamp(std::optional<std::string> value) { timestamp_ = std::move(value); }

 private:
  std::int32_t id_ = 0;
  std::optional<std::string> eventJson_;
  bool isInstantEvent_ = false;
  std::optional<std::string> sessionId_;
  std::optional<std::string> timestamp_;
};

}  // namespace LumivaPro::Analytics::Data
