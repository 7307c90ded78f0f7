#pragma once
// When the game shows an interstitial, the rate prompt or a house ad, and the usage report
// whose answer carries the ad settings and the house-ad list. The settings live in the
// key-value store, so an answer applies from the next start on. Main thread only; nothing here
// blocks play (an ad the host cannot show just falls through).
//
// The report goes to the report_url setting (empty: nothing is sent). A reply is read
// defensively: at most kZuReplyMaxBytes (a larger one is dropped whole), lines of at most
// kZuReplyMaxLine characters (longer ones are skipped), the first value of a key wins, numbers
// that are not whole decimal ints leave their setting unchanged.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

constexpr size_t kZuReplyMaxBytes = 64 * 1024;
constexpr size_t kZuReplyMaxLine = 1024;
constexpr size_t kZuReplyMaxKeys = 1024;
constexpr int kZuMaxHouseAds = 64;
constexpr int kZuQuietStartSeconds = 300;
constexpr int kZuReportSecondsNoHouseAds = 300;
constexpr int kZuReportSecondsWithHouseAds = 21600;
constexpr int kZuHttpTimeoutMs = 10000;

struct ZuAdSettings {
    bool server_ad = true;
    int after_count = 2;
    int sec_between_ad = 40;
    int rate_count = 1;
    bool promote_always_with_ad = false;
    int v2_chartboost_percent = 5000;
    int v2_chartboost_enable = 1;
    int v2_admob_percent = 500;
    int v2_admob_enable = 1;
    int v2_inmobi_percent = 0;
    int v2_inmobi_enable = 1;
    int v2_ios_iap_enable = 1;
};

// The settings of this run, loaded from the key-value store on first use.
ZuAdSettings& zu_ad_settings();
// Writes every setting to the key-value store under its key.
void zu_ad_settings_save();
int zu_ad_get_admob_percent();
int zu_ad_get_chartboost_percent();
int zu_ad_get_inmobi_percent();
bool zu_ad_get_admob_enable();
bool zu_ad_get_chartboost_enable();
bool zu_get_ios_iap_enable();
// Seconds after the first ad moment of a run before any ad (from the answer's "boothappytime").
int zu_ad_quiet_start_seconds();

struct ZuHouseAd {
    std::string appid, yesbtn, nobtn, title, text, url;
};
const std::vector<ZuHouseAd>& zu_ad_house_ads();

// The ad start-up of the framework's initialisation: hands the game's identity over.
void __zu_init_ad();
// The ad moment (a level starts).
void zu_show_ad_or_moreapps(int where);
// House ads and the report timer; true when the app came back to the foreground.
void __zu_show_my_multi_ad(bool fromForeground);
bool __zu_show_ad();
bool zu_IsShowingAnyAd();
bool zu_isCanShowPromote(const std::string& unused);
// Sends the usage report (nothing when no report server is set).
void zu_manager_send();

using ZuReplyMap = std::map<std::string, std::string>;
// The key=value reply, read as described above.
ZuReplyMap zu_parse_reply(const std::string& body);

// One finished POST as the completion handler sees it.
struct ZuHttpReply {
    long status = 0;        // the HTTP code, 0 when no reply came
    std::string body;       // what came back, also on failure
    bool complete = false;  // the reply arrived whole (not cut short, timed out or over the cap)
    bool tooLarge = false;
};

class ZuHttpManager;
using ZuPostCallback = void (ZuHttpManager::*)(void* userData, ZuReplyMap& reply);

// The receiver of report answers. The shared instance handles the usage report; subclasses may
// send their own posts with their own member callbacks.
class ZuHttpManager : public engine::Ref {
public:
    static ZuHttpManager* shared();
    static void destroyShared();

    struct Post {
        engine::RefPtr<ZuHttpManager> target;  // kept alive until the answer is delivered
        ZuPostCallback callback = nullptr;
        void* userData = nullptr;
        long long sentAt = 0;  // zu_now() when sent
    };
    // Parses the reply, adds "__time__" and "__httpcode__" and hands it to the target.
    static void onHttpPostDone(Post& sender, const ZuHttpReply& response);
    // Applies a report answer.
    virtual void onManagerPostDone(void* userData, ZuReplyMap& reply);
    // Ends the program (a remote halt).
    virtual void onManagerPostDoneHalt(float dt);
};

// One POST: the fields (GBK) in key order as percent-encoded UTF-8 key=value pairs joined by
// "&", a 10-second timeout, the answer to target->*callback on the main thread. False when the
// request could not be sent (an empty url); the callback then never runs. The engine's HTTP
// client carries it (its transport is where tests put their double).
bool zu_http_send_post_gbk(const char* url, const std::map<std::string, std::string>& fields, ZuHttpManager* target,
                           ZuPostCallback callback, void* userData);
// The form body zu_http_send_post_gbk sends for these fields.
std::string zu_http_form_body(const std::map<std::string, std::string>& fields);

// --- seams for the tests ---------------------------------------------------------------------
// Forgets the run's state (first ad moment, last attempt and report, house ads, halt) and the
// settings in memory, as a new start of the program would; the store keeps its values.
void zu_ad_reset_run();
// True once a remote halt was scheduled.
bool zu_ad_halt_scheduled();
