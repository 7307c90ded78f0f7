// The usage report end to end: once through the real transport to the reference report server
// (started here on a free loopback port), otherwise through the HTTP client's recording double,
// and its answer applied.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "BridgeTestSupport.h"
#include "ZuData.h"
#include "ZuText.h"
#include "bridge/ZuAds.h"
#include "bridge/ZuPlatform.h"

#include "engine/io/HttpClient.h"
#include "engine/io/RecordingHttpTransport.h"

// POSIX leaves it to the program to declare this variable. It hands the test's own environment to
// the child, including PATH.
extern char** environ;

namespace {

// The reference server as a child process; its first output line names the port.
class ReportServer {
public:
    // Starts the server and blocks until it prints its first line or closes its output. On failure
    // the port stays 0, which the tests check before sending.
    explicit ReportServer(std::vector<std::string> extra) {
        logPath_ = (std::filesystem::temp_directory_path() / ("berrywick-reports-" + std::to_string(getpid()) + ".jsonl"))
                       .string();
        // A log left under the same name would otherwise mix with the reports of this server.
        std::filesystem::remove(logPath_);
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<std::string> args = {"python3", BRIDGE_REPORT_SERVER, "--port", "0", "--log", logPath_};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // The pointers refer into the strings of args, so that vector must not change between here
        // and the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe, and its copy of the read
        // end is closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end. Otherwise a child that exits without printing
        // would never produce an end of file, and fgets() below would wait forever.
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[256] = {0};
        if (out && std::fgets(line, sizeof line, out)) {
            std::string s(line);  // "listening on http://127.0.0.1:PORT/"
            size_t colon = s.rfind(':');
            if (colon != std::string::npos) port_ = std::atoi(s.c_str() + colon + 1);
        }
        if (out) std::fclose(out);
    }
    ~ReportServer() {
        // The check matters because kill() with -1 would signal every process this user may
        // signal. Waiting for the child reaps it and ensures it has stopped writing before the log
        // is removed.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status;
            waitpid(pid_, &status, 0);
        }
        std::filesystem::remove(logPath_);
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/report"; }
    std::string log() const {
        std::ifstream in(logPath_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string logPath_;
};

class ReportTest : public bridgetest::BridgeFixture {
protected:
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        BridgeFixture::TearDown();
    }
    // Sends the report and waits (at most 10 s) until its answer was applied.
    void sendAndWait(const std::string& url) {
        ZuBridgeSettings s = ZuBridgeSettings::defaults();
        s.report_url = url;
        zu_bridge_settings_set(s);
        engine::HttpClient::getInstance()->setNoProxy("*");
        zu_manager_send();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::HttpClient::getInstance()->pendingCount() > 0 && std::chrono::steady_clock::now() < until) {
            engine::HttpClient::getInstance()->processCompletions();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u) << "no answer within 10 s";
    }
    // Sends the report through the recording transport, which answers with `reply`.
    void sendAnswered(const engine::HttpResponse& reply) {
        auto recording = std::make_unique<engine::RecordingHttpTransport>();
        engine::RecordingHttpTransport* transport = recording.get();
        engine::HttpClient::getInstance()->setTransport(std::move(recording));
        ZuBridgeSettings s = ZuBridgeSettings::defaults();
        s.report_url = "http://report.invalid/report";
        zu_bridge_settings_set(s);
        zu_manager_send();
        ASSERT_EQ(transport->sent().size(), 1u);
        EXPECT_EQ(transport->sent()[0].request.url, s.report_url);
        ASSERT_TRUE(transport->answer(0, reply));
        engine::HttpClient::getInstance()->processCompletions();
        EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
    }
    static engine::HttpResponse okReply(const std::string& body) {
        engine::HttpResponse r;
        r.succeeded = true;
        r.status = 200;
        r.body = body;
        return r;
    }
};

TEST_F(ReportTest, ReportReachesTheServerAndItsAnswerIsApplied) {
    // Each pair becomes part of the server's answer, with promote_0_ keys describing the first and
    // here single house ad.
    ReportServer server({"--set", "sec_between_ad=77", "--set", "server_ad=true", "--set", "promote_infos_size=1",
                         "--set", "promote_0_appid=com.other.app", "--set", "promote_0_yesbtn=Get it", "--set",
                         "promote_0_nobtn=Later", "--set", "promote_0_title=Other", "--set", "promote_0_text=Try it",
                         "--set", "promote_0_url=https://other.example/"});
    ASSERT_GT(server.port(), 0);
    sendAndWait(server.url());

    EXPECT_EQ(zu_ad_settings().sec_between_ad, 77);
    // The value is also stored as text, in addition to the live settings checked above.
    EXPECT_EQ(store_->get("sec_between_ad").value_or(""), "77");
    ASSERT_EQ(zu_ad_house_ads().size(), 1u);
    EXPECT_EQ(zu_ad_house_ads()[0].yesbtn, "Get it");

    std::string log = server.log();
    for (const char* field : {"app_id", "device_id", "device_manufacturer", "device_model", "exe_file", "app_title",
                              "app_version", "os_type", "os_version", "os_lang", "os_country", "os_timezone",
                              "os_localedate", "os_localetime", "os_localeweekday"})
        EXPECT_NE(log.find(std::string("\"") + field + "\": \""), std::string::npos) << field;
    EXPECT_NE(log.find("\"app_id\": \"com.berrywick.game\""), std::string::npos);
    EXPECT_NE(log.find("\"zu_major\": \"2\""), std::string::npos);
    EXPECT_NE(log.find("\"zu_minor\": \"168\""), std::string::npos);
}

// The report names the program, never where it is installed: on the desktop that path holds
// the player's home folder and so their user name.
TEST_F(ReportTest, TheReportNamesTheProgramButNotWhereItLives) {
    zu_platform_set_host(nullptr);  // the desktop's own facts
    auto recording = std::make_unique<engine::RecordingHttpTransport>();
    engine::RecordingHttpTransport* transport = recording.get();
    engine::HttpClient::getInstance()->setTransport(std::move(recording));
    ZuBridgeSettings s = ZuBridgeSettings::defaults();
    s.report_url = "http://report.invalid/report";
    zu_bridge_settings_set(s);
    zu_manager_send();
    ASSERT_EQ(transport->sent().size(), 1u);
    const std::string body = transport->sent()[0].request.body;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe");
    EXPECT_NE(body.find("&exe_file=" + exe.filename().string() + "&"), std::string::npos) << body;
    EXPECT_EQ(body.find(zu_gbk_to_url_utf8(exe.parent_path().string())), std::string::npos) << body;
    const char* home = std::getenv("HOME");
    if (home && std::strlen(home) > 1) {
        EXPECT_EQ(body.find(zu_gbk_to_url_utf8(home)), std::string::npos) << body;
    }
}

TEST_F(ReportTest, AMalformedAnswerIsReadDefensively) {
    std::string body = "sec_between_ad=" + std::string(3000, '9') + "\n"  // an overlong line
                       "no equals sign here\n"
                       "rate_count=99999999999999999999\n"  // does not fit an int
                       "after_count=5\nafter_count=6\n"     // the first value wins
                       "\r\n\r\n"
                       "server_ad=false\r\n";
    sendAnswered(okReply(body));
    EXPECT_EQ(zu_ad_settings().sec_between_ad, 40);
    EXPECT_EQ(zu_ad_settings().rate_count, 1);
    EXPECT_EQ(zu_ad_settings().after_count, 5);
    EXPECT_FALSE(zu_ad_settings().server_ad);
    EXPECT_EQ(store_->get("server_ad").value_or(""), "false");
}

TEST_F(ReportTest, AnOversizedAnswerIsIgnoredWhole) {
    std::string body = "sec_between_ad=5\nserver_ad=false\n" + std::string(kZuReplyMaxBytes, '\n');
    sendAnswered(okReply(body));
    EXPECT_EQ(zu_ad_settings().sec_between_ad, 40);
    EXPECT_TRUE(zu_ad_settings().server_ad);
}

// Only a reply that came back whole with a 2xx status is read; an error page or a reply cut
// short must not change the ad timing, nor stop the game.
TEST_F(ReportTest, OnlyACompleteSuccessfulReplyIsApplied) {
    const std::string body = "sec_between_ad=5\nserver_ad=false\n";
    const struct {
        const char* label;
        bool succeeded;
        long status;
        bool applied;
    } cases[] = {
        {"200", true, 200, true},
        {"201", true, 201, true},
        {"500 with a body", true, 500, false},
        {"503 with a body", true, 503, false},
        {"302 with a body", true, 302, false},
        {"404 with a body", true, 404, false},
        {"200 cut short", false, 200, false},
        {"timed out after the headers", false, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        zu_ad_settings() = ZuAdSettings{};
        store_->remove("sec_between_ad");
        engine::HttpResponse reply = okReply(body);
        reply.succeeded = c.succeeded;
        reply.status = c.status;
        if (!c.succeeded) reply.error = "Transferred a partial file";
        sendAnswered(reply);
        EXPECT_EQ(zu_ad_settings().sec_between_ad, c.applied ? 5 : 40);
        EXPECT_EQ(zu_ad_settings().server_ad, !c.applied);
        EXPECT_EQ(store_->get("sec_between_ad").value_or("40"), c.applied ? "5" : "40");
    }

    // A halt order inside an error page is not obeyed either.
    std::string haltKey = "halt";
    for (int i = 0; i < 3; ++i) haltKey = zuBase64Encode(haltKey.data(), static_cast<unsigned>(haltKey.size()));
    engine::HttpResponse halt = okReply(haltKey + "=yes\n");
    halt.status = 500;
    sendAnswered(halt);
    EXPECT_FALSE(zu_ad_halt_scheduled());
}

TEST_F(ReportTest, NoServerListeningLeavesTheSettingsAlone) {
    zu_ad_settings().sec_between_ad = 55;
    engine::HttpResponse refused;
    refused.error = "Couldn't connect to server";
    sendAnswered(refused);
    EXPECT_EQ(zu_ad_settings().sec_between_ad, 55);
    EXPECT_TRUE(zu_ad_settings().server_ad);
    EXPECT_TRUE(zu_ad_house_ads().empty());
}

}  // namespace
