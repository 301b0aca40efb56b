/*
 * Cancels or ignores downloads and traces them along with failed page loads, one line each through
 * the caller's trace function.
 */
#include "platform/host/web/detail/WebTraces.h"

#include "platform/host/detail/GLibCallback.h"
#include "platform/host/web/detail/WebAddresses.h"

namespace Platform::Host::detail {

gulong RefuseDownloads(WebKitWebContext* context, WebTrace trace) {
  // The trace function itself travels as the signal's user data, cast to a pointer and back, so
  // the handler captures nothing and no state needs freeing with the connection.
  return ConnectGuarded(context, "download-started", [](WebKitWebContext*, WebKitDownload* download, gpointer traceTo) {
    reinterpret_cast<WebTrace>(traceTo)("refused a download");
    webkit_download_cancel(download);
  }, reinterpret_cast<gpointer>(trace));
}

void RefuseDownload(WebKitPolicyDecision* decision, WebKitURIResponse* response, WebTrace trace) {
  webkit_policy_decision_ignore(decision);
  trace("refused a download from " + TracedPlace(webkit_uri_response_get_uri(response)));
}

void TraceFailedLoad(const char* address, const GError* error, WebTrace trace) {
  trace("the page at " + TracedPlace(address ? address : "") + " failed to load (" + g_quark_to_string(error->domain) +
        " " + std::to_string(error->code) + ")");
}

}  // namespace Platform::Host::detail
