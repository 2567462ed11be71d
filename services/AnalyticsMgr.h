#pragma once
// The game's one entry point for analytics: events with parameters and user properties,
// handed to the platform's analytics service. Sending never blocks the frame and never
// fails the caller; a service problem is only logged. After InitAnalytics, LoginEvent and
// SetUserPerproty may also be called from an ad callback's thread.

#include <string_view>
#include <vector>

#include "frame/Singleton.h"
#include "services/AnalyticsNames.h"
#include "services/AnalyticsParam.h"

class AnalyticsMgr : public Utils::Singleton<AnalyticsMgr> {
  public:
    // Once at start-up: the player's A/B group, then the service with its dependency check;
    // when the check passes, the remote configuration is fetched (cache lifetime 0) and
    // activated. Events sent before or without a passed check still go to the service.
    void InitAnalytics();

    // An event with one text parameter.
    void LoginEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
    // An event with its parameters in list order, each sent as its type says. A value that
    // does not parse as its type is logged and sent as text.
    void LoginEvent(std::string_view eventName, const std::vector<AnalyticsParam>& params);
    void SetUserPerproty(std::string_view propertyName, std::string_view value);

    // True once the service's dependency check has passed.
    bool IsInit() const { return isInit_; }

    // "True" while exactly one song has been prepared since install, else "False".
    static std::string_view NewguideValue();

    // The parameter sets most events carry, read from the current song and run (frame
    // thread only):
    // "Song_name", "Newguide", "Endless" (reward, revive, next, home, replay).
    static std::vector<AnalyticsParam> SongParams();
    // "Song_name", "Weapon_number", "Newguide", "Endless" (run start).
    static std::vector<AnalyticsParam> StartParams();
    // "Song_name", "Finish_star", "Newguide", "Finish_hp", "Endless" (run abandoned, results).
    static std::vector<AnalyticsParam> FinishParams();

  private:
    void OnDependencyChecked(bool available, std::string_view status);

    bool isInit_ = false;
};
