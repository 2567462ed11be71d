#pragma once
// A wait condition for a job: ends when the request is done or when its time limit of wall
// clock time has passed, whichever comes first.

#include <cstdint>
#include <memory>

#include "platform/net/HttpClient.h"

class TimeoutAsyncOperationHelper {
  public:
    TimeoutAsyncOperationHelper(std::shared_ptr<platform::HttpRequest> asyncOpr, int timeoutMS);

    // True while the wait goes on. Once it ends, IsTimeout tells which way.
    bool keepWaiting();

    std::shared_ptr<platform::HttpRequest> AsyncOperation;
    int _TimeoutMS = 0;
    int64_t _BeginTime = 0;  // ms since 1970 UTC
    bool IsTimeout = false;
};
