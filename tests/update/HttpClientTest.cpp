// The download client against a scripted loopback server.

#include "update/HttpClient.h"

#include "MinisignKeys.h"
#include "ScriptedServer.h"
#include "core/Notice.h"
#include "support/TempFolder.h"
#include "update/HttpSyntax.h"

#include <atomic>
#include <future>
#include <gmock/gmock.h>
#include <netdb.h>

namespace kalvara::update {
namespace {

namespace fs = std::filesystem;
using namespace ::testing;
using test::ReadFile;
using test::ScriptedServer;
using test::Then;

class HttpClientTest : public ::testing::Test {
protected:
    int Get(const ScriptedServer& server, const std::string& path = "/a", int keep_alive = 0) {
        return client_.Download(server.Host(), path, keep_alive, "", "", file_);
    }

    // The download of answer fails with one notice, for error, and leaves no file.
    void ExpectFailure(const std::string& answer, const std::string& error,
                       Then then = Then::Close) {
        SCOPED_TRACE(answer.substr(0, 60));
        notices_.clear();
        ScriptedServer server({{answer, then}});
        EXPECT_EQ(Get(server), DownloadFailed);
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(client_.LastError(), error);
        EXPECT_THAT(notices_, ElementsAre(AllOf(StartsWith("Download Error|"),
                                                HasSubstr(error.substr(0, 20)))));
    }

    kalvara::test::TempFolder folder_;
    std::string file_ = folder_ / "Setup.bin";
    std::vector<std::string> notices_; // title|text 1|text 2
    ScopedNoticeHook hook_{
        [this](const std::string& title, const std::string& text1, const std::string& text2) {
            notices_.push_back(title + "|" + text1 + "|" + text2);
        }};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress_;
    int events_processed_ = 0;
    HttpClient client_{{[this](std::uint64_t received, std::uint64_t expected) {
                            progress_.emplace_back(received, expected);
                        },
                        [this] { ++events_processed_; }, [] { return false; }}};
};

std::string Sized(const std::string& body, const std::string& extra_headers = "") {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           extra_headers + "\r\n" + body;
}

const std::string Chunked = "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// Chunk extensions and trailers are dropped; a body without length ends at
// the close, and a zero length needs none, so the server stays silent.
TEST_F(HttpClientTest, BodyIsStoredExactlyHoweverItsEndIsMarked) {
    std::string big(0x184d2, 'a'); // no multiple of a block, and no block like the next
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>('a' + i % 23);
    }
    const std::vector<std::tuple<std::string, Then, std::string>> cases = {
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5;name=x\r\nhello\r\n184d2\r\n" +
             big + "\r\n3\r\nend\r\n0\r\nTrailer: 1\r\n\r\n",
         Then::Close, "hello" + big + "end"},
        {"HTTP/1.0 200 OK\r\nServer: test\r\n\r\n" + big, Then::Close, big},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", Then::Stall, ""},
        {Sized("as it is", "Content-Encoding: Identity\r\n"), Then::Close, "as it is"},
        {Sized(big), Then::Close, big}, // last, for its progress below
    };
    client_.SetStallLimit(std::chrono::milliseconds(2000));
    for (const auto& [answer, then, body] : cases) {
        SCOPED_TRACE(answer.substr(0, 60));
        progress_.clear();
        ScriptedServer server({{answer, then}});
        EXPECT_EQ(Get(server), DownloadStored);
        EXPECT_EQ(ReadFile(file_), body);
        EXPECT_TRUE(fs::exists(file_));
        EXPECT_FALSE(client_.HasOpenConnection());
    }
    ASSERT_GE(progress_.size(), 4u);
    EXPECT_THAT(progress_, Each(Pair(_, big.size())));
    EXPECT_EQ(progress_.back().first, big.size());
    EXPECT_GT(events_processed_, 0);
}

