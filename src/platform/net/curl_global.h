#pragma once
// libcurl's process-wide set-up, done once before the first handle of any client.

#include <curl/curl.h>

#include <mutex>

inline void iniciaCurl()
{
    static std::once_flag pronto;
    std::call_once(pronto, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
