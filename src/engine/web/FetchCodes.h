#pragma once
// The browser build has no libcurl: its requests go through the browser's
// fetch. The HTTP interface still reports results by libcurl's codes, so the
// callers' checks read the same in both builds; these are the codes the
// browser's transfers end with.
typedef enum {
    CURLE_OK = 0,
    CURLE_FAILED_INIT = 2,
    CURLE_COULDNT_CONNECT = 7,
    CURLE_WRITE_ERROR = 23,
    CURLE_OPERATION_TIMEDOUT = 28,
    CURLE_ABORTED_BY_CALLBACK = 42,
} CURLcode;

// Handles of a transfer and of the set of transfers (a fetch, unused).
typedef void CURL;
typedef void CURLM;

#define CURL_ERROR_SIZE 256
