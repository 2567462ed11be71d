#include "music/TimeoutAsyncOperationHelper.h"

#include "platform/core/Clock.h"

TimeoutAsyncOperationHelper::TimeoutAsyncOperationHelper(std::shared_ptr<platform::HttpRequest> asyncOpr,
                                                         int timeoutMS)
    : AsyncOperation(std::move(asyncOpr)), _TimeoutMS(timeoutMS), _BeginTime(platform::UtcNowMs()) {}

bool TimeoutAsyncOperationHelper::keepWaiting() {
    // A missing request has nothing to wait for.
    if (!AsyncOperation || AsyncOperation->IsDone()) {
        IsTimeout = false;
        return false;
    }
    if (platform::UtcNowMs() - _BeginTime >= _TimeoutMS) {
        IsTimeout = true;
        return false;
    }
    return true;
}
