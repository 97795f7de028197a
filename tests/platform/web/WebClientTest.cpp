/*
 * Drives WebClient against small servers on this machine and checks both what the caller gets back
 * and what the server received. A request is started by Get, PostForm or Download and moves on
 * while the world runs frames, so a test usually starts one, lets Finish run frames until it is
 * done, and then reads result, error and text. Requests that are refused up front are already done
 * when the call returns. The later tests cover redirects, downloads to disk, aborting, and a
 * coroutine that waits for an answer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/files/Files.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"
#include "support/HeadlessWorld.h"
#include "support/LoopbackServer.h"
#include "support/NetworkFrames.h"
#include "support/TempFolder.h"

using engine::WebClient;
using engine::WebRequest;
using testsupport::LoopbackServer;

namespace {

class WebClientTest : public testsupport::HeadlessWorld {
protected:
    WebClient& web() { return world().Service<WebClient>(); }
    // Runs world frames until the request is done, or fails with its URL. An ASSERT inside a
    // helper leaves only the helper, so the calling test carries on after such a failure.
    void Finish(const std::shared_ptr<WebRequest>& r) {
        ASSERT_TRUE(testsupport::FramesUntil(world(), [&] { return r->isDone(); })) << r->url();
    }
    LoopbackServer server;
};

// The marker text keeps a file that cannot be read apart from one that is empty.
std::string ReadFile(const std::filesystem::path& p) { return engine::Files::ReadAll(p).value_or("<missing>"); }

TEST_F(WebClientTest, FormPostSendsTheFieldsInTheGivenOrderFormEncoded) {
    struct Case {
        WebClient::FormFields fields;
        std::string body;
    };
    // ProjectId comes before Platform in one row and after it in another, so sorted fields would
    // fail. A space is sent as %20 and not as a plus sign, and é becomes its two UTF-8 bytes,
    // %C3%A9. A field with an empty value is still sent, with its equals sign.
    const Case cases[] = {
        {{{"ProjectId", "42"}, {"Signature", "s1g"}, {"Version", "1.2.0"}, {"Platform", "Google"}},
         "ProjectId=42&Signature=s1g&Version=1.2.0&Platform=Google"},
        {{{"Platform", "UDP"}, {"ProjectId", "7"}}, "Platform=UDP&ProjectId=7"},
        {{{"Signature", "a b&c=d+e/é"}}, "Signature=a%20b%26c%3Dd%2Be%2F%C3%A9"},
        {{{"Empty", ""}}, "Empty="},
    };
    server.Set("/form", {200, "ok"});
    for (const Case& c : cases) {
        auto r = web().PostForm(server.base() + "/form", c.fields);
        Finish(r);
        EXPECT_EQ(r->result(), WebRequest::Result::Success);
        // The server keeps requests from the earlier rows too, so the last one belongs to this
        // row.
        const auto seen = server.seen().back();
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.path, "/form");
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    }
}

TEST_F(WebClientTest, StatusDecidesTheResultAndTheAnswerStaysReadable) {
    struct Case {
        int status;
        WebRequest::Result result;
        std::string error;
    };
    // The border lies between 399 and 400: below it the request succeeds, from there on it is a
    // protocol error. The error text is made from the status, while the body stays available
    // through text().
    const Case cases[] = {
        {200, WebRequest::Result::Success, ""},
        {204, WebRequest::Result::Success, ""},
        {399, WebRequest::Result::Success, ""},
        {400, WebRequest::Result::ProtocolError, "HTTP status 400"},
        {404, WebRequest::Result::ProtocolError, "HTTP status 404"},
        {500, WebRequest::Result::ProtocolError, "HTTP status 500"},
        {503, WebRequest::Result::ProtocolError, "HTTP status 503"},
    };
    for (const Case& c : cases) {
        // An HTTP answer with status 204 carries no body, so the expected text is empty for that
        // row.
        const std::string body = c.status == 204 ? "" : "answer " + std::to_string(c.status);
        server.Set("/s", {c.status, body});
        auto r = web().Get(server.base() + "/s");
        Finish(r);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(r->result(), c.result);
        EXPECT_EQ(r->responseCode(), c.status);
        EXPECT_EQ(r->error(), c.error);
        EXPECT_EQ(r->text(), body);
        EXPECT_EQ(r->isError(), c.result != WebRequest::Result::Success);
        EXPECT_EQ(server.seen().back().method, "GET");
    }
}

TEST_F(WebClientTest, RefusedConnectionIsAConnectionErrorWithText) {
    auto r = web().PostForm("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x", {{"a", "1"}});
    Finish(r);
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    // No HTTP answer arrived, so there is no status to report and the code stays 0.
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_NE(r->error().find("connect"), std::string::npos) << r->error();
    EXPECT_EQ(web().pending(), 0u);
}

TEST_F(WebClientTest, AServerThatNeverAnswersEndsAtTheTimeOut) {
    server.Set("/slow", {200, "late", "text/plain", /*hold=*/true});
    // The server holds its answer back, so only this limit can end the request; 150 ms keeps the
    // test short.
    web().limits.requestTimeoutMs = 150;
    auto r = web().Get(server.base() + "/slow");
    Finish(r);
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(r->error().find("Timeout"), std::string::npos) << r->error();
    EXPECT_TRUE(r->text().empty());
}

