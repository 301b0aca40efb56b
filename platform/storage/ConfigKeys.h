#pragma once

#include <string_view>

namespace Platform::Storage {

// The keys of the application configuration (AppConfig) that the package's config.json defines.
// Addresses and ids the deployment has not supplied are empty; a feature that needs an empty one
// refuses its request with a clear error.
namespace ConfigKeys {

// The backend API, ending in "/", and the upload server.
inline constexpr std::string_view BackendBaseUrl = "Backend.BaseUrl";
inline constexpr std::string_view BackendUploadUrl = "Backend.UploadUrl";
// The service's static-resource base, its default avatar and the generic placeholder avatar that
// user records show as the packaged one.
inline constexpr std::string_view BackendResourceUrl = "Backend.ResourceUrl";
inline constexpr std::string_view BackendDefaultAvatarUrl = "Backend.DefaultAvatarUrl";
inline constexpr std::string_view BackendPlaceholderAvatarUrl = "Backend.PlaceholderAvatarUrl";

// The AI image service (no trailing "/"), its bearer token and its two signing words.
inline constexpr std::string_view AiServiceBaseUrl = "AiService.BaseUrl";
inline constexpr std::string_view AiServiceGeneralToken = "AiService.GeneralToken";
inline constexpr std::string_view AiServiceMagicKey = "AiService.MagicKey";
inline constexpr std::string_view AiServiceMattingKey = "AiService.MattingKey";

// The content delivery network and its image-resize service (ending in "/").
inline constexpr std::string_view CdnBaseUrl = "Cdn.BaseUrl";
inline constexpr std::string_view CdnImageResizeBaseUrl = "Cdn.ImageResizeBaseUrl";
// The preview pictures of the canvas effect's five face regions.
inline constexpr std::string_view CdnCanvasEffectHalfFaceLeftPreview = "Cdn.CanvasEffectHalfFaceLeftPreview";
inline constexpr std::string_view CdnCanvasEffectHalfFaceRightPreview = "Cdn.CanvasEffectHalfFaceRightPreview";
inline constexpr std::string_view CdnCanvasEffectMouthPreview = "Cdn.CanvasEffectMouthPreview";
inline constexpr std::string_view CdnCanvasEffectEyesPreview = "Cdn.CanvasEffectEyesPreview";
inline constexpr std::string_view CdnCanvasEffectNosePreview = "Cdn.CanvasEffectNosePreview";
// The preview pictures of the six sketch styles.
inline constexpr std::string_view CdnSketch1Preview = "Cdn.Sketch1Preview";
inline constexpr std::string_view CdnSketch2Preview = "Cdn.Sketch2Preview";
inline constexpr std::string_view CdnSketch3Preview = "Cdn.Sketch3Preview";
inline constexpr std::string_view CdnSketch4Preview = "Cdn.Sketch4Preview";
inline constexpr std::string_view CdnSketch5Preview = "Cdn.Sketch5Preview";
inline constexpr std::string_view CdnSketch6Preview = "Cdn.Sketch6Preview";

// The analytics collector (HTTPS) and the web-analytics property id.
inline constexpr std::string_view AnalyticsCollectorUrl = "Analytics.CollectorUrl";
inline constexpr std::string_view AnalyticsTrackerId = "Analytics.TrackerId";

// The maker's web site (About links, profiles), the help page host, the feedback form and the
// support mailbox.
inline constexpr std::string_view SiteBaseUrl = "Site.BaseUrl";
inline constexpr std::string_view SiteHelpBaseUrl = "Site.HelpBaseUrl";
inline constexpr std::string_view SiteFeedbackUrl = "Site.FeedbackUrl";
inline constexpr std::string_view SiteSupportEmail = "Site.SupportEmail";

// The three sign-in providers: OAuth endpoints, the registered redirect, the application's client
// id and secret, and the base of each provider's user-information API.
inline constexpr std::string_view FacebookAuthorizationEndpoint = "OAuth.Facebook.AuthorizationEndpoint";
inline constexpr std::string_view FacebookTokenEndpoint = "OAuth.Facebook.TokenEndpoint";
inline constexpr std::string_view FacebookVerifyUrl = "OAuth.Facebook.VerifyUrl";
inline constexpr std::string_view FacebookRedirectUri = "OAuth.Facebook.RedirectUri";
inline constexpr std::string_view FacebookClientId = "OAuth.Facebook.ClientId";
inline constexpr std::string_view FacebookClientSecret = "OAuth.Facebook.ClientSecret";
inline constexpr std::string_view FacebookApiBaseUrl = "OAuth.Facebook.ApiBaseUrl";

inline constexpr std::string_view GoogleAuthorizationEndpoint = "OAuth.Google.AuthorizationEndpoint";
inline constexpr std::string_view GoogleTokenEndpoint = "OAuth.Google.TokenEndpoint";
inline constexpr std::string_view GoogleVerifyUrl = "OAuth.Google.VerifyUrl";
inline constexpr std::string_view GoogleRedirectUri = "OAuth.Google.RedirectUri";
inline constexpr std::string_view GoogleClientId = "OAuth.Google.ClientId";
inline constexpr std::string_view GoogleClientSecret = "OAuth.Google.ClientSecret";
inline constexpr std::string_view GoogleApiBaseUrl = "OAuth.Google.ApiBaseUrl";

inline constexpr std::string_view MicrosoftAuthorizationEndpoint = "OAuth.Microsoft.AuthorizationEndpoint";
inline constexpr std::string_view MicrosoftTokenEndpoint = "OAuth.Microsoft.TokenEndpoint";
inline constexpr std::string_view MicrosoftVerifyUrl = "OAuth.Microsoft.VerifyUrl";
inline constexpr std::string_view MicrosoftRedirectUri = "OAuth.Microsoft.RedirectUri";
inline constexpr std::string_view MicrosoftClientId = "OAuth.Microsoft.ClientId";
inline constexpr std::string_view MicrosoftClientSecret = "OAuth.Microsoft.ClientSecret";
inline constexpr std::string_view MicrosoftApiBaseUrl = "OAuth.Microsoft.ApiBaseUrl";

// The scope identifier of Google's e-mail user information.
inline constexpr std::string_view GoogleEmailScope = "OAuth.Google.EmailScope";

// True for keys whose values are secrets: never logged, shown or put into an error message. That
// is every key whose last part ends in "Secret", "Token", "Key" or "Password".
bool IsSecret(std::string_view key);

}  // namespace ConfigKeys

}  // namespace Platform::Storage
