#pragma once
// Signed song URLs for the content server. The stamp comes from the device clock first; when
// the server refuses that URL, from the time service (read as UTC+8, the server's zone).
//
// The signature is a credential for the length of the stamp's window: log lines show the host,
// the song id and the stamp, and the signature only as "***". The key never leaves the settings.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Singleton.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSettings.h"

// The time service's reply; only data.t is used.
struct TimeData {
    std::string t;  // decimal ms since 1970-01-01 00:00 UTC
};

struct GetTimeData {
    std::string api;
    std::string v;
    std::vector<std::string> ret;
    TimeData data;
};

class UrlPath : public Utils::Singleton<UrlPath> {
  public:
    using UrlCallback = std::function<void(int, const std::string&)>;
    using IdCallback = std::function<void(int)>;
    using TimeCallback = std::function<void(const std::string&)>;
    using RequestCallback = std::function<void(std::shared_ptr<platform::HttpRequest>)>;

    static constexpr int TimeoutMs = 30000;

    // Hands the signed URL of the song to cb(songId, url), or calls cbErr(songId). Nothing
    // happens without cb. `Audition` (previews) changes nothing: previews are not fetched.
    void Geturl(int songId, bool isServerTime, const UrlCallback& cb, const IdCallback& cbErr, bool Audition);
    // cb(data.t) on a 200 reply that parses; cbError() otherwise, once.
    void GetServerTime(const TimeCallback& cb, const std::function<void()>& cbError);

    static std::string Md5Sum(std::string_view strToEncrypt);
    // Null when the text is not a JSON object whose data.t is a text.
    static std::optional<GetTimeData> GetTimeDataByString(std::string_view data);

    // Probes the URL: cb on a 200 answer, cbErr on anything else.
    void CheckURL(int _songID, const std::string& url, const UrlCallback& cb, const IdCallback& cbErr);
    // GETs the URL for at most timeOutMs; actionResult(request) once, null on a time-out.
    void GetServerTime(const std::string& url, const RequestCallback& actionResult);

    // "yyyyMMddHHmm" of the device's local date-time.
    static std::string DeviceStamp(int64_t unixSeconds);
    // The stamp of a server time text (ms since 1970 UTC) in UTC+8. Only plain digits of a
    // time in the years 2020..2100 (UTC) are accepted.
    static std::optional<std::string> ServerStamp(std::string_view t);
    // "https://" + host + "/" + stamp + "/" + signature + "/mp3/" + id + ".mp3".
    std::string SignedUrl(int songId, const std::string& stamp);
    // Replaces the signature and any user name and password of a signed URL, wherever they
    // appear in text, with "***".
    static std::string MaskSignature(std::string text, std::string_view url);

    // The build's settings, read on first use; also points the HTTP client at their CA file.
    const platform::NetSettings& Settings();
    platform::HttpClient& Client();

    int timeOutMs = TimeoutMs;

  private:
    void ServerTimeUrl(int songId, const UrlCallback& cb, const IdCallback& cbErr);

    std::optional<platform::NetSettings> settings_;
};