TEST_F(WebClientTest, AnswersOverTheCapAreRefusedAndAtTheCapKept) {
    web().limits.maxAnswerBytes = 1000;
    struct Case {
        std::size_t size;
        WebRequest::Result result;
    };
    // The cap is inclusive: 1000 bytes are kept and 1001 are refused. A refused answer leaves an
    // empty text instead of its first 1000 bytes, so a caller cannot mistake a cut answer for a
    // full one.
    for (const Case c :
         {Case{999, WebRequest::Result::Success}, Case{1000, WebRequest::Result::Success},
          Case{1001, WebRequest::Result::DataProcessingError}, Case{200000, WebRequest::Result::DataProcessingError}}) {
        server.Set("/big", {200, std::string(c.size, 'x')});
        auto r = web().Get(server.base() + "/big");
        Finish(r);
        SCOPED_TRACE(c.size);
        EXPECT_EQ(r->result(), c.result);
        EXPECT_EQ(r->text().size(), c.result == WebRequest::Result::Success ? c.size : 0u);
        EXPECT_EQ(r->overCap(), c.result != WebRequest::Result::Success);
        if (c.result != WebRequest::Result::Success) {
            EXPECT_EQ(r->error(), "Answer larger than 1000 bytes");
        }
    }
}

// These requests are finished on return, with no frame run and nothing sent, so Finish is not
// needed. The last address has a valid scheme but no host.
TEST_F(WebClientTest, AddressesThatAreNotWebAddressesEndAtOnce) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "not a url", "http://"}) {
        auto r = web().Get(url);
        SCOPED_TRACE(url);
        EXPECT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    }
    EXPECT_EQ(web().pending(), 0u);
    EXPECT_TRUE(server.seen().empty());
}

/// A second server, another host for redirects. A member, so it stops after the world (and the
/// client's kept-alive connections) has gone.
class WebClientRedirectTest : public WebClientTest {
protected:
    LoopbackServer other;
};

