#include "bridge/ZuAds.h"

#include <gtest/gtest.h>

#include <string>

#include "BridgeTestSupport.h"
#include "bridge/ZuBridgeFramework.h"
#include "engine/core/Scheduler.h"
#include "engine/io/HttpClient.h"
#include "engine/io/RecordingHttpTransport.h"

using bridgetest::BridgeFixture;
using bridgetest::setSeconds;

namespace {

// Posts go through the engine's HTTP client into a recording transport that answers each at
// once with the body the test chose; answers arrive when the client delivers them.
struct CannedServer {
    std::string reply;
    long status = 200;
    engine::RecordingHttpTransport* transport = nullptr;
    void install() {
        auto t = std::make_unique<engine::RecordingHttpTransport>();
        transport = t.get();
        engine::HttpClient::getInstance()->setTransport(std::move(t));
        refresh();
    }
    // The reply for the posts from now on.
    void refresh() {
        engine::HttpResponse r;
        r.succeeded = true;
        r.status = status;
        r.body = reply;
        transport->autoReply = r;
    }
    size_t posts() const { return transport->sent().size(); }
    void deliver() { engine::HttpClient::getInstance()->processCompletions(); }
};

class AdTiming : public BridgeFixture {
protected:
    // An ad moment at `seconds` on the ads' clock.
    void momentAt(double seconds) {
        setSeconds(seconds);
        zu_show_ad_or_moreapps(-1);
    }
    // Uses up what would otherwise come before an ad. With the default 300 s the quiet time runs
    // from 1000 to 1300, so tests go on at 1400, and a rate_count of 0 keeps the prompt from
    // taking the first free moment.
    void skipQuietStartAndRate() {
        momentAt(1000);          // the first moment starts the quiet time
        zu_ad_settings().rate_count = 0;
    }
    void answer(const std::string& body) {
        ZuReplyMap map = zu_parse_reply(body);
        ZuHttpManager::shared()->onManagerPostDone(nullptr, map);
    }
};

// The quiet time counts from the first moment, not from zero: 1299.9 is 299.9 s after it and still
// quiet, while 1300 is exactly 300 s and already counts.
TEST_F(AdTiming, NothingShowsDuringTheQuietStart) {
    momentAt(1000);
    momentAt(1100);
    momentAt(1299.9);
    EXPECT_EQ(host_.adsShown, 0);
    EXPECT_TRUE(host_.rates.empty());
    EXPECT_TRUE(host_.houseAds.empty());
    momentAt(1300);
    EXPECT_EQ(host_.rates.size(), 1u);  // the rate prompt comes first
}

// The prompt uses up the moment at 1300, so no ad follows in the same call. It does not start the
// wait between ads, since an ad may show one second later.
TEST_F(AdTiming, RatePromptComesFirstThenAnAd) {
    momentAt(1000);
    momentAt(1300);
    ASSERT_EQ(host_.rates.size(), 1u);
    EXPECT_EQ(host_.rates[0], "Berrywick|https://play.google.com/store/apps/details?id=com.berrywick.game");
    EXPECT_EQ(host_.adsShown, 0);
    momentAt(1301);
    EXPECT_EQ(host_.adsShown, 1);
    EXPECT_EQ(host_.rates.size(), 1u);  // once per run
}

TEST_F(AdTiming, NeverRateSkipsThePrompt) {
    engine::UserDefault::getInstance()->setBoolForKey("rate_nevercom.berrywick.game", true);
    momentAt(1000);
    momentAt(1300);
    EXPECT_TRUE(host_.rates.empty());
    EXPECT_EQ(host_.adsShown, 1);
}

// The wait is a distance in either direction. After the ad at 1440, the moment at 1400.1 is 39.9 s
// away and held, while 1399 is 41 s away and shows. With a signed difference, a clock set back
// would block ads until it caught up.
TEST_F(AdTiming, SecondsBetweenAdsHoldBothWays) {
    skipQuietStartAndRate();
    momentAt(1400);
    EXPECT_EQ(host_.adsShown, 1);
    momentAt(1439.9);  // 40 s have not passed
    EXPECT_EQ(host_.adsShown, 1);
    momentAt(1440);
    EXPECT_EQ(host_.adsShown, 2);
    momentAt(1400.1);  // the clock went back, but by less than 40 s
    EXPECT_EQ(host_.adsShown, 2);
    momentAt(1399);  // more than 40 s before the last attempt
    EXPECT_EQ(host_.adsShown, 3);
}

// adsShown counts requests to the host, refused ones too, and the refusal at 1400 already starts
// the 40 s wait.
TEST_F(AdTiming, AnAdThatCannotShowStillCountsAsAnAttempt) {
    skipQuietStartAndRate();
    host_.adAvailable = false;
    momentAt(1400);
    momentAt(1410);
    EXPECT_EQ(host_.adsShown, 1);
}

TEST_F(AdTiming, AnAdPausesTheGameUntilTheHostResumesIt) {
    skipQuietStartAndRate();
    momentAt(1400);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
}

// The reset drops the run's state but not the store, so finding server_ad false afterwards proves
// that the answer was saved.
TEST_F(AdTiming, ServerCanSwitchAdsOffAndItHoldsAfterARestart) {
    skipQuietStartAndRate();
    answer("server_ad=false\n");
    momentAt(1400);
    momentAt(2000);
    EXPECT_EQ(host_.adsShown, 0);

    zu_ad_reset_run();  // a new start: settings come from the store
    EXPECT_FALSE(zu_ad_settings().server_ad);
    skipQuietStartAndRate();
    momentAt(1400);
    __zu_show_my_multi_ad(true);  // nor on the way back from the background
    EXPECT_EQ(host_.adsShown, 0);
}

// After the reset the stored 100 s space the ads: one at 1300, none 99 s later at 1399, the next
// at 1400. The stored rate_count of 0 leaves the moment at 1300 to the ad.
TEST_F(AdTiming, AnswerSettingsAreStoredAndUsedFromTheNextStart) {
    answer("sec_between_ad=100\nrate_count=0\npromote_always_with_ad=1\nafter_count=7\nboothappytime=10\n");
    EXPECT_EQ(store_->get("sec_between_ad").value_or(""), "100");
    EXPECT_EQ(store_->get("after_count").value_or(""), "7");
    EXPECT_FALSE(store_->get("boothappytime").has_value());  // the quiet start is for this run only
    EXPECT_EQ(zu_ad_quiet_start_seconds(), 10);

    zu_ad_reset_run();
    EXPECT_EQ(zu_ad_quiet_start_seconds(), 300);
    EXPECT_EQ(zu_ad_settings().sec_between_ad, 100);
    EXPECT_TRUE(zu_ad_settings().promote_always_with_ad);
    momentAt(1000);
    momentAt(1300);
    EXPECT_EQ(host_.adsShown, 1);
    momentAt(1399);
    EXPECT_EQ(host_.adsShown, 1);
    momentAt(1400);
    EXPECT_EQ(host_.adsShown, 2);
}

TEST_F(AdTiming, PromoteAlwaysRunsHouseAdsAfterAShownAd) {
    bridgetest::RecordingHost& host = host_;
    answer("promote_always_with_ad=1\npromote_infos_size=1\npromote_0_appid=com.other.app\npromote_0_yesbtn=Yes\n"
           "promote_0_nobtn=No\npromote_0_title=T\npromote_0_text=Try it\npromote_0_url=https://other.example/\n");
    ASSERT_EQ(zu_ad_house_ads().size(), 1u);
    skipQuietStartAndRate();
    momentAt(1400);
    EXPECT_EQ(host.adsShown, 1);
    // The ad attempt was just now, so the house ad waits for its own time test.
    EXPECT_TRUE(host.houseAds.empty());
    setSeconds(1441);
    __zu_show_my_multi_ad(false);
    ASSERT_EQ(host.houseAds.size(), 1u);
    EXPECT_EQ(host.houseAds[0], "T|Try it|https://other.example/|Yes|No");
}

// Both calls with true happen at 1500 s, so the wait between ads does not hold them back. In the
// second the host refuses the ad, and the house ad takes its place.
TEST_F(AdTiming, WithoutPromoteAlwaysAShownAdEndsTheMoment) {
    answer("promote_infos_size=1\npromote_0_appid=com.other.app\npromote_0_yesbtn=Y\npromote_0_nobtn=N\n"
           "promote_0_title=T\npromote_0_text=X\npromote_0_url=https://o.example/\n");
    skipQuietStartAndRate();
    host_.adAvailable = true;
    setSeconds(1500);
    __zu_show_my_multi_ad(true);  // from the foreground an ad shows and the house ad does not
    EXPECT_EQ(host_.adsShown, 1);
    EXPECT_TRUE(host_.houseAds.empty());
    host_.adAvailable = false;
    __zu_show_my_multi_ad(true);
    EXPECT_EQ(host_.houseAds.size(), 1u);
}

// The list keeps the entry with the app's own id, so it is passed over when showing, not when
// parsing. The host refuses ads here because a shown one would end the moment before house ads are
// considered.
TEST_F(AdTiming, OwnHouseAdIsNeverShown) {
    answer("promote_infos_size=1\npromote_0_appid=com.berrywick.game\npromote_0_yesbtn=Y\npromote_0_nobtn=N\n"
           "promote_0_title=T\npromote_0_text=X\npromote_0_url=https://o.example/\n");
    ASSERT_EQ(zu_ad_house_ads().size(), 1u);
    host_.adAvailable = false;
    __zu_show_my_multi_ad(true);
    EXPECT_TRUE(host_.houseAds.empty());
}

TEST_F(AdTiming, HouseAdsNeedAllSixParts) {
    answer("promote_infos_size=2\n"
           "promote_0_appid=a\npromote_0_yesbtn=Y\npromote_0_nobtn=N\npromote_0_title=T\npromote_0_text=X\npromote_0_url=u\n"
           "promote_1_appid=b\npromote_1_yesbtn=Y\npromote_1_nobtn=N\npromote_1_title=T\npromote_1_text=X\n");
    ASSERT_EQ(zu_ad_house_ads().size(), 1u);
    EXPECT_EQ(zu_ad_house_ads()[0].appid, "a");
    answer("alert_count=0\npromote_infos_size=0\n");  // leaves the list alone
    EXPECT_EQ(zu_ad_house_ads().size(), 1u);
    answer("promote_infos_size=999999999999\n");  // not a number: the list stays
    EXPECT_EQ(zu_ad_house_ads().size(), 1u);
}

TEST_F(AdTiming, ReportTimerWaitsFiveMinutesThenSixHoursOnceHouseAdsArrived) {
    CannedServer server;
    server.install();
    ZuBridgeSettings s = ZuBridgeSettings::defaults();
    s.report_url = "http://127.0.0.1:9/report";
    zu_bridge_settings_set(s);
    host_.adAvailable = false;

    setSeconds(1000);
    __zu_show_my_multi_ad(false);  // starts the timer
    setSeconds(1299);
    __zu_show_my_multi_ad(false);
    EXPECT_EQ(server.posts(), 0u);
    setSeconds(1300);
    server.reply = "promote_infos_size=1\npromote_0_appid=a\npromote_0_yesbtn=Y\npromote_0_nobtn=N\n"
                   "promote_0_title=T\npromote_0_text=X\npromote_0_url=u\n";
    server.refresh();
    __zu_show_my_multi_ad(false);
    EXPECT_EQ(server.posts(), 1u);
    server.deliver();
    setSeconds(1300 + 21599);
    __zu_show_my_multi_ad(false);
    EXPECT_EQ(server.posts(), 1u);
    setSeconds(1300 + 21600);
    __zu_show_my_multi_ad(false);
    EXPECT_EQ(server.posts(), 2u);
}

TEST_F(AdTiming, PercentGettersClampNegativeValuesAndStoreTheFix) {
    answer("v2_admob_percent=-5\nv2_chartboost_percent=-1\nv2_inmobi_percent=12\nv2_admob_enable=0\n");
    EXPECT_EQ(zu_ad_get_admob_percent(), 0);
    EXPECT_EQ(store_->get("v2_admob_percent").value_or(""), "0");
    EXPECT_EQ(zu_ad_get_chartboost_percent(), 0);
    EXPECT_EQ(zu_ad_get_inmobi_percent(), 12);
    EXPECT_FALSE(zu_ad_get_admob_enable());
    EXPECT_TRUE(zu_ad_get_chartboost_enable());
    EXPECT_TRUE(zu_get_ios_iap_enable());
}

TEST_F(AdTiming, RemoteHaltEndsTheProgramAfterADelayAndIgnoresTheRest) {
    auto triple = [](std::string s) {
        // Each pass encodes the previous result, so halt grows from 4 to 8, 12 and 16 characters.
        // Twelve divides by three, so the last pass adds no padding, and the key holds no equals
        // sign that would split the line too early.
        for (int i = 0; i < 3; ++i) s = zuBase64Encode(s.data(), static_cast<unsigned>(s.size()));
        return s;
    };
    answer(triple("halt") + "=" + triple("false") + "\nsec_between_ad=5\n");
    EXPECT_FALSE(zu_ad_halt_scheduled());
    EXPECT_EQ(zu_ad_settings().sec_between_ad, 5);

    answer(triple("halt") + "=yes\nsec_between_ad=77\n");
    EXPECT_TRUE(zu_ad_halt_scheduled());
    EXPECT_EQ(zu_ad_settings().sec_between_ad, 5);
    auto* director = engine::Director::getInstance();
    // The delay runs on the time given to mainLoop. After 4.91 s the program must still run, and
    // at most seven more seconds may pass before it ends.
    director->mainLoop(4.9f);
    director->mainLoop(0.01f);
    EXPECT_FALSE(director->isEnded());
    for (int i = 0; i < 7 && !director->isEnded(); ++i) director->mainLoop(1.0f);
    EXPECT_TRUE(director->isEnded());
}

// --- the reply format ---------------------------------------------------------------------

struct ReplyCase {
    const char* name;
    std::string body;
    std::vector<std::pair<std::string, std::string>> expected;  // present with this value
    std::vector<std::string> absent;
};

TEST(ZuReply, ParsesDefensively) {
    // Exactly the line limit. Put after a= it makes a line two characters too long, which is
    // skipped whole; cutting two characters off gives the longest line still kept.
    const std::string longValue(kZuReplyMaxLine, 'x');
    const ReplyCase cases[] = {
        {"plain", "a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}, {}},
        {"crlf and blank lines", "a=1\r\n\r\n\nb=2", {{"a", "1"}, {"b", "2"}}, {""}},
        {"first value wins", "a=1\na=2\n", {{"a", "1"}}, {}},
        {"no equals sign", "justakey\nc=3", {{"justakey", ""}, {"c", "3"}}, {}},
        {"value with equals", "url=http://x/?a=b", {{"url", "http://x/?a=b"}}, {}},
        {"empty value", "a=\n", {{"a", ""}}, {}},
        {"long line skipped", "a=" + longValue + "\nb=2\n", {{"b", "2"}}, {"a"}},
        {"longest line kept", "a=" + longValue.substr(2) + "\n", {{"a", longValue.substr(2)}}, {}},
        {"too large", std::string(kZuReplyMaxBytes + 1, '\n') + "a=1", {}, {"a"}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZuReplyMap map = zu_parse_reply(c.body);
        for (const auto& kv : c.expected) {
            auto it = map.find(kv.first);
            ASSERT_NE(it, map.end()) << kv.first;
            EXPECT_EQ(it->second, kv.second);
        }
        for (const auto& k : c.absent) EXPECT_EQ(map.count(k), 0u) << k;
    }
}

TEST(ZuReply, KeyCountIsBounded) {
    std::string body;
    for (size_t i = 0; i < kZuReplyMaxKeys + 100; ++i) body += "k" + std::to_string(i) + "=1\n";
    EXPECT_EQ(zu_parse_reply(body).size(), kZuReplyMaxKeys);
}

// The refused forms are a number too large for 64 bits, trailing letters, an empty value and a
// leading space; a leading plus is accepted.
TEST_F(AdTiming, BadNumbersLeaveSettingsAlone) {
    answer("sec_between_ad=99999999999999999999\nrate_count=3x\nafter_count=\nv2_admob_percent=+12\n"
           "v2_inmobi_percent= 4\n");
    ZuAdSettings d;
    EXPECT_EQ(zu_ad_settings().sec_between_ad, d.sec_between_ad);
    EXPECT_EQ(zu_ad_settings().rate_count, d.rate_count);
    EXPECT_EQ(zu_ad_settings().after_count, d.after_count);
    EXPECT_EQ(zu_ad_settings().v2_admob_percent, 12);
    EXPECT_EQ(zu_ad_settings().v2_inmobi_percent, d.v2_inmobi_percent);
}

TEST_F(AdTiming, CompletionAddsTimeAndCodeAndReleasesTheTarget) {
    struct Catcher : ZuHttpManager {
        ZuReplyMap got;
        void* user = nullptr;
        void onManagerPostDone(void* u, ZuReplyMap& reply) override {
            got = reply;
            user = u;
        }
    };
    auto recording = std::make_unique<engine::RecordingHttpTransport>();
    engine::RecordingHttpTransport* transport = recording.get();
    engine::HttpClient::getInstance()->setTransport(std::move(recording));
    auto* catcher = new Catcher();
    engine::RefPtr<Catcher> keep(catcher);
    catcher->release();  // `keep` holds the test's reference
    int marker = 0;
    setSeconds(50);
    ASSERT_TRUE(zu_http_send_post_gbk("http://127.0.0.1:1/", {{"k", "v"}}, catcher, &ZuHttpManager::onManagerPostDone,
                                      &marker));
    EXPECT_EQ(catcher->referenceCount(), 2u);  // the post keeps it alive
    setSeconds(52.5);
    engine::HttpResponse reply;
    reply.succeeded = true;
    reply.status = 200;
    reply.body = "x=1\n__httpcode__=999\n";
    ASSERT_EQ(transport->sent().size(), 1u);
    EXPECT_EQ(transport->sent()[0].request.body, "k=v");
    ASSERT_TRUE(transport->answer(0, reply));
    engine::HttpClient::getInstance()->processCompletions();
    EXPECT_EQ(catcher->user, &marker);
    EXPECT_EQ(catcher->got["x"], "1");
    EXPECT_EQ(catcher->got["__httpcode__"], "200");
    EXPECT_EQ(catcher->got["__time__"], "2.5");
    EXPECT_EQ(catcher->referenceCount(), 1u);  // released once answered

    // An error reply still completes, with its code and time, but its body is not read.
    ASSERT_TRUE(zu_http_send_post_gbk("http://127.0.0.1:1/", {{"k", "v"}}, catcher, &ZuHttpManager::onManagerPostDone,
                                      &marker));
    reply.status = 503;
    ASSERT_TRUE(transport->answer(1, reply));
    engine::HttpClient::getInstance()->processCompletions();
    EXPECT_EQ(catcher->got.count("x"), 0u);
    EXPECT_EQ(catcher->got["__httpcode__"], "503");
    EXPECT_EQ(catcher->referenceCount(), 1u);
}

// The pairs go in as b, a and come out sorted. Values become UTF-8 first, so four GBK bytes turn
// into six, and a space is written %20, not as a plus.
TEST(ZuHttpForm, BodyIsSortedAndPercentEncoded) {
    std::string gbkChinese = "\xC4\xE3\xBA\xC3";  // two Chinese characters in GBK
    EXPECT_EQ(zu_http_form_body({{"b", "x y&z"}, {"a", gbkChinese}}), "a=%E4%BD%A0%E5%A5%BD&b=x%20y%26z");
}

TEST_F(AdTiming, NoReportServerSendsNothing) {
    CannedServer server;
    server.install();
    zu_manager_send();
    EXPECT_EQ(server.posts(), 0u);
}

}  // namespace
