// Ad timing, house ads, the usage report and its answer.
#include "bridge/ZuAds.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "ZuContext.h"
#include "ZuVersion.h"
#include "bridge/ZuBridgeFramework.h"
#include "bridge/ZuBridgeSettings.h"
#include "bridge/ZuPlatform.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/HttpClient.h"
#include "engine/io/UserDefault.h"

namespace {
const char* const kTag = "ads";
const long long kMicro = 1000000;

struct RunState {
    bool loaded = false;
    ZuAdSettings settings;
    int quietStart = kZuQuietStartSeconds;
    // Since 0 means "not yet", the code that starts this time, like the one that starts
    // lastReport, stores 1 when the clock itself reads 0.
    long long firstAdRequest = 0;  // 0: no ad moment yet this run
    long long lastAdAttempt = 0;
    long long lastReport = 0;
    bool reportTimerStarted = false;
    bool haltScheduled = false;
    bool warnedNoServer = false;
    std::vector<ZuHouseAd> houseAds;
};
}  // namespace

// The ads' part of the framework's run: the run's timing and house ads, the liveness token of
// the report's requests (pending answers die with it) and the shared answer receiver.
struct ZuAdRunState {
    RunState run;
    engine::HttpOwner owner;
    engine::RefPtr<ZuHttpManager> manager;
};

