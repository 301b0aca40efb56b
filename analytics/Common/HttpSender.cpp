/*
 * Posts JSON in two layers: TrySendAsync turns whatever goes wrong into a returned exception
 * pointer, and SendAsync logs that pointer and reduces it to true or false.
 */
#include "analytics/Common/HttpSender.h"

#include "platform/net/HttpClient.h"
#include "platform/net/HttpContent.h"
#include "shell/LogManager.h"

namespace LumivaPro::Analytics::Common {

using Platform::Threading::Task;

HttpSender::HttpSender(std::chrono::milliseconds timeout) : timeout_(timeout) {}

// Both strings are taken by value, so the coroutine keeps its own and the caller's may go while
// the request is pending.
Task<std::exception_ptr> HttpSender::TrySendAsync(std::string json, std::string address) {
  std::exception_ptr failure;
  try {
    Platform::Net::HttpClient client;
    client.Timeout(timeout_);
    auto content = std::make_shared<Platform::Net::StringContent>(std::move(json), "application/json");
    auto response = co_await client.PostAsync(Platform::Net::Uri(address), std::move(content));
    // Raises on a status outside 2xx, so a refusal leaves through the same catch as a lost
    // connection.
    response->EnsureSuccessStatusCode();
  } catch (...) {
    failure = std::current_exception();
  }
  co_return failure;
}

Task<bool> HttpSender::SendAsync(std::string json, std::string address) {
  std::exception_ptr failure;
  try {
    failure = co_await TrySendAsync(std::move(json), std::move(address));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) LumivaPro::Managers::LogManager::LogError(failure);
  co_return !failure;
}

}  // namespace LumivaPro::Analytics::Common
