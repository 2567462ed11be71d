#pragma once
// One song download: the request of its signed URL and what to do once the file is written.

#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

struct SongWeb {
    std::shared_ptr<platform::HttpRequest> request;
    int SongID = 0;
    std::string Url;
    std::function<void(SongWeb&)> writeSuccess;
};
