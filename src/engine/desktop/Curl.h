#pragma once
// The functions of libcurl the HTTP client calls. libcurl and its TLS,
// Kerberos and LDAP stack are opened when first needed (or ahead of that on
// another thread), not at process start.
#include <curl/curl.h>

#include <string>

namespace engine::desktop {

struct CurlApi {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_strerror) multi_strerror;
};

// Loads and initialises libcurl once (any thread; others wait for it); null
// when it cannot be, with the reason in `why` (when given).
const CurlApi* Curl(std::string* why = nullptr);
// Loads it on another thread; until done CurlLoading() holds.
void LoadCurlAhead();
// CurlLoading() holds from now until LoadCurlAhead's load is done: requests
// wait for it instead of loading it on the calling thread.
void HoldCurl();
// Waits for LoadCurlAhead's load.
void FinishCurl();
bool CurlLoading();

}  // namespace engine::desktop
