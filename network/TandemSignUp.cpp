/*
 * Registers a new account. The email overloads pack their fields into a form and pass it to the
 * overload taking parameters, which posts it and gives the reply to HandleUserResponce. A photo
 * travels either as a file attached to the request or as text in the form. An exception on the way
 * leads to the same handler with a null reply.
 */
#include "network/LumivaRequestConnection.h"
#include "network/RequestController.h"
#include "network/Tandem.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Ascii.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

using Platform::Threading::Task;
using State = LoginStateEventArgs::State;

namespace {
std::string Trimmed(std::string_view text) { return std::string(Platform::Runtime::Ascii::Trim(text)); }
}  // namespace

// The name is sent as typed, while the other three fields are trimmed, the password included: "
// ann " as username goes out as "ann".
std::shared_ptr<RequestPropertyMap> Tandem::EmailForm(const std::string& name, const std::string& email,
                                                      const std::string& username, const std::string& password) {
  auto form = std::make_shared<RequestPropertyMap>();
  form->Add("name", name);
  form->Add("email", Trimmed(email));
  form->Add("username", Trimmed(username));
  form->Add("password", Trimmed(password));
  return form;
}

Task<Tandem::Result> Tandem::SignUpAsync(std::string name, std::string email, std::string username,
                                         std::string password) {
  auto form = EmailForm(name, email, username, password);
  co_return co_await SignUpAsync(form, nullptr, SignUpKind::Email, NetworkType::None).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignUpAsync(std::string name, std::string email, std::string username,
                                         std::string password, std::shared_ptr<Lumiva::IO::VFile> file) {
  auto form = EmailForm(name, email, username, password);
  co_return co_await SignUpAsync(form, std::move(file), SignUpKind::Email, NetworkType::None).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignUpAsync(std::string name, std::string email, std::string username,
                                         std::string password, Text uri) {
  auto form = EmailForm(name, email, username, password);
  // An absent or empty value leaves `photo` out of the form instead of sending it blank.
  if (uri && !uri->empty()) form->Add("photo", *uri);
  co_return co_await SignUpAsync(form, nullptr, SignUpKind::Email, NetworkType::None);
}

Task<Tandem::Result> Tandem::SignUpAsync(std::shared_ptr<RequestPropertyMap> parameters,
                                         std::shared_ptr<Lumiva::IO::VFile> file, SignUpKind kind,
                                         NetworkType provider) {
  auto self = Self();
  // Only email sign-up tests the network first; offline it returns a failed result with its own
  // reason and sends nothing.
  if (kind == SignUpKind::Email && !Platform::Net::NetworkInformation::IsNetworkAvailable()) {
    auto response = std::make_shared<Response>();
    response->reason("NoInternetConnection");
    co_return LoginStateEventArgs::Make(false, State::Login, NetworkType::None, response);
  }
  // Tells the catch block which stage failed: still false, the request did not finish; true, a
  // reply arrived and handling it raised, which is logged here.
  bool sent = false;
  try {
    auto controller = std::make_shared<RequestController>(&LumivaRequestConnection::GetRegisterUrl, RequestType::Post);
    if (file) controller->FileProperty(BaseRequestController::FileList{{file, "path"}});
    controller->PostParam(std::move(parameters));
    if (kind == SignUpKind::Social) controller->ExtraHeaderProperty({"platform", "windows"});
    auto reply = co_await controller->DoRequestAsync();
    sent = true;
    // Awaited inside the try, so a failure in the handler is caught below as well.
    co_return co_await HandleUserResponce(reply, State::Register, provider).ConfigureAwait(false);
  } catch (...) {
    // The pipeline logged its own failures already.
    if (sent) Managers::LogManager::LogError(std::current_exception());
  }
  // Reached only after an exception, as success has already returned. It stands outside the catch
  // block because C++ forbids co_await in a handler. If handling the reply was what failed,
  // HandleUserResponce runs a second time here, now with null.
  co_return co_await HandleUserResponce(nullptr, State::Register, provider).ConfigureAwait(false);
}

}  // namespace LumivaPro::Network
