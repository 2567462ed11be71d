#include "music/UrlPath.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>

#include "music/SongWebJob.h"
#include "music/TimeoutAsyncOperationHelper.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/net/Md5.h"
#include "platform/store/Paths.h"

namespace {

constexpr std::string_view kTag = "UrlPath";
// The content server reads every stamp in its own zone, UTC+8.
constexpr int kServerZoneMinutes = 8 * 60;
constexpr int kFirstYear = 2020;
constexpr int kLastYear = 2100;

std::string FormatStamp(const platform::DateTime& t) {
    return fmt::format("{:04}{:02}{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

std::string SongPath(int songId) { return "/mp3/" + std::to_string(songId) + ".mp3"; }

// "user:password@" of https://user:password@host/..., empty when there is none.
std::string_view UserInfoOf(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.substr(0, scheme.size()) != scheme) return {};
    url.remove_prefix(scheme.size());
    const size_t at = url.substr(0, url.find_first_of("?#")).rfind('@');
    return at == std::string_view::npos ? std::string_view{} : url.substr(0, at + 1);
}

std::string_view SignatureOf(std::string_view url) {
    // https://[user:password@]host/stamp/signature/mp3/id.mp3
    constexpr std::string_view scheme = "https://";
    if (url.substr(0, scheme.size()) != scheme) return {};
    url.remove_prefix(scheme.size() + UserInfoOf(url).size());
    for (int skip = 0; skip < 2; ++skip) {
        const size_t slash = url.find('/');
        if (slash == std::string_view::npos) return {};
        url.remove_prefix(slash + 1);
    }
    return url.substr(0, url.find('/'));
}

}  // namespace

const platform::NetSettings& UrlPath::Settings() {
    if (!settings_) {
        settings_ = platform::LoadNetSettings(platform::DataFolder());
        platform::DefaultHttpClient().SetCaFile(settings_->caFile);
    }
    return *settings_;
}

platform::HttpClient& UrlPath::Client() {
    Settings();
    return platform::DefaultHttpClient();
}

std::string UrlPath::Md5Sum(std::string_view strToEncrypt) { return platform::Md5Hex(strToEncrypt); }

std::optional<GetTimeData> UrlPath::GetTimeDataByString(std::string_view data) {
    const nlohmann::json j = nlohmann::json::parse(data, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto dataIt = j.find("data");
    if (dataIt == j.end() || !dataIt->is_object()) return std::nullopt;
    const auto tIt = dataIt->find("t");
    if (tIt == dataIt->end() || !tIt->is_string()) return std::nullopt;
    GetTimeData reply;
    reply.data.t = tIt->get<std::string>();
    if (auto it = j.find("api"); it != j.end() && it->is_string()) reply.api = it->get<std::string>();
    if (auto it = j.find("v"); it != j.end() && it->is_string()) reply.v = it->get<std::string>();
    if (auto it = j.find("ret"); it != j.end() && it->is_array()) {
        for (const auto& item : *it) {
            if (item.is_string()) reply.ret.push_back(item.get<std::string>());
        }
    }
    return reply;
}

std::string UrlPath::DeviceStamp(int64_t unixSeconds) {
    return FormatStamp(platform::LocalDateTime(unixSeconds));
}

std::optional<std::string> UrlPath::ServerStamp(std::string_view t) {
    // 15 digits reach far past the last accepted year and stay clear of overflow.
    if (t.empty() || t.size() > 15) return std::nullopt;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int64_t ms = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), ms);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    const int64_t seconds = ms / 1000;
    const int year = platform::UtcDateTime(seconds).year;
    if (year < kFirstYear || year > kLastYear) return std::nullopt;
    return FormatStamp(platform::OffsetDateTime(seconds, kServerZoneMinutes));
}

std::string UrlPath::SignedUrl(int songId, const std::string& stamp) {
    const platform::NetSettings& s = Settings();
    const std::string path = SongPath(songId);
    return platform::CdnBaseUrl(s) + "/" + stamp + "/" + Md5Sum(s.signKey + stamp + path) + path;
}

std::string UrlPath::MaskSignature(std::string text, std::string_view url) {
    const auto maskAll = [&text](std::string_view secret, std::string_view mask) {
        if (secret.empty()) return;
        for (size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + mask.size())) {
            text.replace(at, secret.size(), mask);
        }
    };
    maskAll(SignatureOf(url), "***");
    maskAll(UserInfoOf(url), "***@");
    return text;
}

