#include "Korvane/updater/UpdateError.h"
#include "Korvane/updater/UpdateSentences.h"
#include "Korvane/updater/VersionNumber.h"
#include "KorvaneCore/foundation/Task.h"
#include "tests/updater/UpdaterFixture.h"

namespace korvane::testing {

namespace {

using Kind = UpdatePhase::Kind;
namespace S = UpdateSentences;

TEST(VersionNumber, comparesNumbersNotTexts) {
    // Each is older than the next.
    const std::vector<std::string> rising{"0.9",
                                          "1.0-beta1",
                                          "1.0-beta2",
                                          "1.0",
                                          "1.0.1",
                                          "1.9",
                                          "1.10",
                                          "2",
                                          "10.0",
                                          "2026.11.14",
                                          "99999999999999999999999999"};
    for (std::size_t a = 0; a < rising.size(); ++a) {
        for (std::size_t b = 0; b < rising.size(); ++b) {
            EXPECT_EQ(compareVersions(rising[a], rising[b]), a <=> b) << rising[a] << rising[b];
        }
    }
    EXPECT_EQ(compareVersions("1.0.0", "01"), std::strong_ordering::equal);
}

TEST(WebAddress, readsOneHostOrNone) {
    const struct {
        const char* text;
        const char* host; ///< null: no address
        bool isWithin;    ///< of https://feed.example
    } rows[] = {
        {"https://feed.example/a?b=c", "feed.example", true},
        {"HTTPS://FEED.EXAMPLE:8443", "feed.example", true},
        {"http://feed.example/a", "feed.example", false},
        {"https://feed.example.evil.example/", "feed.example.evil.example", false},
        {"https://feed.example@evil.example/", "evil.example", false},
        {"https://user:word@feed.example/", "feed.example", false},
        {"https://feed.example:80x/", nullptr, false},
        {"https://evil.example\\@feed.example/", nullptr, false},
        {"https://feed.example/#x", nullptr, false},
        {"https://feed.example/a b", nullptr, false},
        {"https:///etc/passwd", nullptr, false},
        {"feed.example/a", nullptr, false},
    };
    const auto feed = WebAddress::fromText("https://feed.example/x");
    for (const auto& row : rows) {
        const auto address = WebAddress::fromText(row.text);
        EXPECT_EQ(address.has_value(), row.host != nullptr) << row.text;
        if (address && row.host != nullptr) {
            EXPECT_EQ(address->host, row.host);
            EXPECT_EQ(address->isWithin(*feed), row.isWithin) << row.text;
        }
    }
}

TEST_F(UpdaterTest, judgesEveryFeedByItsSentence) {
    const std::string image = server.url("/korvane/a.tar.gz");
    const auto feed = [&](const std::string& changes) {
        Json body{{"version", "2.0"}, {"url", image}, {"sha256", "00"}, {"notes", {"One", 2}}};
        body.merge_patch(Json::parse(changes));
        return body.dump();
    };
    const std::string tooOld = S::systemTooOld("2.0", "6.1.1");
    const struct {
        const char* name;
        std::string body;
        Kind kind;
        std::string message;
    } rows[] = {
        {"newer", feed("{}"), Kind::available, ""},
        {"the same", feed(R"({"version":"1.0.0"})"), Kind::upToDate, ""},
        {"older", feed(R"({"version":"0.9"})"), Kind::upToDate, ""},
        {"system suffices", feed(R"({"minimumSystemVersion":"6.1"})"), Kind::available, ""},
        {"system too old", feed(R"({"minimumSystemVersion":"6.1.1"})"), Kind::failed, tooOld},
        {"minimum is a number", feed(R"({"minimumSystemVersion":7})"), Kind::failed,
         S::unreadableFeed},
        {"no JSON", "{", Kind::failed, S::unreadableFeed},
        {"empty", "", Kind::failed, S::unreadableFeed},
        {"nested without end", std::string(500'000, '[') + std::string(500'000, ']'), Kind::failed,
         S::unreadableFeed},
        {"an array", "[]", Kind::failed, S::unreadableFeed},
        {"no version", feed(R"({"version":null})"), Kind::failed, S::unreadableFeed},
        {"no url", feed(R"({"url":null})"), Kind::failed, S::unreadableFeed},
        {"no sha256", feed(R"({"sha256":null})"), Kind::failed, S::unreadableFeed},
        {"version is a number", feed(R"({"version":2})"), Kind::failed, S::unreadableFeed},
        {"version is a path", feed(R"({"version":"2/../../x"})"), Kind::failed, S::unreadableFeed},
        {"url is none", feed(R"({"url":"image.tar.gz"})"), Kind::failed, S::unreadableFeed},
        {"plain http", feed(R"({"url":"http://localhost/a.tar.gz"})"), Kind::failed,
         S::unexpectedPlace},
        {"another host", feed(R"({"url":"https://localhost.evil.example/a"})"), Kind::failed,
         S::unexpectedPlace},
        {"a user", feed(R"({"url":"https://localhost@evil.example/a"})"), Kind::failed,
         S::unexpectedPlace},
        {"a file", feed(R"({"url":"file://localhost/a"})"), Kind::failed, S::unexpectedPlace},
        {"too long", feed("{}") + std::string(1024UL * 1024UL, ' '), Kind::failed,
         S::unreadableFeed},
    };
    for (const auto& row : rows) {
        answerFeed(row.body);
        const UpdatePhase phase = check();
        EXPECT_EQ(phase.kind, row.kind) << row.name;
        EXPECT_EQ(phase.message, row.message) << row.name;
        if (phase.release) {
            EXPECT_EQ(phase.release->notes, std::vector<std::string>{"One"});
        }
    }
    EXPECT_EQ(traces(), "");
}

TEST_F(UpdaterTest, followsRedirectionsOnItsOwnHostOnly) {
    const std::string good =
        Json{{"version", "1.0"}, {"url", server.url("/")}, {"sha256", ""}}.dump();
    const std::string port = std::to_string(server.port());
    answer("/good", {good});
    answer("/loop", {"", 302, "/loop"});
    const struct {
        const char* name;
        HTTPSServer::Answer given;
        std::string message;
    } rows[] = {
        {"same host", {"", 302, "/good"}, ""},
        {"same host, absolute", {"", 301, server.url("/good")}, ""},
        {"another host", {"", 302, "https://127.0.0.1:" + port + "/good"}, S::unexpectedPlace},
        {"plain http", {"", 302, "http://localhost:" + port + "/good"}, S::unexpectedPlace},
        {"a file", {"", 302, "file://localhost/etc/hostname"}, S::unexpectedPlace},
        {"a user", {"", 302, "https://a@localhost:" + port + "/good"}, S::unexpectedPlace},
        {"for ever", {"", 302, "/loop"}, S::badAnswer},
        {"not found", {good, 404}, S::badAnswer},
        {"server error", {good, 500}, S::badAnswer},
        {"cut off", {good, 200, "", good.size() + 10}, S::unreachable("localhost")},
    };
    for (const auto& row : rows) {
        answer("/korvane/appcast.json", row.given);
        EXPECT_EQ(check().message, row.message) << row.name;
    }
}

TEST_F(UpdaterTest, saysWhyTheServerCannotBeAsked) {
    UpdaterConfiguration silent = configuration();
    answer("/korvane/appcast.json", {"", 200, "", {}, true});
    silent.feedLimits.everything = std::chrono::milliseconds(300);
    UpdaterConfiguration untrusting = configuration();
    untrusting.certificates.reset();
    UpdaterConfiguration otherName = configuration();
    otherName.feedURL.replace(0, 17, "https://127.0.0.1");
    UpdaterConfiguration nobody = configuration();
    nobody.feedURL = "https://localhost:1/korvane/appcast.json";
    UpdaterConfiguration plain = configuration();
    plain.feedURL.erase(4, 1);
    const struct {
        const UpdaterConfiguration& configuration;
        std::string message;
    } rows[] = {
        {silent, S::timeOut},
        {untrusting, S::unreachable("localhost")},
        {otherName, S::unreachable("127.0.0.1")},
        {nobody, S::unreachable("localhost")},
        {plain, S::unexpectedPlace},
    };
    for (const auto& row : rows) {
        AppUpdater updater(row.configuration);
        updater.check(false);
        EXPECT_EQ(updater.phase().message, row.message);
        EXPECT_FALSE(updater.isShown()) << "nobody asked";
        updater.check(true);
        EXPECT_TRUE(updater.isShown());
        updater.dismiss();
        EXPECT_EQ(updater.phase().kind, Kind::idle);
    }
}

TEST_F(UpdaterTest, endsWhenItsTaskIsCancelled) {
    answer("/korvane/appcast.json", {"", 200, "", {}, true});
    AppUpdater updater(configuration());
    Task task([&] { updater.check(true); });
    while (server.requests().empty()) {
        std::this_thread::yield();
    }
    task.cancel();
    task.wait();
    EXPECT_EQ(updater.phase().message, S::cancelled);
}

} // namespace

} // namespace korvane::testing
