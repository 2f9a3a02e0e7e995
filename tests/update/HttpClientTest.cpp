// The download client against a scripted loopback server.

#include "update/HttpClient.h"

#include "MinisignKeys.h"
#include "ScriptedServer.h"
#include "core/Notice.h"
#include "support/TempFolder.h"
#include "update/Base64.h"
#include "update/HttpSyntax.h"

#include <gtest/gtest.h>

namespace kalvara::update {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScriptedAnswer;
using test::ScriptedServer;

struct Notice {
    std::string title, text1, text2;
};

class HttpClientTest : public ::testing::Test {
protected:
    int Get(const ScriptedServer& server, const std::string& path = "/Setup.bin",
            int keep_alive = 0) {
        return client_.Download(server.Host(), path, keep_alive, "", "", file_);
    }

    // Serves answer and expects the download to fail with one notice, for
    // error, and to leave no file.
    void ExpectFailure(const ScriptedAnswer& answer, const std::string& error) {
        SCOPED_TRACE(answer.parts.empty() ? "" : answer.parts[0].substr(0, 60));
        notices_.clear();
        ScriptedServer server({answer});
        EXPECT_EQ(Get(server), DownloadFailed);
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(client_.LastError(), error);
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_EQ(notices_[0].title, "Download Error");
        EXPECT_NE(notices_[0].text2.find(error.substr(0, 20)), std::string::npos);
    }

    kalvara::test::TempFolder folder_;
    std::string file_ = folder_ / "Setup.bin";
    std::vector<Notice> notices_;
    ScopedNoticeHook hook_{
        [this](const std::string& title, const std::string& text1, const std::string& text2) {
            notices_.push_back({title, text1, text2});
        }};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress_;
    int events_processed_ = 0;
    bool cancel_ = false;
    HttpClient client_{{[this](std::uint64_t received, std::uint64_t expected) {
                            progress_.emplace_back(received, expected);
                        },
                        [this] { ++events_processed_; }, [this] { return cancel_; }}};
};

std::string Pattern(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    }
    return data;
}

std::string Sized(const std::string& body, const std::string& extra_headers = "") {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           extra_headers + "\r\n" + body;
}

const std::string Chunked = "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// A chunked body holds exactly its chunks' data (size extensions and
// trailers dropped); a body without length ends when the server closes; a
// zero length needs no close, so the server stays silent after it.
TEST_F(HttpClientTest, BodyIsStoredExactlyHoweverItsEndIsMarked) {
    const std::string big = Pattern(0x9c40); // larger than one block
    const std::vector<std::pair<ScriptedAnswer, std::string>> cases = {
        {{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n", "5;name=x\r\nhello\r\n",
           "9c40\r\n" + big + "\r\n", "3\r\nend\r\n0\r\nTrailer: 1\r\n\r\n"}},
         "hello" + big + "end"},
        {{{"HTTP/1.0 200 OK\r\nServer: test\r\n\r\n", big}}, big},
        {{{"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"}, false, true}, ""},
    };
    client_.SetStallLimit(std::chrono::milliseconds(2000));
    for (const auto& [answer, body] : cases) {
        SCOPED_TRACE(body.size());
        ScriptedServer server({answer});
        EXPECT_EQ(Get(server), DownloadStored);
        EXPECT_TRUE(fs::exists(file_));
        EXPECT_EQ(ReadFile(file_), body);
        EXPECT_FALSE(client_.HasOpenConnection());
    }
}

TEST_F(HttpClientTest, ContentLengthThatIsNoMultipleOfTheBlockIsReceivedExactly) {
    const std::string body = Pattern(3 * 32768 + 1234);
    ScriptedServer server({{{Sized(body)}}});
    EXPECT_EQ(Get(server), DownloadStored);
    EXPECT_EQ(ReadFile(file_), body);
    // Progress after every block, never more than a block at a time, ending full.
    ASSERT_GE(progress_.size(), 4u);
    std::uint64_t before = 0;
    for (const auto& [received, expected] : progress_) {
        EXPECT_EQ(expected, body.size());
        EXPECT_LE(received - before, HttpClient::BlockSize);
        before = received;
    }
    EXPECT_EQ(progress_.back().first, body.size());
    EXPECT_GT(events_processed_, 0);
}

