/*
 * Binds the user records of three sign-in providers to their JSON keys and derives a user name and
 * picture address from them. Each JsonMembers builds its table at the first call and returns the
 * same object from then on. The picture address takes a different path per provider: Facebook's
 * lies two objects deep, Google's is a plain field, and Live's is composed from a configured base
 * address and the id.
 */
#include "network/accounts/ProviderUsers.h"

#include "network/requests/UrlText.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

namespace {
// A missing part counts as empty and no space is added: "Ann" and "Lee" give "AnnLee". Two missing
// parts give an empty text, not none.
NetworkData::Text Joined(const NetworkData::Text& first, const NetworkData::Text& last) {
  return first.value_or("") + last.value_or("");
}
}  // namespace

const Members<PictureData>& PictureData::JsonMembers() {
  // A local static is initialised once even if several threads make the first call, and the
  // returned reference stays valid for the rest of the run.
  static const auto members = Members<PictureData>(Policy::MemberName).Field("url", &PictureData::url);
  return members;
}

const Members<Picture>& Picture::JsonMembers() {
  static const auto members = Members<Picture>(Policy::MemberName).Field("data", &Picture::data);
  return members;
}

NetworkData::Text FacebookUser::ProfilePictureUrl() const {
  // Either object or the address itself can be absent, so each level is tested before the next is
  // reached.
  if (picture && picture->data && picture->data->url) return picture->data->url;
  // The exception is only built for the log, never thrown. Nothing remembers the failure, so each
  // call on such a record logs again.
  Managers::LogManager::LogError(std::make_exception_ptr(
      Platform::Runtime::NullReferenceException("The Facebook profile carries no picture address.")));
  return std::nullopt;
}

NetworkData::Text FacebookUser::Username() const { return Joined(first_name, last_name); }

const Members<FacebookUser>& FacebookUser::JsonMembers() {
  using F = FacebookUser;
  // The keys are plain strings: renaming a C++ member leaves them alone, while changing a key cuts
  // the field off from the provider's value.
  static const auto members = Members<F>(Policy::MemberName)
                                  .Base<NetworkData>()
                                  .Field("first_name", &F::first_name)
                                  .Field("last_name", &F::last_name)
                                  .Field("name", &F::name)
                                  .Field("link", &F::link)
                                  .Field("gender", &F::gender)
                                  .Field("picture", &F::picture)
                                  .Field("email", &F::email)
                                  .Field("id", &F::id);
  return members;
}

// Built from the two name parts; the separate name field has no influence on it.
NetworkData::Text GoogleInfo::Username() const { return Joined(given_name, family_name); }

const Members<GoogleInfo>& GoogleInfo::JsonMembers() {
  using G = GoogleInfo;
  // The key "picture" holds a text here but an object in FacebookUser, so the two records cannot
  // share one field type.
  static const auto members = Members<G>(Policy::MemberName)
                                  .Base<NetworkData>()
                                  .Field("id", &G::id)
                                  .Field("email", &G::email)
                                  .Field("verified_email", &G::verified_email)
                                  .Field("name", &G::name)
                                  .Field("given_name", &G::given_name)
                                  .Field("family_name", &G::family_name)
                                  .Field("link", &G::link)
                                  .Field("picture", &G::picture)
                                  .Field("gender", &G::gender)
                                  .Field("locale", &G::locale);
  return members;
}

const Members<Emails>& Emails::JsonMembers() {
  // personal and business are held as raw JSON, while preferred and account are read as optional
  // texts.
  static const auto members = Members<Emails>(Policy::MemberName)
                                  .Field("preferred", &Emails::preferred)
                                  .Field("account", &Emails::account)
                                  .Field("personal", &Emails::personal)
                                  .Field("business", &Emails::business);
  return members;
}

std::string LiveUser::PictureUrl() const {
  auto base = Platform::Storage::AppConfig::Current()->GetString(Platform::Storage::ConfigKeys::MicrosoftApiBaseUrl);
  // Nothing is put between base and id, so the configured base must bring its own closing slash:
  // "base/" and id "42" give "base/42/picture".
  return base + UrlText::Segment(id.value_or("")) + "/picture";
}

NetworkData::Text LiveUser::Username() const { return Joined(first_name, last_name); }

const Members<LiveUser>& LiveUser::JsonMembers() {
  using L = LiveUser;
  static const auto members = Members<L>(Policy::MemberName)
                                  .Base<NetworkData>()
                                  .Field("id", &L::id)
                                  .Field("name", &L::name)
                                  .Field("first_name", &L::first_name)
                                  .Field("last_name", &L::last_name)
                                  .Field("link", &L::link)
                                  .Field("gender", &L::gender)
                                  .Field("emails", &L::emails)
                                  .Field("locale", &L::locale)
                                  .Field("updated_time", &L::updated_time);
  return members;
}

}  // namespace LumivaPro::Network
