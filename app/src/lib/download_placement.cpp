#include "download_placement.hpp"

namespace brisvelde {

bool on_download_request(const shell::WebViewRef&, shell::DownloadEvent&) { return true; }

}  // namespace brisvelde
