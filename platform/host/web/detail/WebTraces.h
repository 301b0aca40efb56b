#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace Platform::Host::detail {

// What the desktop's web windows and views refuse or fail at, traced through `trace`, which writes
// one line under the window's or view's own prefix. Addresses are traced by TracedPlace.
using WebTrace = void (*)(const std::string& line);

// Cancels every download a page of `context` starts itself; the handler's id.
gulong RefuseDownloads(WebKitWebContext* context, WebTrace trace);
// Ignores a response the view cannot show, which would otherwise be downloaded.
void RefuseDownload(WebKitPolicyDecision* decision, WebKitURIResponse* response, WebTrace trace);
void TraceFailedLoad(const char* address, const GError* error, WebTrace trace);

}  // namespace Platform::Host::detail
