/*
 * Posts forms to a local server and checks how each reply is classified, what text it carries and
 * what gets logged. PostTo creates a Poster, whose routine awaits the post and stores the reply,
 * and then runs the world until that reply is there. The family chooses the prefix of a logged
 * failure, and failedIsError decides whether the word "failed" in a body counts as an error.
 */
#include "shared/BackendPost.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/BackendWorld.h"

using TovaniInteractive::Shared::BackendPost;

namespace {

/// Posts one form in a routine, as the bootstrap and the house ads do, and keeps the reply.
struct Poster : engine::Component {
    // PostTo fills in these fields after AddComponent returns, so the post must not begin before
    // that.
    std::string url;
    BackendPost::Family family = BackendPost::Family::Framework;
    bool failedIsError = true;
    // Stays empty until the post has ended, which is the condition PostTo waits for.
    std::optional<BackendPost::Reply> reply;
    engine::Routine Post() {
        // The post is a local of the coroutine, so it lives across the co_await, and Take comes
        // after it has ended.
        BackendPost post(world().Service<engine::WebClient>(), url, {{"ProjectId", "42"}}, family, failedIsError);
        co_await post;
        reply = post.Take();
    }
    void Start() override { StartCoroutine(Post()); }
};

class BackendPostTest : public testsupport::BackendWorld {
protected:
    BackendPost::Reply PostTo(const std::string& url, BackendPost::Family family, bool failedIsError = true) {
        Poster& poster = world().CreateObject("Poster").AddComponent<Poster>();
        poster.url = url;
        poster.family = family;
        poster.failedIsError = failedIsError;
        // If the wait gives up, this expectation fails and value_or supplies a default reply, so
        // the test goes on without reading an empty optional.
        EXPECT_TRUE(Until([&] { return poster.reply.has_value(); }));
        return poster.reply.value_or(BackendPost::Reply{});
    }
};

TEST_F(BackendPostTest, AnAnswerAFailureAndTheBackendsErrorTextAreToldApart) {
    using Ending = BackendPost::Ending;
    using Family = BackendPost::Family;
    // The two "Query failed" rows differ in failedIsError alone: true ends in BackendError, false
    // in Answered. An error text sent with status 200 is returned but not logged by the post,
    // while a 404 or 500 ends in Failed and is logged under the family's prefix.
    struct Case {
        const char* name;
        Family family;
        bool failedIsError;
        int status;
        const char* body;
        Ending ending;
        const char* text;    // the reply's text, when not the body
        const char* logged;  // a line the post itself logs, or none
    } const cases[] = {
        {"a record", Family::Framework, true, 200, R"({"ShowAds": true})", Ending::Answered, nullptr, nullptr},
        {"the backend's error text", Family::Framework, true, 200, "Sorry, invalid signature", Ending::BackendError,
         nullptr, nullptr},
        {"\"failed\" counted", Family::Framework, true, 200, "Query failed", Ending::BackendError, nullptr, nullptr},
        {"\"failed\" not counted", Family::Framework, false, 200, "Query failed", Ending::Answered, nullptr, nullptr},
        {"the ad layer's error text", Family::AdLayer, true, 200, "Mismatch of platform", Ending::BackendError, nullptr,
         nullptr},
        {"an error status, framework", Family::Framework, true, 500, "down", Ending::Failed, "HTTP status 500",
         "Lumenframe: HTTP status 500"},
        {"an error status, ad layer", Family::AdLayer, true, 404, "gone", Ending::Failed, "HTTP status 404",
         "Coinweave: HTTP status 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Set("/post", {c.status, c.body});
        // The fixture's log collects over the whole test, so lines of the previous case have to go
        // before this one is judged.
        log.lines.clear();
        const BackendPost::Reply reply = PostTo(server.base() + "/post", c.family, c.failedIsError);
        EXPECT_EQ(reply.ending, c.ending);
        EXPECT_EQ(reply.answered(), c.ending == Ending::Answered);
        if (c.text) EXPECT_NE(reply.text.find(c.text), std::string::npos) << reply.text;
        else EXPECT_EQ(reply.text, c.body);
        // The streamed message is evaluated when the expectation fails, that is when a line
        // exists, so front() is never called on an empty list.
        if (c.logged) EXPECT_TRUE(LoggedPart(c.logged));
        else EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    }
}

TEST_F(BackendPostTest, AFailedConnectionIsLoggedWithTheCallersFamily) {
    // With nothing listening there is no HTTP status at all, which takes the other road to Failed.
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::LoopbackServer::ClosedPort());
    const BackendPost::Reply reply = PostTo(closed + "/post", BackendPost::Family::AdLayer);
    EXPECT_EQ(reply.ending, BackendPost::Ending::Failed);
    EXPECT_FALSE(reply.text.empty());
    // The wording of a connection error varies, so the log is compared with the reply's own text.
    EXPECT_TRUE(LoggedPart("Coinweave: " + reply.text));
    EXPECT_FALSE(LoggedPart("Lumenframe: "));
}

}  // namespace
