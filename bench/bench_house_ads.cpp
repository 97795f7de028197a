// House ads: one video frame decoded into its texture at 720p (the window's upload is the
// renderer's and not measured here), and the catalogue sync of 50 projects against a backend on
// 127.0.0.1, with an empty cache (every creative downloaded) and a full one (two posts only).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "assembly/GameComponents.h"
#include "house_ads/CrossPromoAnswer.h"
#include "house_ads/TovaniAds.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/video/VideoDecoder.h"
#include "platform/web/WebClient.h"
#include "shared/BackendAddresses.h"
#include "shared/SharedUtils.h"

namespace fs = std::filesystem;
using TovaniInteractive::Shared::SharedUtils;

namespace {

void DecodeFrame720p(benchmark::State& state) {
    engine::VideoDecoder decoder;
    if (!decoder.Open(TILECHASE_BENCH_CLIP)) {
        state.SkipWithError(decoder.error().c_str());
        return;
    }
    engine::Texture2D frame;
    for (auto _ : state) {
        if (!decoder.NextFrame(frame)) {
            state.PauseTiming();
            decoder.Rewind();
            state.ResumeTiming();
            decoder.NextFrame(frame);
        }
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["width"] = frame.width;
    state.counters["height"] = frame.height;
}
BENCHMARK(DecodeFrame720p)->Unit(benchmark::kMillisecond);

std::string Png(int w, int h) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, 180);
    std::string out;
    stbi_write_png_to_func(
        [](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }, &out, w, h, 4,
        pixels.data(), w * 4);
    return out;
}

/// A backend answering a catalogue of `projects` projects, each with a 64 x 64 icon and a
/// 320 x 180 interstitial.
class Catalogue {
public:
    explicit Catalogue(int projects) {
        std::string ids = "{\"Data\":[", texts = "{\"Data\":[", creatives = "{\"Data\":[";
        for (int p = 1; p <= projects; ++p) {
            const std::string n = std::to_string(p), sep = p > 1 ? "," : "";
            ids += sep + "{\"Id\":" + n + "}";
            texts += sep + "{\"Project\":" + n + ",\"PromoMessage\":\"Play game " + n + "\"}";
            for (const char* kind : {"1,\"FileLink\":\"", "2,\"FileLink\":\""})
                creatives += (creatives.back() == '[' ? "" : ",") + std::string("{\"Name\":\"Game ") + n +
                             "\",\"Project\":" + n + ",\"AdType\":" + kind + n +
                             (kind[0] == '1' ? "/icon.png" : "/inter.png") +
                             "\",\"DownloadLink\":\"https://play.google.com/store/apps/details?id=g" + n + "\"}";
        }
        const std::string projectAnswer = ids + "]}\n" + texts + "]}";
        const std::string creativeAnswer = creatives + "]}";
        const std::string icon = Png(64, 64), inter = Png(320, 180);
        server_.Post("/tovaniads/scripts/fetchcpproject.php",
                     [projectAnswer](const httplib::Request&, httplib::Response& r) {
                         r.set_content(projectAnswer, "text/plain");
                     });
        server_.Post("/tovaniads/scripts/fetchcpadurl.php",
                     [creativeAnswer](const httplib::Request&, httplib::Response& r) {
                         r.set_content(creativeAnswer, "text/plain");
                     });
        server_.Get(R"(/tovaniads/ads/\d+/(icon|inter)\.png)",
                    [icon, inter](const httplib::Request& q, httplib::Response& r) {
                        r.set_content(q.path.find("icon") != std::string::npos ? icon : inter, "image/png");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });  // bound: connections queue until it listens
    }
    ~Catalogue() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

/// One whole sync; false when it did not complete.
bool Sync() {
    engine::World world;
    world.MakeActive();
    auto& client = world.CreateObject("TovaniAds").AddComponent<TovaniInteractive::TovaniAds::TovaniAds>();
    client.TovaniAdsInit();
    for (int i = 0; i < 100000 && !client.FetchCompleted(); ++i) {
        world.Service<engine::WebClient>().WaitForActivity(20);
        world.Frame(1.0f / 60.0f);
    }
    return client.FetchCompleted();
}

void SyncFiftyProjects(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    RegisterGameComponents();
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    Catalogue backend(50);
    TovaniInteractive::Shared::BackendAddresses::OverrideBase(backend.base());
    SharedUtils::ProjectID = 1;
    SharedUtils::Signature = "bench";
    const fs::path data = fs::temp_directory_path() / ("tilechase-bench-house-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(data);
    fs::create_directories(data);
    if (cached && !Sync()) state.SkipWithError("the first sync did not complete");
    for (auto _ : state) {
        if (!cached) {
            state.PauseTiming();
            fs::remove_all(data);
            fs::create_directories(data);
            state.ResumeTiming();
        }
        if (!Sync()) {
            state.SkipWithError("the sync did not complete");
            break;
        }
    }
    fs::remove_all(data);
}
BENCHMARK(SyncFiftyProjects)->Arg(0)->Arg(1)->ArgName("cached")->Unit(benchmark::kMillisecond)->UseRealTime();

/// A project answer of `ids` projects and `texts` texts spread over them, as the backend sends it.
std::string ProjectAnswer(int ids, int texts) {
    std::string line1 = "{\"Data\":[", line2 = "{\"Data\":[";
    for (int i = 0; i < ids; ++i) line1 += (i ? ",{\"Id\":" : "{\"Id\":") + std::to_string(100 + i) + "}";
    for (int i = 0; i < texts; ++i)
        line2 += (i ? ",{\"Project\":" : "{\"Project\":") + std::to_string(100 + i % std::max(ids, 1)) +
                 ",\"PromoMessage\":\"Run faster than ever before\"}";
    return line1 + "]}\n" + line2 + "]}";
}

/// Reading a project answer as the sync does: split, rename, parse, drop repeats, join. Arg 0:
/// a catalogue at the bounds (200 projects, 2000 texts). Arg 1: an answer filling the 4 MiB
/// answer cap with ids (about 290,000, refused after reading); every step must stay linear, so
/// this costs milliseconds, not the tens of seconds a quadratic step took.
void ReadProjectAnswer(benchmark::State& state) {
    using TovaniInteractive::TovaniAds::CrossPromoAnswer;
    const std::string answer = state.range(0) ? ProjectAnswer(290000, 1) : ProjectAnswer(200, 2000);
    for (auto _ : state) {
        auto lines = CrossPromoAnswer::FirstLines(answer, 2);
        lines[0] = CrossPromoAnswer::RenameIds(lines[0]);
        auto ids = CrossPromoAnswer::Ids(lines[0]);
        const auto texts = CrossPromoAnswer::Texts(lines[1]);
        CrossPromoAnswer::DropRepeats(*ids);
        benchmark::DoNotOptimize(CrossPromoAnswer::Join(*ids, *texts));
    }
    state.counters["answer_bytes"] = static_cast<double>(answer.size());
}
BENCHMARK(ReadProjectAnswer)->Arg(0)->Arg(1)->ArgName("capfull")->Unit(benchmark::kMillisecond);

}  // namespace