TEST_F(WebClientRedirectTest, EveryRedirectKeepsTheAddressRuleAndAFormNeverGoesToAnotherHost) {
    // 0.0.0.0 reaches the second server on this machine, yet by the address rule it is not this
    // machine: it stands in for a plain-http host elsewhere, and the server shows what got there.
    const std::string offMachine = "http://0.0.0.0:" + std::to_string(other.port()) + "/land";
    // This address is on this machine and so passes the plain-http rule. When a 307 or 308 to it
    // is refused, only the rule about forms can be the cause.
    const std::string otherHost = other.base() + "/land";
    const std::string form = "Signature=s1g";
    struct Case {
        const char* name;
        bool post;
        int status;
        std::string location;
        std::string error;      // "" = followed to an answer
        std::string answer;     // when followed
        bool otherGetsRequest;  // the second server saw a request
        std::string ownLand;    // "POST"/"GET": the method that reached the first server's /land ("" = none)
    };
    // Statuses 307 and 308 repeat the method and the form, so they are refused when they lead to
    // another host. A 303 goes on as a GET without the form and may therefore go there; a 302 to
    // the same host also turns the form into a GET. The loop row redirects /start to itself until
    // the limit of 5 is passed.
    const Case cases[] = {
        {"form, 302 off this machine", true, 302, offMachine, "Redirect to plain http off this machine refused", "",
         false, ""},
        {"form, 307 off this machine", true, 307, offMachine, "Redirect to plain http off this machine refused", "",
         false, ""},
        {"get, 301 off this machine", false, 301, offMachine, "Redirect to plain http off this machine refused", "",
         false, ""},
        {"form, 307 to another host here", true, 307, otherHost, "Redirect of a form to another host refused", "",
         false, ""},
        {"form, 308 to another host here", true, 308, otherHost, "Redirect of a form to another host refused", "",
         false, ""},
        {"form, 303 to another host here goes on without the form", true, 303, otherHost, "", "other's answer", true,
         ""},
        {"form, 307 to its own host is posted again", true, 307, "/land", "", "own answer", false, "POST"},
        {"form, 302 to its own host goes on as a get", true, 302, server.base() + "/land", "", "own answer", false,
         "GET"},
        {"not a web address", false, 302, "ftp://127.0.0.1/land",
         "Redirect to an address that is not http or https refused", "", false, ""},
        {"a loop", false, 302, "/start", "Too many redirects (more than 5)", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both servers forget their requests and answers before each row, so seen() below holds
        // this row's traffic only.
        server.Clear();
        other.Clear();
        other.Set("/land", {200, "other's answer"});
        server.Set("/land", {200, "own answer"});
        server.Set("/start", {c.status, "moved", "text/plain", false, c.location});
        auto r = c.post ? web().PostForm(server.base() + "/start", {{"Signature", "s1g"}})
                        : web().Get(server.base() + "/start");
        Finish(r);
        EXPECT_EQ(r->error(), c.error);
        if (c.error.empty()) {
            EXPECT_EQ(r->result(), WebRequest::Result::Success);
            EXPECT_EQ(r->text(), c.answer);  // the redirect's own body is nobody's answer
        } else {
            // A refused redirect counts as a connection error, although the first server did
            // answer with a status.
            EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
        }
        const auto reached = other.seen();
        EXPECT_EQ(!reached.empty(), c.otherGetsRequest);
        for (const auto& seen : reached) {
            EXPECT_EQ(seen.method, "GET");
            // Whatever the second server received, the form's value must not be in it, not even
            // where the redirect was followed.
            EXPECT_EQ(seen.body.find("s1g"), std::string::npos);
        }
        std::string ownLand;
        for (const auto& seen : server.seen()) {
            if (seen.path != "/land") continue;
            // Requests to /start are passed over, so this stays empty when the redirect was not
            // followed to the first server's /land. A repeated POST must carry the same form, and
            // a GET must have no body.
            ownLand = seen.method;
            EXPECT_EQ(seen.body, seen.method == "POST" ? form : "");
        }
        EXPECT_EQ(ownLand, c.ownLand);
    }
}

// The redirect answer has a body of its own, which must not end up in the file, neither alone nor
// ahead of the image bytes.
TEST_F(WebClientTest, ADownloadThatRedirectsHoldsOnlyTheLastAnswer) {
    testsupport::TempFolder folder("web-redirect");
    const auto target = folder / "creative.png";
    server.Set("/old.png", {302, "redirect body", "text/plain", false, "/new.png"});
    server.Set("/new.png", {200, "png bytes", "image/png"});
    auto r = web().Download(server.base() + "/old.png", target);
    Finish(r);
    EXPECT_EQ(r->result(), WebRequest::Result::Success);
    EXPECT_EQ(ReadFile(target), "png bytes");
}

// Starts with an existing file and runs a good, a missing and an oversized download at the same
// target. Only the first may change it; after each failure the previous content must still be
// there in full.
TEST_F(WebClientTest, DownloadReplacesTheFileOnlyWithACompleteGoodAnswer) {
    testsupport::TempFolder folder("web-download");
    const auto target = folder / "creative.png";
    ASSERT_TRUE(engine::Files::WriteAtomic(target, "old"));

    server.Set("/ok.png", {200, "new bytes", "image/png"});
    auto good = web().Download(server.base() + "/ok.png", target);
    Finish(good);
    EXPECT_EQ(good->result(), WebRequest::Result::Success);
    EXPECT_EQ(good->downloadPath(), target);
    EXPECT_EQ(ReadFile(target), "new bytes");
    // A download's body goes to the file, so text() stays empty.
    EXPECT_TRUE(good->text().empty());

    server.Set("/missing.png", {404, "not here"});
    auto missing = web().Download(server.base() + "/missing.png", target);
    Finish(missing);
    EXPECT_EQ(missing->result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(ReadFile(target), "new bytes");

    // The answer "new bytes" is 9 bytes long, well over this limit of 4.
    web().limits.maxDownloadBytes = 4;
    auto tooBig = web().Download(server.base() + "/ok.png", target);
    Finish(tooBig);
    EXPECT_EQ(tooBig->result(), WebRequest::Result::DataProcessingError);
    EXPECT_TRUE(tooBig->overCap());
    // Being over the cap belongs to the single request: the earlier 404 failed for another reason
    // and must not report it.
    EXPECT_FALSE(missing->overCap());
    EXPECT_EQ(ReadFile(target), "new bytes");

    // The partial file beside the target must be gone at the end, after the failed downloads as
    // well as the good one.
    EXPECT_FALSE(std::filesystem::exists(folder / "creative.png.part"));
}

TEST_F(WebClientTest, DownloadNeverWritesThroughASymlink) {
    testsupport::TempFolder folder("web-symlink");
    const auto victim = folder / "victim.txt";
    ASSERT_TRUE(engine::Files::WriteAtomic(victim, "precious"));
    server.Set("/a", {200, "payload"});

    // A link planted at the partial file's name is removed, not followed.
    const auto target = folder / "a.bin";
    std::filesystem::create_symlink(victim, folder / "a.bin.part");
    auto r = web().Download(server.base() + "/a", target);
    Finish(r);
    EXPECT_EQ(r->result(), WebRequest::Result::Success);
    EXPECT_EQ(ReadFile(target), "payload");
    EXPECT_EQ(ReadFile(victim), "precious");

    // A link at the target itself is replaced by the file.
    const auto linked = folder / "b.bin";
    std::filesystem::create_symlink(victim, linked);
    auto r2 = web().Download(server.base() + "/a", linked);
    Finish(r2);
    EXPECT_EQ(r2->result(), WebRequest::Result::Success);
    EXPECT_FALSE(std::filesystem::is_symlink(linked));
    EXPECT_EQ(ReadFile(linked), "payload");
    EXPECT_EQ(ReadFile(victim), "precious");
}

// The parent folders do not exist, so the request ends with a processing error on return, before
// the server hears of it.
TEST_F(WebClientTest, DownloadIntoAMissingFolderFailsWithoutARequest) {
    testsupport::TempFolder folder("web-nofolder");
    auto r = web().Download(server.base() + "/a", folder / "no" / "such" / "file");
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), WebRequest::Result::DataProcessingError);
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(WebClientTest, AbortEndsARunningRequest) {
    server.Set("/slow", {200, "late", "text/plain", true});
    auto r = web().Get(server.base() + "/slow");
    // Two frames let the request get under way, and the held answer keeps it from finishing by
    // itself. Abort takes effect at once: result and pending are read without another frame.
    world().RunFrames(2);
    web().Abort(r);
    EXPECT_EQ(r->result(), WebRequest::Result::Aborted);
    EXPECT_EQ(web().pending(), 0u);
}

/// Waits for one request in a routine and records what it saw when it resumed.
struct Waiter : engine::Component {
    // Must be set before Start runs, because Wait builds its awaitable from it there.
    std::shared_ptr<WebRequest> request;
    // Stays -1 until the routine resumes, which the test uses as its sign to stop running frames.
    long resumedFrame = -1;
    WebRequest::Result seen = WebRequest::Result::InProgress;
    engine::Routine Wait() {
        // A named local lives in the coroutine's frame, so it lasts while the routine is
        // suspended.
        const engine::WaitForRequest answered{request};
        co_await answered;
        resumedFrame = world().time().frameCount;
        seen = request->result();
    }
    void Start() override { StartCoroutine(Wait()); }
};

TEST_F(WebClientTest, ARoutineResumesInTheFrameItsRequestEnded) {
    server.Set("/r", {200, "hello"});
    auto& waiter = world().CreateObject("waiter").AddComponent<Waiter>();
    waiter.request = web().Get(server.base() + "/r");
    long doneFrame = -1;
    ASSERT_TRUE(testsupport::FramesUntil(world(), [&] {
        // Notes the first frame in which the request is seen done, before checking whether the
        // routine has resumed. A routine that woke one frame late would give doneFrame + 1 and
        // fail the comparison below.
        if (doneFrame < 0 && waiter.request->isDone()) doneFrame = world().time().frameCount;
        return waiter.resumedFrame >= 0;
    }));
    EXPECT_EQ(waiter.seen, WebRequest::Result::Success);
    EXPECT_EQ(waiter.resumedFrame, doneFrame);
}

}  // namespace
