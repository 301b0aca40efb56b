/*
 * Ties the JSON names of OAuth replies to the fields of the user, token and token-check types. A
 * table is built on the first call to its JsonMembers and then handed out by reference, so it
 * lives for the rest of the program. The two replies start from the members of Response and add
 * their own.
 */
#include "network/accounts/TokenInfo.h"

#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Network {

const Platform::Json::Members<TokenUser>& TokenUser::JsonMembers() {
  static const auto members =
      Platform::Json::Members<TokenUser>(Platform::Json::Policy::MemberName).Field("id", &TokenUser::id);
  return members;
}

const Platform::Json::Members<TokenInfo>& TokenInfo::JsonMembers() {
  using T = TokenInfo;
  static const auto members = Platform::Json::Members<T>(Platform::Json::Policy::MemberName)
                                  .Base<Response>()
                                  .Field("access_token", &T::access_token)
                                  .Field("token_type", &T::token_type)
                                  .Field("uid", &T::uid)
                                  .Field("user", &T::user);
  return members;
}

const Platform::Json::Members<ValidInfo>& ValidInfo::JsonMembers() {
  static const auto members = Platform::Json::Members<ValidInfo>(Platform::Json::Policy::MemberName)
                                  .Base<Response>()
                                  .Field("error", &ValidInfo::error);
  return members;
}

OauthEventArgs::OauthEventArgs(bool isException) {
  // Exactly one outcome is recorded: true stores an exception in Error without throwing it and
  // leaves isSuccess false, while false leaves Error null.
  if (isException)
    Error = std::make_exception_ptr(Platform::Runtime::Exception("aouth2 get access_token problem."));
  else
    isSuccess = true;
}

}  // namespace LumivaPro::Network