// An error answer's body is never read, so its connection goes even when
// the server offers to keep it.
TEST_F(HttpClientTest, StatusOtherThan200IsReturnedWritesNothingAndCloses) {
    ScriptedServer server(
        {{{"HTTP/1.0 404 Not Found\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\nno!"},
          false},
         {{"HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Updates\"\r\n\r\n"}},
         {{Sized("ok")}}});
    EXPECT_EQ(Get(server, "/1", 1), 404);
    EXPECT_EQ(client_.StatusReason(), "Not Found");
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(client_.HasOpenConnection());
    EXPECT_EQ(Get(server), 401);
    EXPECT_EQ(client_.Realm(), "for \"Updates\"");
    EXPECT_EQ(Get(server, "/2", 1), DownloadStored);
    EXPECT_EQ(server.ConnectionsAccepted(), 3);
    EXPECT_TRUE(notices_.empty());
}

// Basic authentication goes out only with both user and password; the
// credentials are the example pair of the Basic scheme's definition.
TEST_F(HttpClientTest, RequestCarriesTheLineHostAuthorizationAndConnectionMode) {
    ScriptedServer server({{{Sized("x")}}, {{Sized("y")}}, {{Sized("z")}}});
    const std::string host = server.Host();
    ASSERT_EQ(client_.Download(host, "/dir/Setup%201.bin", 0, "Aladdin", "open sesame", file_),
              DownloadStored);
    ASSERT_EQ(client_.Download(host, "/a", 0, "Aladdin", "", file_), DownloadStored);
    ASSERT_EQ(client_.Download(host, "/b", 1, "", "", file_), DownloadStored);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].rfind("GET /dir/Setup%201.bin HTTP/1.0\r\nHost: " + host + "\r\n", 0),
              0u);
    EXPECT_NE(requests[0].find("\r\nConnection: close\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(requests[1].find("Authorization"), std::string::npos);
    EXPECT_NE(requests[2].find("\r\nKeep-Alive: 300\r\nConnection: keep-alive\r\n"),
              std::string::npos);
}

TEST_F(HttpClientTest, ConnectionIsReusedOnlyAfterAKeepAliveAnswerAndOnlyForItsHost) {
    ScriptedServer server({{{Sized("one", "Connection: Keep-Alive\r\n")}, false},
                           {{Sized("two", "Connection: keep-alive\r\n")}, true},
                           {{Sized("three")}, false},
                           {{Sized("four", "Connection: keep-alive\r\n")}, false}});
    EXPECT_EQ(Get(server, "/1", 1), DownloadStored);
    EXPECT_EQ(Get(server, "/2", 1), DownloadStored);
    EXPECT_EQ(server.ConnectionsAccepted(), 1);
    // The server dropped the connection it offered to keep: tried again on a
    // new one. That answer does not offer, so the fourth needs a third
    // connection even though the server left the second open.
    EXPECT_EQ(Get(server, "/3", 1), DownloadStored);
    EXPECT_EQ(ReadFile(file_), "three");
    EXPECT_EQ(server.ConnectionsAccepted(), 2);
    EXPECT_EQ(Get(server, "/4", 1), DownloadStored);
    EXPECT_EQ(server.ConnectionsAccepted(), 3);
    // A connection kept for one host never carries a request for another.
    ScriptedServer other({{{Sized("other")}}});
    EXPECT_EQ(Get(other, "/5", 1), DownloadStored);
    EXPECT_EQ(ReadFile(file_), "other");
    EXPECT_EQ(server.Requests().size(), 4u);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(HttpClientTest, CancelDuringTheBodyLeavesNoFile) {
    ScriptedServer server(
        {{{"HTTP/1.0 200 OK\r\nContent-Length: 200000\r\n\r\n", Pattern(50000)}, false, true}});
    client_.SetCallbacks(
        {[this](std::uint64_t, std::uint64_t) { cancel_ = true; }, {}, [this] { return cancel_; }});
    EXPECT_EQ(Get(server), DownloadCancelled);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(client_.HasOpenConnection());
    EXPECT_TRUE(notices_.empty());
}

TEST_F(HttpClientTest, SilentServerTimesOutAndTheFileIsDeleted) {
    client_.SetStallLimit(std::chrono::milliseconds(300));
    ExpectFailure(
        {{"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n", "only a little"}, false, true},
        "The server stopped responding.");
    EXPECT_GT(events_processed_, 0); // the window stayed alive while waiting
}

TEST_F(HttpClientTest, MalformedAnswersFailWithANoticeAndLeaveNoFile) {
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    const std::string ended = "The download ended before the whole file arrived.";
    const std::string chunk_size = "The server sent an invalid chunk size.";
    const std::string length = "The server sent an invalid content length.";
    const std::string not_understood = "The server's answer was not understood.";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Chunked + "zz\r\nabc\r\n0\r\n\r\n", chunk_size},
        {Chunked + "1000000000\r\nabc", chunk_size},
        {Chunked + "3\r\nabcdef\r\n0\r\n\r\n", "The server sent a malformed chunk."},
        {Chunked + "5\r\nab", ended},
        {ok + "Content-Length: abc\r\n\r\nabc", length},
        {ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
         "The server sent two different content lengths."},
        {ok + "Content-Length: 1000\r\n\r\nshort body", ended},
        {"HTTP/1.0 2x0 OK\r\n\r\nabc", not_understood},
        {"garbage without a status line\r\n\r\nabc", not_understood},
        {ok + "X: " + std::string(10000, 'a') + "\r\n\r\n",
         "The server sent a line that is too long."},
        {ok + "Content-Length: 5", "The server closed the connection without a complete answer."},
        {"", "The server closed the connection without a complete answer."},
    };
    for (const auto& [answer, error] : cases) {
        ExpectFailure({{answer}}, error);
    }
}