// A connection is reused only after the answer offered to keep it, and only
// for its host; an unsafe path is never sent.
TEST_F(HttpClientTest, RequestsCarryTheirHeadersAndReuseOnlyAKeptConnection) {
    const std::string keep = "Connection: keep-alive\r\n";
    ScriptedServer server({
        {"HTTP/1.0 404 Not Found\r\n" + keep + "Content-Length: 3\r\n\r\nno!", Then::KeepOpen},
        {Sized("one", "Connection: Keep-Alive\r\n"), Then::KeepOpen},
        {Sized("two", keep)},
        {Sized("three"), Then::KeepOpen},
        {Sized("four", keep), Then::KeepOpen},
    });
    const std::string host = server.Host();
    // The Basic scheme's example pair. An error answer's body is never read,
    // so its connection goes even when the server offers to keep it.
    EXPECT_EQ(client_.Download(host, "/dir/Setup%201.bin", 1, "Aladdin", "open sesame", file_),
              404);
    EXPECT_EQ(client_.StatusReason(), "Not Found");
    EXPECT_FALSE(client_.HasOpenConnection());
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(Get(server, "/1", 1), DownloadStored);
    EXPECT_EQ(Get(server, "/2", 1), DownloadStored);
    EXPECT_EQ(server.ConnectionsAccepted(), 2);
    // "two" is retried on a new connection, whose answer does not offer it.
    EXPECT_EQ(Get(server, "/3", 1), DownloadStored);
    EXPECT_EQ(ReadFile(file_), "three");
    EXPECT_EQ(Get(server, "/4", 1), DownloadStored);
    EXPECT_EQ(server.ConnectionsAccepted(), 4);
    ScriptedServer other({{Sized("other")}});
    EXPECT_EQ(Get(other, "/5", 1), DownloadStored);
    EXPECT_EQ(ReadFile(file_), "other");
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(Get(server, "/a HTTP/1.0\r\nX-Injected: 1\r\n"), DownloadFailed);
    EXPECT_EQ(Get(server, "relative"), DownloadFailed);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_THAT(requests[0],
                StartsWith("GET /dir/Setup%201.bin HTTP/1.0\r\nHost: " + host + "\r\n"));
    EXPECT_THAT(requests[0], HasSubstr("\r\nKeep-Alive: 300\r\nConnection: keep-alive\r\n"));
    EXPECT_THAT(requests[0],
                HasSubstr("\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"));
}

// Kalvara never asks for an encoding, so an encoded body is not the file.
TEST_F(HttpClientTest, BadAnswersFailWithANoticeAndLeaveNoFile) {
    client_.SetStallLimit(std::chrono::milliseconds(300));
    ExpectFailure("HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\nonly a little",
                  "The server stopped responding.", Then::Stall);
    EXPECT_GT(events_processed_, 0); // the window stayed alive while waiting
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Chunked + "zz\r\nabc\r\n0\r\n\r\n", "The server sent an invalid chunk size."},
        {Chunked + "3\r\nabcdef\r\n0\r\n\r\n", "The server sent a malformed chunk."},
        {Chunked + "5\r\nab", "The download ended before the whole file arrived."},
        {ok + "Content-Length: 1000\r\n\r\nshort body", "The download ended before the whole file arrived."},
        {ok + "Content-Length: abc\r\n\r\nabc", "The server sent an invalid content length."},
        {ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", "The server sent two different content lengths."},
        {"HTTP/1.0 2x0 OK\r\n\r\nabc", "The server's answer was not understood."},
        {"garbage without a status line\r\n\r\nabc", "The server's answer was not understood."},
        {ok + "X: " + std::string(10000, 'a') + "\r\n\r\n", "The server sent a line that is too long."},
        {ok + "Content-Length: 5", "The server closed the connection without a complete answer."},
        {"", "The server closed the connection without a complete answer."},
        {Sized("\x1f\x8b", "Content-Encoding: GZIP\r\n"), "The server sent the file in an encoding Kalvara does not accept."},
        {Sized("\x1f\x8b", "Content-Encoding: deflate, identity\r\n"), "The server sent the file in an encoding Kalvara does not accept."},
    };
    // clang-format on
    for (const auto& [answer, error] : cases) {
        ExpectFailure(answer, error);
    }
    // However the body's end is marked, one byte over the limit leaves no file.
    client_.SetBodyLimit(10);
    for (const std::string& answer : {Sized("eleven byte"), ok + "\r\n" + std::string(11, 'x'),
                                      Chunked + "6\r\nsix by\r\n6\r\nsix by\r\n0\r\n\r\n"}) {
        ExpectFailure(answer, "The download is larger than 10 bytes.");
    }
    ScriptedServer exact({{Sized("ten bytes!")}});
    EXPECT_EQ(Get(exact), DownloadStored);
}