void UrlPath::Geturl(int songId, bool isServerTime, const UrlCallback& cb, const IdCallback& cbErr, bool) {
    if (!cb) return;
    const platform::NetSettings& s = Settings();
    if (s.cdnHost.empty() || s.signKey.empty()) {
        platform::Logf(platform::LogLevel::Error, kTag, "song {}: no content host or signing key set",
                       songId);
        if (cbErr) cbErr(songId);
        return;
    }
    if (isServerTime) {
        ServerTimeUrl(songId, cb, cbErr);
        return;
    }
    const std::string stamp = DeviceStamp(platform::UnixNowSeconds());
    const std::string url = SignedUrl(songId, stamp);
    platform::Logf(platform::LogLevel::Info, kTag, "First  : host {} song {} stamp {} signature ***",
                   platform::WithoutUserInfo(s.cdnHost), songId, stamp);
    CheckURL(songId, url, cb, [this, cb, cbErr](int id) { ServerTimeUrl(id, cb, cbErr); });
}

void UrlPath::ServerTimeUrl(int songId, const UrlCallback& cb, const IdCallback& cbErr) {
    GetServerTime(
        [this, songId, cb, cbErr](const std::string& t) {
            const std::optional<std::string> stamp = ServerStamp(t);
            if (!stamp) {
                platform::Logf(platform::LogLevel::Warning, kTag,
                               "song {}: server time rejected ({} characters, not a plain time)", songId,
                               t.size());
                if (cbErr) cbErr(songId);
                return;
            }
            const std::string url = SignedUrl(songId, *stamp);
            platform::Logf(platform::LogLevel::Info, kTag, "Server : host {} song {} stamp {} signature ***",
                           platform::WithoutUserInfo(Settings().cdnHost), songId, *stamp);
            cb(songId, url);
        },
        [songId, cbErr] {
            if (cbErr) cbErr(songId);
        });
}

void UrlPath::CheckURL(int _songID, const std::string& url, const UrlCallback& cb, const IdCallback& cbErr) {
    // Only the answer's code matters, so the probe asks for the headers alone.
    platform::HttpOptions options;
    options.headOnly = true;
    options.timeoutMs = timeOutMs;
    std::shared_ptr<platform::HttpRequest> request = Client().Get(url, options);
    const bool started = StartSongWebJob([request, _songID, url, cb, cbErr]() mutable {
        if (!request->IsDone()) return false;
        const bool ok = request->State() == platform::HttpState::Done && request->ResponseCode() == 200;
        const long code = request->ResponseCode();
        request.reset();
        if (ok) {
            if (cb) cb(_songID, url);
        } else {
            platform::Logf(platform::LogLevel::Info, kTag,
                           "song {}: device-clock URL answered {}, asking the server's time", _songID, code);
            if (cbErr) cbErr(_songID);
        }
        return true;
    });
    if (!started) {
        request->Cancel();
        platform::Logf(platform::LogLevel::Error, kTag, "song {}: no job runner", _songID);
        if (cbErr) cbErr(_songID);
    }
}

void UrlPath::GetServerTime(const std::string& url, const RequestCallback& actionResult) {
    std::shared_ptr<platform::HttpRequest> request = Client().Get(url);
    auto helper = std::make_shared<TimeoutAsyncOperationHelper>(request, timeOutMs);
    request.reset();
    const bool started = StartSongWebJob([helper, actionResult] {
        if (helper->keepWaiting()) return false;
        std::shared_ptr<platform::HttpRequest> reply = std::move(helper->AsyncOperation);
        if (helper->IsTimeout) {
            platform::Logf(platform::LogLevel::Warning, kTag, "获取服务器时间失败: no reply in {} ms",
                           helper->_TimeoutMS);
            reply->Cancel();
            reply.reset();
        }
        // Once, in every case; a time-out hands over no request.
        if (actionResult) actionResult(reply);
        return true;
    });
    if (!started) {
        helper->AsyncOperation->Cancel();
        platform::LogError(kTag, "server time: no job runner");
        if (actionResult) actionResult(nullptr);
    }
}

void UrlPath::GetServerTime(const TimeCallback& cb, const std::function<void()>& cbError) {
    const std::string url = Settings().timeUrl;
    if (url.empty()) {
        platform::LogError(kTag, "no time-service URL set");
        if (cbError) cbError();
        return;
    }
    GetServerTime(url, [cb, cbError](const std::shared_ptr<platform::HttpRequest>& request) {
        if (!request || request->State() != platform::HttpState::Done || request->ResponseCode() != 200) {
            if (request) {
                platform::Logf(platform::LogLevel::Warning, kTag, "server time failed: {}",
                               request->ResponseCode() != 0
                                   ? "status " + std::to_string(request->ResponseCode())
                                   : request->Error());
            }
            if (cbError) cbError();
            return;
        }
        const std::optional<GetTimeData> reply = GetTimeDataByString(request->Body());
        if (!reply) {
            platform::LogWarning(kTag, "server time: the reply is not a time reply");
            if (cbError) cbError();
            return;
        }
        if (cb) cb(reply->data.t);
    });
}
