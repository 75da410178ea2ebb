#include "engine/desktop/Curl.h"

#include "engine/desktop/SharedLibrary.h"

namespace engine::desktop {
namespace {

CurlApi api{};

bool Load(std::string& why) {
    SharedLibrary lib;
    CurlApi& a = api;
    decltype(&curl_global_init) global_init = nullptr;
    bool ok = lib.Open("libcurl.so.4") && lib.Bind(global_init, "curl_global_init") &&
              lib.Bind(a.easy_init, "curl_easy_init") && lib.Bind(a.easy_cleanup, "curl_easy_cleanup") &&
              lib.Bind(a.easy_setopt, "curl_easy_setopt") && lib.Bind(a.easy_getinfo, "curl_easy_getinfo") &&
              lib.Bind(a.easy_strerror, "curl_easy_strerror") && lib.Bind(a.multi_init, "curl_multi_init") &&
              lib.Bind(a.multi_cleanup, "curl_multi_cleanup") &&
              lib.Bind(a.multi_add_handle, "curl_multi_add_handle") &&
              lib.Bind(a.multi_remove_handle, "curl_multi_remove_handle") &&
              lib.Bind(a.multi_perform, "curl_multi_perform") && lib.Bind(a.multi_poll, "curl_multi_poll") &&
              lib.Bind(a.multi_info_read, "curl_multi_info_read") &&
              lib.Bind(a.multi_strerror, "curl_multi_strerror");
    if (!ok) {
        why = lib.error();
        return false;
    }
    // Once per process and never cleaned up: curl_global_cleanup is not safe
    // while anything else in the process might still use curl.
    if (CURLcode rc = global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        why = "curl_global_init failed (" + std::to_string(int(rc)) + ")";
        return false;
    }
    return true;
}

// Built before main, so it outlives a load still running at exit.
LibraryLoad loading("load libcurl", Load);

}  // namespace

const CurlApi* Curl(std::string* why) { return loading.Ready(why) ? &api : nullptr; }

void LoadCurlAhead() { loading.LoadAhead(); }

void HoldCurl() { loading.Hold(); }

void FinishCurl() { loading.Finish(); }

bool CurlLoading() { return loading.Loading(); }

}  // namespace engine::desktop