// A host name from the server cannot lay out the message box.
TEST_F(HttpClientTest, UnreachableOrInvalidHostShowsTheHostError) {
    for (const std::string host : {"127.0.0.1:1", "bad host", "127.0.0.1:99999", "", "{W500}|x"}) {
        SCOPED_TRACE(host);
        notices_.clear();
        EXPECT_EQ(client_.Download(host, "/a", 0, "", "", file_), DownloadFailed);
        EXPECT_THAT(notices_, ElementsAre(HasSubstr("|Unable to find web host \"" +
                                                    QuoteMarkup(host) + "\".{f10,t4}|")));
    }
    EXPECT_FALSE(fs::exists(file_));
}

// The system resolver cannot be interrupted, so a cancel must not wait for it:
// this lookup answers only after the download has returned.
TEST_F(HttpClientTest, CancelDuringTheNameLookupReturnsAtOnceWithoutANotice) {
    std::promise<void> release;
    auto looking_up = std::make_shared<std::atomic<bool>>(false);
    HttpClient client({{}, {}, [&] { return looking_up->load(); }},
                      [looking_up, answer = release.get_future().share()](
                          const char*, const char*, const addrinfo*, addrinfo** found) {
                          *found = nullptr;
                          looking_up->store(true);
                          answer.wait();
                          return EAI_AGAIN;
                      });
    EXPECT_EQ(client.Download("stalled.example", "/a", 0, "", "", file_), DownloadCancelled);
    release.set_value();
    EXPECT_TRUE(notices_.empty() && !fs::exists(file_));
}

// Forms no loopback server can show: exactly 4 GiB is accepted, one byte more
// is not, and no sign or overflow slips through.
TEST(HttpSyntax, HostPortsChunkSizesAndLengthsAreCheckedToTheirLimits) {
    EXPECT_EQ(SplitHostPort("example.org")->port, 80);
    EXPECT_EQ(SplitHostPort("[::1]:81")->name, "::1");
    EXPECT_EQ(SplitHostPort("[::1]:81")->port, 81);
    for (const char* bad : {":80", "a:", "a:0", "a:65536", "[::1", "[]:80", "a\r\n"}) {
        EXPECT_FALSE(SplitHostPort(bad)) << bad;
    }
    EXPECT_EQ(ParseChunkSize("FF ;ext=1"), 255u);
    EXPECT_EQ(ParseChunkSize("100000000"), MaxBodyBytes);
    EXPECT_EQ(ParseContentLength("4294967296"), MaxBodyBytes);
    for (const char* bad : {"100000001", "ffffffffffffffffffffffff", "-5", "+1", " 1", "1x"}) {
        EXPECT_FALSE(ParseChunkSize(bad)) << bad;
    }
    for (const char* bad : {"", "4294967297", "18446744073709551617", "99999999999999999999999",
                            "-1", "+1", "1e3", "12 3"}) {
        EXPECT_FALSE(ParseContentLength(bad)) << bad;
    }
}

} // namespace
} // namespace kalvara::update