// Kalvara never asks for an encoding, so an encoded body is not the file;
// "identity" says the body is sent as it is.
TEST_F(HttpClientTest, EncodedBodyIsRefusedAndLeavesNoFile) {
    for (const std::string encoding : {"gzip", "GZIP", "br", "deflate, identity"}) {
        ExpectFailure({{Sized("\x1f\x8b compressed", "Content-Encoding: " + encoding + "\r\n")}},
                      "The server sent the file in an encoding Kalvara does not accept.");
    }
    ScriptedServer plain({{{Sized("as it is", "Content-Encoding: Identity\r\n")}}});
    EXPECT_EQ(Get(plain), DownloadStored);
    EXPECT_EQ(ReadFile(file_), "as it is");
}

// However the body's end is marked, a body over the limit leaves no file.
TEST_F(HttpClientTest, BodyOverTheLimitIsRefused) {
    client_.SetBodyLimit(10);
    for (const std::string& answer :
         {Sized("eleven byte"), Chunked + "6\r\nsix by\r\n6\r\nsix by\r\n0\r\n\r\n",
          std::string("HTTP/1.0 200 OK\r\n\r\n") + std::string(11, 'x')}) {
        ExpectFailure({{answer}}, "The download is larger than 10 bytes.");
    }
    ScriptedServer exact({{{Sized("ten bytes!")}}});
    EXPECT_EQ(Get(exact), DownloadStored);
}

TEST_F(HttpClientTest, UnreachableOrInvalidHostShowsTheHostError) {
    for (const std::string host :
         {"127.0.0.1:1", "bad host", "127.0.0.1:99999", "127.0.0.1:x", ""}) {
        SCOPED_TRACE(host);
        notices_.clear();
        EXPECT_EQ(client_.Download(host, "/a", 0, "", "", file_), DownloadFailed);
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_EQ(notices_[0].text1, "Unable to find web host \"" + host + "\".{f10,t4}");
    }
    EXPECT_FALSE(fs::exists(file_));
    // A host name from the server cannot lay out the message box.
    notices_.clear();
    client_.Download("{W500}|x", "/a", 0, "", "", file_);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].text1.find_first_of("{|"), notices_[0].text1.size() - 8);
}

TEST_F(HttpClientTest, UnsafeRequestPathIsRefusedBeforeAnythingIsSent) {
    ScriptedServer server({{{Sized("x")}}});
    EXPECT_EQ(Get(server, "/a HTTP/1.0\r\nX-Injected: 1\r\n"), DownloadFailed);
    EXPECT_EQ(Get(server, "relative"), DownloadFailed);
    EXPECT_TRUE(server.Requests().empty());
}

// Valid hosts reach the loopback server in every test above; these are the
// forms no test server can show.
TEST(HttpSyntax, HostMayCarryAPort) {
    EXPECT_EQ(SplitHostPort("example.org")->port, 80);
    EXPECT_EQ(SplitHostPort("[::1]:81")->name, "::1");
    EXPECT_EQ(SplitHostPort("[::1]:81")->port, 81);
    for (const char* bad : {":80", "a:", "a:0", "a:65536", "[::1", "[]:80", "a\r\n"}) {
        EXPECT_FALSE(SplitHostPort(bad)) << bad;
    }
}

// Exactly 4 GiB is accepted, one byte more is not, and no sign or overflow
// slips through.
TEST(HttpSyntax, ChunkSizesAndLengthsAreNumbersWithinFourGiB) {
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

// Padding and bytes above 127; the request test has the two-byte padding.
TEST(HttpSyntax, Base64EncodesTheStandardVectors) {
    EXPECT_EQ(Base64Encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(Base64Encode(std::string("\xff\xfe\x00", 3)), "//4A");
}

} // namespace
} // namespace kalvara::update
