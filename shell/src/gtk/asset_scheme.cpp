#include "asset_scheme.hpp"

#include <string>

#include "core/asset_resolution.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/guard.hpp"

namespace shell {
namespace {

void reject(WebKitURISchemeRequest* request, const char* why) {
  GUnique<GError> error(g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, why));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve(const EmbeddedAssets& assets, WebKitURISchemeRequest* request) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  auto resolved = resolve_asset(uri ? uri : "", ASSET_ORIGIN, assets);
  auto bytes = resolved ? assets.get(resolved->key) : std::nullopt;
  if (!resolved || !bytes) {
    reject(request, "no such asset");
    return;
  }
  // The stream owns its copy of the bytes; nothing is cached between requests.
  GUnique<GBytes> data(g_bytes_new(bytes->data(), bytes->size()));
  auto stream = GRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(data.get()));
  auto response = GRef<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(bytes->size())));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  const std::string content_type(resolved->content_type);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& assets = *static_cast<const EmbeddedAssets*>(data);
  // Every request is finished; one that failed half-way gets the refusal.
  if (!guarded("asset scheme", false, [&] {
        serve(assets, request);
        return true;
      })) {
    reject(request, "no such asset");
  }
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const EmbeddedAssets& assets) {
  const std::string scheme(ASSET_SCHEME);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, const_cast<EmbeddedAssets*>(&assets),
                                         nullptr);
}

}  // namespace shell