namespace {
ZuAdRunState& st() { return zu_context().ads.get(); }
RunState& run() { return st().run; }

long long now() { return zu_now(); }

// A whole decimal int ("-12", "40"); anything else (empty, "4x", "99999999999") is refused.
bool parseInt(const std::string& text, int& out) {
    // The longest int, "-2147483648", has 11 characters, so 12 is enough for a sign and ten
    // digits. On refusal out keeps its value.
    if (text.empty() || text.size() > 12) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    // strtoll skips leading blanks, so " 7" would get through the checks above; the first
    // character has to be a sign or a digit.
    if (!(text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'))) return false;
    out = static_cast<int>(v);
    return true;
}

const char* kIntKeys[] = {"after_count",     "sec_between_ad",       "rate_count",
                          "v2_chartboost_percent", "v2_chartboost_enable", "v2_admob_percent",
                          "v2_admob_enable", "v2_inmobi_percent",    "v2_inmobi_enable",
                          "v2_ios_iap_enable"};
// Runs parallel to kIntKeys: the field at an index is stored under the key at the same index. A
// new setting needs an entry at the same place in both arrays, or loading, saving and answers mix
// the fields up.
int ZuAdSettings::*kIntFields[] = {&ZuAdSettings::after_count,           &ZuAdSettings::sec_between_ad,
                                   &ZuAdSettings::rate_count,            &ZuAdSettings::v2_chartboost_percent,
                                   &ZuAdSettings::v2_chartboost_enable,  &ZuAdSettings::v2_admob_percent,
                                   &ZuAdSettings::v2_admob_enable,       &ZuAdSettings::v2_inmobi_percent,
                                   &ZuAdSettings::v2_inmobi_enable,      &ZuAdSettings::v2_ios_iap_enable};
constexpr size_t kIntCount = sizeof kIntKeys / sizeof kIntKeys[0];

bool rateNever() {
    return engine::UserDefault::getInstance()->getBoolForKey("rate_never" + zu_platform_app_id_utf8(), false);
}

// Times are in microseconds and the limit itself counts as elapsed: with 300 seconds, a difference
// of 300000000 is enough.
bool elapsedAtLeast(long long from, long long to, long long seconds) { return to - from >= seconds * kMicro; }

// Within `seconds` of `then`, before or after it.
bool within(long long then, long long t, int seconds) {
    // Looking both ways keeps a clock that was set back from blocking for long. With 40 seconds,
    // differences of 39 and -39 are within, 40 and -40 are not. A limit of 0 or less is never
    // within.
    long long d = t - then;
    long long limit = static_cast<long long>(seconds) * kMicro;
    return d < limit && d > -limit;
}

std::string tripleEncode(const std::string& word) {
    std::string s = word;
    for (int i = 0; i < 3; ++i) s = zuBase64Encode(s.data(), static_cast<unsigned>(s.size()));
    return s;
}

// Completions for a report die with the ads' owner token, never with a dangling target.
engine::HttpOwner& httpOwner() { return st().owner; }

void sendThroughEngine(const std::string& url, const std::string& body, int timeoutMs,
                       std::function<void(const ZuHttpReply&)> done) {
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Post;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = body;
    request.timeoutMs = timeoutMs;
    request.tag = "report";
    engine::HttpClient::getInstance()->send(
        std::move(request),
        [done](const engine::HttpResponse& r) {
            ZuHttpReply reply;
            reply.status = r.status;
            reply.body = r.body;
            reply.complete = r.succeeded;
            done(reply);
        },
        httpOwner().token());
}
}  // namespace

// --- start-up ------------------------------------------------------------------------------

void call_zu_callback() {
    bool& called = zu_context().callbackDone;
    if (called) return;
    called = true;
    if (zu_callback)
        zu_callback();
    else
        ENGINE_LOGW(kTag, "no identity callback (zu_callback) in this program");
}

void __zu_init_ad() { call_zu_callback(); }

// --- settings ------------------------------------------------------------------------------

ZuAdSettings& zu_ad_settings() {
    RunState& r = run();
    if (!r.loaded) {
        // The store is read once per run; after that the copy in memory counts, and changes reach
        // the store through zu_ad_settings_save or percent().
        r.loaded = true;
        auto* store = engine::UserDefault::getInstance();
        // A fresh struct supplies the defaults for keys that the store does not have yet.
        ZuAdSettings d;
        r.settings.server_ad = store->getBoolForKey("server_ad", d.server_ad);
        r.settings.promote_always_with_ad =
            store->getIntegerForKey("promote_always_with_ad", d.promote_always_with_ad ? 1 : 0) != 0;
        for (size_t i = 0; i < kIntCount; ++i)
            r.settings.*kIntFields[i] = store->getIntegerForKey(kIntKeys[i], d.*kIntFields[i]);
    }
    return r.settings;
}

void zu_ad_settings_save() {
    ZuAdSettings& s = zu_ad_settings();
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey("server_ad", s.server_ad);
    store->setIntegerForKey("promote_always_with_ad", s.promote_always_with_ad ? 1 : 0);
    for (size_t i = 0; i < kIntCount; ++i) store->setIntegerForKey(kIntKeys[i], s.*kIntFields[i]);
    store->flush();
}

namespace {
// Reads a percentage and repairs a negative one: -5 becomes 0 in memory and in the store, and 0 is
// returned. There is no upper limit.
int percent(int ZuAdSettings::*field, const char* key) {
    ZuAdSettings& s = zu_ad_settings();
    if (s.*field < 0) {
        s.*field = 0;
        engine::UserDefault::getInstance()->setIntegerForKey(key, 0);
    }
    return s.*field;
}
}  // namespace

int zu_ad_get_admob_percent() { return percent(&ZuAdSettings::v2_admob_percent, "v2_admob_percent"); }
int zu_ad_get_chartboost_percent() { return percent(&ZuAdSettings::v2_chartboost_percent, "v2_chartboost_percent"); }
int zu_ad_get_inmobi_percent() { return percent(&ZuAdSettings::v2_inmobi_percent, "v2_inmobi_percent"); }
bool zu_ad_get_admob_enable() { return zu_ad_settings().v2_admob_enable != 0; }
bool zu_ad_get_chartboost_enable() { return zu_ad_settings().v2_chartboost_enable != 0; }
bool zu_get_ios_iap_enable() { return zu_ad_settings().v2_ios_iap_enable != 0; }
int zu_ad_quiet_start_seconds() { return run().quietStart; }
const std::vector<ZuHouseAd>& zu_ad_house_ads() { return run().houseAds; }

// --- ad moments ----------------------------------------------------------------------------

bool __zu_show_ad() { return zu_osShowAnyAd(); }

bool zu_IsShowingAnyAd() { return zu_osIsShowingChartboost() || zu_osIsShowingAdmob(); }

bool zu_isCanShowPromote(const std::string&) {
    long long d = now() - run().lastAdAttempt;
    long long limit = static_cast<long long>(zu_ad_settings().sec_between_ad) * kMicro;
    return d > limit || d < -limit;
}

void zu_show_ad_or_moreapps(int) {
    __ZULOG2("____showad____\n");
    RunState& r = run();
    long long t = now();
    // The first ad moment only starts the quiet period. With 300 seconds and a first moment at
    // 1000 s, a call at 1299 s returns on the next line and one at 1300 s goes on.
    if (r.firstAdRequest == 0) r.firstAdRequest = t ? t : 1;
    if (!elapsedAtLeast(r.firstAdRequest, t, r.quietStart)) return;

    ZuAdSettings& s = zu_ad_settings();
    // The rate prompt comes before the server_ad check, so it can appear with ads switched off,
    // and it takes the place of the ad at this moment.
    if (s.rate_count > 0 && !rateNever()) {
        s.rate_count = 0;  // once per run; the stored value is left as the server set it
        zu_platform_rate(zu_get_share_game_name(), zu_get_share_url());
        return;
    }
    if (!s.server_ad) return;
    if (within(r.lastAdAttempt, t, s.sec_between_ad)) return;
    // Noted before the platform is asked, so an attempt that shows nothing also starts the
    // sec_between_ad wait.
    r.lastAdAttempt = t;
    // A house ad follows when the platform showed no ad, or in addition to it when
    // promote_always_with_ad is set.
    if (__zu_show_ad() && !s.promote_always_with_ad) return;
    __zu_show_my_multi_ad(false);
}

// Called at an ad moment and on the return to the foreground. Only the second case asks the
// platform for an ad here, since zu_show_ad_or_moreapps has already done so in the first. The
// early returns of the foreground case skip the report timer as well.
void __zu_show_my_multi_ad(bool fromForeground) {
    RunState& r = run();
    ZuAdSettings& s = zu_ad_settings();
    if (fromForeground) {
        if (zu_IsShowingAnyAd()) return;
        // Ads switched off by the server stay off on the way back from the background too.
        if (s.server_ad && zu_osShowAnyAd() && !s.promote_always_with_ad) return;
    }
    if (!r.houseAds.empty()) {
        zu_srand_now();
        std::string self = zu_platform_app_id_utf8();
        // Holds pointers into houseAds, which is sound because the list is not changed between
        // here and the confirm call. The game's own entry is left out so that it does not
        // advertise itself.
        std::vector<const ZuHouseAd*> others;
        for (const ZuHouseAd& ad : r.houseAds)
            if (ad.appid != self) others.push_back(&ad);
        // With no entry left the upper bound of the draw would be -1, so the draw is skipped.
        if (!others.empty()) {
            const ZuHouseAd* ad = others[static_cast<size_t>(zu_rand_int(0, static_cast<int>(others.size()) - 1))];
            zu_platform_confirm_ad(ad->title.c_str(), ad->text.c_str(), ad->url.c_str(), ad->yesbtn.c_str(),
                                   ad->nobtn.c_str());
        }
    }
    long long t = now();
    // The first pass only starts the timer, so no report goes out before a full interval is over.
    // Nothing polls the timer: a due report waits for the next call that gets this far.
    if (!r.reportTimerStarted) {
        r.reportTimerStarted = true;
        r.lastReport = t ? t : 1;
    }
    // An empty list asks again after 300 seconds; once house ads are there, the interval is 21600
    // seconds, which is 6 hours.
    int interval = r.houseAds.empty() ? kZuReportSecondsNoHouseAds : kZuReportSecondsWithHouseAds;
    if (elapsedAtLeast(r.lastReport, t, interval)) {
        r.lastReport = t;
        zu_manager_send();
    }
}

// --- the report ----------------------------------------------------------------------------

void zu_manager_send() {
    const std::string& url = zu_bridge_settings().report_url;
    if (url.empty()) {
        if (!run().warnedNoServer) ENGINE_LOGI(kTag, "no report server set (report_url): no usage report is sent");
        run().warnedNoServer = true;
        return;
    }
    std::pair<const char*, std::wstring (*)()> getters[] = {
        {"app_id", zu_platform_get_app_id},
        {"device_id", zu_platform_get_device_id},
        {"device_manufacturer", zu_platform_get_device_manufacturer},
        {"device_model", zu_platform_get_device_model},
        {"exe_file", zu_platform_get_exe_file},
        {"app_title", zu_platform_get_app_title},
        {"app_version", zu_platform_get_app_version},
        {"os_type", zu_platform_get_os_type},
        {"os_version", zu_platform_get_os_version},
        {"os_lang", zu_platform_get_lang},
        {"os_country", zu_platform_get_country},
        {"os_timezone", zu_platform_get_timezone_minute},
        {"os_localedate", zu_platform_get_localedate},
        {"os_localetime", zu_platform_get_localetime},
        {"os_localeweekday", zu_platform_get_localeweekday},
    };
    std::map<std::string, std::string> fields;
    for (const auto& g : getters) fields[g.first] = zu_wchar_to_gbk(g.second());
    // The program, not where it lives: an installed path names the player's home folder on a
    // desktop (and an install-specific folder on a phone). Only its last part is sent. '/' never
    // occurs inside a GBK character, so cutting there splits none.
    std::string& exe = fields["exe_file"];
    size_t slash = exe.rfind('/');
    if (slash != std::string::npos) exe.erase(0, slash + 1);
    fields["zu_major"] = std::to_string(kZuVersionMajor);
    fields["zu_minor"] = std::to_string(kZuVersionMinor);
    zu_http_send_post_gbk(url.c_str(), fields, ZuHttpManager::shared(), &ZuHttpManager::onManagerPostDone, nullptr);
}

// Keys and values are encoded separately, so the plain "=" and "&" are separators only: a -> "1 2"
// and b -> "x&y" give "a=1%202&b=x%26y".
std::string zu_http_form_body(const std::map<std::string, std::string>& fields) {
    std::string body;
    for (const auto& kv : fields) {
        if (!body.empty()) body += '&';
        body += zu_gbk_to_url_utf8(kv.first) + '=' + zu_gbk_to_url_utf8(kv.second);
    }
    return body;
}

bool zu_http_send_post_gbk(const char* url, const std::map<std::string, std::string>& fields, ZuHttpManager* target,
                           ZuPostCallback callback, void* userData) {
    if (!url || !*url || !target || !callback) return false;
    auto post = std::make_shared<ZuHttpManager::Post>();
    post->target = target;
    post->callback = callback;
    post->userData = userData;
    post->sentAt = now();
    auto done = [post](const ZuHttpReply& reply) { ZuHttpManager::onHttpPostDone(*post, reply); };
    sendThroughEngine(url, zu_http_form_body(fields), kZuHttpTimeoutMs, done);
    return true;
}

// Splits the body into lines and each line at its first "=", without trimming blanks.
// "a=1\r\n\nb\na=2" gives a -> "1" and b -> "": the blank line is skipped, a line without "="
// becomes a key with an empty value, and the second a is ignored.
ZuReplyMap zu_parse_reply(const std::string& body) {
    ZuReplyMap map;
    if (body.size() > kZuReplyMaxBytes) {
        ENGINE_LOGW(kTag, "reply of %zu bytes is over the %zu-byte limit: ignored", body.size(), kZuReplyMaxBytes);
        return map;
    }
    size_t pos = 0;
    while (pos < body.size()) {
        size_t nl = body.find('\n', pos);
        size_t end = nl == std::string::npos ? body.size() : nl;
        std::string line = body.substr(pos, end - pos);
        // For a last line without a line feed this lands one past the end of the body, which ends
        // the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.size() > kZuReplyMaxLine) {
            ENGINE_LOGW(kTag, "reply line of %zu characters skipped", line.size());
            continue;
        }
        // Stops at the limit and keeps what was read so far, unlike an oversized body, which gives
        // an empty map.
        if (map.size() >= kZuReplyMaxKeys) break;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            map.emplace(line, "");
        else
            map.emplace(line.substr(0, eq), line.substr(eq + 1));  // emplace keeps the first value
    }
    return map;
}

// --- the answer ----------------------------------------------------------------------------

namespace {
engine::RefPtr<ZuHttpManager>& sharedManager() { return st().manager; }
}  // namespace

ZuHttpManager* ZuHttpManager::shared() {
    auto& m = sharedManager();
    if (!m) {
        auto* created = new ZuHttpManager();
        m = created;
        created->release();  // the RefPtr holds the only reference
    }
    return m.get();
}

void ZuHttpManager::destroyShared() { sharedManager().reset(); }

void ZuHttpManager::onHttpPostDone(Post& sender, const ZuHttpReply& response) {
    // Only a whole reply with a 2xx status is read: an error page or a reply cut short says
    // nothing about the server's settings (a half line could even read as a different number).
    ZuReplyMap map;
    if (response.complete && response.status >= 200 && response.status < 300) {
        map = zu_parse_reply(response.body);
    } else {
        ENGINE_LOGW(kTag, "reply %s (HTTP %ld, %zu bytes): not read", response.complete ? "with an error status" : "incomplete",
                    response.status, response.body.size());
    }
    __ZULOG2("HTTPDONE");
    double seconds = static_cast<double>(now() - sender.sentAt) / 1e6;
    if (seconds <= 0) seconds = 0.5;
    if (seconds > 120) seconds = 120;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    map["__time__"] = buf;
    map["__httpcode__"] = std::to_string(response.status);
    engine::RefPtr<ZuHttpManager> target = std::move(sender.target);
    if (target && sender.callback) (target.get()->*sender.callback)(sender.userData, map);
}

// Looks for a halt first and, if there is one, leaves the rest of the answer unread. Otherwise it
// updates the settings, saves them, and then replaces the house-ad list if the answer carries one.
void ZuHttpManager::onManagerPostDone(void*, ZuReplyMap& reply) {
    RunState& r = run();
    auto halt = reply.find(tripleEncode("halt"));
    // The key and the value are compared in encoded form. Any value other than the encoded "false"
    // counts as a halt, an empty one included.
    if (halt != reply.end() && halt->second != tripleEncode("false")) {
        if (!r.haltScheduled) {
            // Further halt answers in the same run do not schedule a second end or push back the
            // first.
            r.haltScheduled = true;
            float delay = 5.0f + zu_rand_float(0.0f, 5.0f);
            ENGINE_LOGW(kTag, "the report server asked the game to stop; it ends in %.1f s", static_cast<double>(delay));
            // The scheduled lambda holds this reference, so the manager still exists when the
            // delay is over, even after destroyShared.
            engine::RefPtr<ZuHttpManager> self(this);
            engine::Director::getInstance()->getScheduler()->schedule(
                [self](float dt) { self->onManagerPostDoneHalt(dt); }, this, 0.0f, 0, delay, false, "zu_halt");
        }
        return;
    }

    ZuAdSettings& s = zu_ad_settings();
    // Leaves out untouched when the key is missing, which is how settings that an answer does not
    // mention keep their value.
    auto text = [&](const char* key, std::string& out) {
        auto it = reply.find(key);
        if (it == reply.end()) return false;
        out = it->second;
        return true;
    };
    // Writes straight into the field it is given, so a new setting counts in the current run at
    // once and not only after the next start.
    auto number = [&](const char* key, int& field) {
        std::string v;
        int n;
        if (!text(key, v)) return;
        if (parseInt(v, n))
            field = n;
        else
            ENGINE_LOGW(kTag, "answer %s=\"%.40s\" is not a number: kept %d", key, v.c_str(), field);
    };
    std::string v;
    if (text("server_ad", v)) s.server_ad = v == "true";
    // Goes through an int that starts from the current value, so a missing or unreadable answer
    // leaves the switch as it was.
    int promote = s.promote_always_with_ad ? 1 : 0;
    number("promote_always_with_ad", promote);
    s.promote_always_with_ad = promote != 0;
    for (size_t i = 0; i < kIntCount; ++i) number(kIntKeys[i], s.*kIntFields[i]);
    int quiet = r.quietStart;
    number("boothappytime", quiet);
    // A negative period is ignored. The value is kept in the run state and not among the stored
    // settings, so a new start begins with kZuQuietStartSeconds again.
    if (quiet >= 0) r.quietStart = quiet;
    zu_ad_settings_save();

    int n = 0;
    // An alert_count of "0", or a missing, unreadable or non-positive size, keeps the present
    // house-ad list; the settings above have been saved by then.
    if (text("alert_count", v) && v == "0") return;
    if (!text("promote_infos_size", v) || !parseInt(v, n) || n <= 0) return;
    // 64 ads with 6 keys each are 384 keys, which fits within the 1024 that zu_parse_reply
    // accepts.
    if (n > kZuMaxHouseAds) n = kZuMaxHouseAds;
    r.houseAds.clear();
    // In the order of the members of ZuHouseAd, because the values are passed on by position
    // below.
    const char* parts[] = {"_appid", "_yesbtn", "_nobtn", "_title", "_text", "_url"};
    for (int i = 0; i < n; ++i) {
        std::string values[6];
        bool complete = true;
        // Stops at the first missing part, and an incomplete entry is dropped without ending the
        // list: if promote_1_url is missing, entries 0 and 2 are still taken.
        for (int k = 0; k < 6 && complete; ++k) {
            char key[48];
            std::snprintf(key, sizeof key, "promote_%d%s", i, parts[k]);
            complete = text(key, values[k]);
        }
        if (complete) r.houseAds.push_back({values[0], values[1], values[2], values[3], values[4], values[5]});
    }
}

void ZuHttpManager::onManagerPostDoneHalt(float) { engine::Director::getInstance()->end(); }

// --- seams ---------------------------------------------------------------------------------

void zu_ad_reset_run() { run() = RunState(); }
bool zu_ad_halt_scheduled() { return run().haltScheduled; }
