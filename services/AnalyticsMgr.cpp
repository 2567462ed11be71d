/*
 * Turns the game's events into calls to the platform's analytics service and gathers the parameter
 * sets that screens attach to them. Parameters arrive as text with a type tag, and the typed
 * LoginEvent converts each one before the list is handed over. InitAnalytics runs separately: it
 * settles the A/B group, checks the service's dependencies and, if they are available, fetches the
 * remote configuration. The send methods do not look at isInit_, so they work the same before,
 * during and after that check.
 */
#include "services/AnalyticsMgr.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "gameplay/BlockLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RemoteConfig.h"
#include "platform/core/Log.h"
#include "save/ABTestCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/LogEventDataCtrl.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr std::string_view kTag = "analytics";

// Text of nothing but whitespace gives an empty view, which both parsers below reject.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Accepts a value only when the whole text is a number. from_chars takes neither leading blanks
// nor a '+', so both are removed first: " +12 " gives 12. "12.5" stops at the point and "12abc" at
// the letter, so the end check refuses them; a number too large for int64_t comes back as an
// error.
std::optional<int64_t> ParseInteger(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Same rules as ParseInteger, with exponents allowed: "1e3" gives 1000. from_chars ignores the
// device's locale, so the separator is always a point and "1,5" is refused on every device.
std::optional<double> ParseDecimal(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "nan" and "inf" parse, but no dashboard can add them up.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// One service parameter; a value that is not what its type says goes as text, so nothing is lost.
platform::analytics::Param ToServiceParam(std::string_view eventName, const AnalyticsParam& param) {
    // Starts out holding the text, so each path that finds no number can return it as it is. An
    // integer parameter "7" leaves as the number 7, while "7.0" fails the integer parse and leaves
    // as text with a warning. A type that is none of the three known ones ends the same way.
    platform::analytics::Param out{param.paramName, param.paramValue};
    if (param.type == AnalyticsParam::TypeText) return out;
    if (param.type == AnalyticsParam::TypeInteger) {
        if (auto value = ParseInteger(param.paramValue)) {
            out.value = *value;
            return out;
        }
    } else if (param.type == AnalyticsParam::TypeFloat) {
        if (auto value = ParseDecimal(param.paramValue)) {
            out.value = *value;
            return out;
        }
    }
    platform::Logf(platform::LogLevel::Warning, kTag,
                   "{}: parameter {} of type {} is not a number; sent as text", eventName, param.paramName,
                   param.type);
    return out;
}

}  // namespace

void AnalyticsMgr::InitAnalytics() {
    // The group is settled before the service is asked for anything, since the check's callback
    // may go straight on to the remote fetch.
    ABTestCtrl::Instance()->InitABTestGroup();
    platform::analytics::CheckDependencies([this](platform::analytics::DependencyStatus status) {
        OnDependencyChecked(status == platform::analytics::DependencyStatus::Available,
                            platform::analytics::DependencyStatusName(status));
    });
}

// A failed check is final for this run: it is logged, isInit_ stays false and no configuration is
// fetched.
void AnalyticsMgr::OnDependencyChecked(bool available, std::string_view status) {
    if (!available) {
        platform::Logf(platform::LogLevel::Error, kTag, "analytics service unavailable, dependency check: {}",
                       status);
        return;
    }
    isInit_ = true;
    // No remote value is read by the game; the fetch keeps the A/B assignment current.
    platform::analytics::SetRemoteDefaults({});
    platform::analytics::FetchRemoteConfig(0, [](platform::analytics::FetchStatus outcome) {
        switch (outcome) {
            case platform::analytics::FetchStatus::Success:
                // Only a successful fetch is activated. The other two outcomes are just logged,
                // and nothing here tries again.
                platform::analytics::ActivateRemoteConfig();
                platform::LogInfo(kTag, "___   Success   ___________AB ");
                break;
            case platform::analytics::FetchStatus::Failure:
                platform::LogInfo(kTag, "___   Failure   ___________AB ");
                break;
            case platform::analytics::FetchStatus::Pending:
                platform::LogInfo(kTag, "___   Pending   ___________AB ");
                break;
        }
    });
}

void AnalyticsMgr::LoginEvent(std::string_view eventName, std::string_view paramName,
                              std::string_view paramValue) {
    // Sent as text without a parse, so a number passed this way reaches the service as a string.
    platform::analytics::LogEvent(eventName, paramName, paramValue);
}

// The list keeps its order, and an empty one still sends the event. The event name goes along to
// ToServiceParam only for its warning.
void AnalyticsMgr::LoginEvent(std::string_view eventName, const std::vector<AnalyticsParam>& params) {
    std::vector<platform::analytics::Param> serviceParams;
    serviceParams.reserve(params.size());
    for (const AnalyticsParam& param : params) serviceParams.push_back(ToServiceParam(eventName, param));
    platform::analytics::LogEvent(eventName, std::move(serviceParams));
}

void AnalyticsMgr::SetUserPerproty(std::string_view propertyName, std::string_view value) {
    platform::analytics::SetUserProperty(propertyName, value);
}

std::string_view AnalyticsMgr::NewguideValue() {
    // The count is read at the moment of the call, so the same run reports "False" once playCount
    // has moved on to 2; a count of 0 gives "False" as well.
    return LogEventDataCtrl::Instance()->Data().playCount == 1 ? AnalyticsBool::True : AnalyticsBool::False;
}

// The values are copied from the live song and game type, so the set has to be built before a
// screen switches to another song.
std::vector<AnalyticsParam> AnalyticsMgr::SongParams() {
    return {AnalyticsParam::Text(AnalyticsParamName::Song_name, SongViewCtrl::Instance()->GetSongName()),
            AnalyticsParam::Text(AnalyticsParamName::Newguide, NewguideValue()),
            AnalyticsParam::Text(AnalyticsParamName::Endless, BlockLogic::GetCurGameType())};
}

std::vector<AnalyticsParam> AnalyticsMgr::StartParams() {
    return {AnalyticsParam::Text(AnalyticsParamName::Song_name, SongViewCtrl::Instance()->GetSongName()),
            AnalyticsParam::Text(AnalyticsParamName::Weapon_number, EquipDataMgr::Instance()->GetEquipedID()),
            AnalyticsParam::Text(AnalyticsParamName::Newguide, NewguideValue()),
            AnalyticsParam::Text(AnalyticsParamName::Endless, BlockLogic::GetCurGameType())};
}

// Star count and health are turned into decimal strings and tagged as text, so ToServiceParam
// passes them on unparsed. Changing them to integer parameters would change the type the service
// receives. Both come from the current run, so this must be called before the run data is reset.
std::vector<AnalyticsParam> AnalyticsMgr::FinishParams() {
    const GameRunData* run = GameRunData::Instance();
    return {AnalyticsParam::Text(AnalyticsParamName::Song_name, SongViewCtrl::Instance()->GetSongName()),
            AnalyticsParam::Text(AnalyticsParamName::Finish_star, std::to_string(run->nowstarCount())),
            AnalyticsParam::Text(AnalyticsParamName::Newguide, NewguideValue()),
            AnalyticsParam::Text(AnalyticsParamName::Finish_hp, std::to_string(run->health)),
            AnalyticsParam::Text(AnalyticsParamName::Endless, BlockLogic::GetCurGameType())};
}
