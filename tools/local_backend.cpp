// local_backend: the game's backend on this machine, for development and whole-game tests.
//
// Serves, from JSON files in one folder (default tools/backend):
//   POST /lmf/fetchproject.php                 -> fetchproject.json
//   POST /lmf/fetchadplacements.php            -> fetchadplacements.json
//   POST /tovaniads/scripts/fetchcpproject.php -> tovaniads/fetchcpproject.json
//   POST /tovaniads/scripts/fetchcpadurl.php   -> tovaniads/fetchcpadurl.json
//   GET  /tovaniads/ads/...                    -> files below tovaniads/ads/
//   GET  /getconfig/pubvendors                 -> pubvendors.json (the EEA region answer)
// A file is read on every request, so answers can be edited while it runs. A POST without the
// form fields its route needs gets the backend's error text ("Invalid request: ..."). Each
// request is logged as method, path and status on stderr; form values never are (they carry
// the owner's signature). See docs/backend.md.

#include <httplib.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Route {
    const char* path;
    const char* file;
    std::vector<std::string> fields;  ///< form fields the request must carry
};

const Route kRoutes[] = {
    {"/lmf/fetchproject.php", "fetchproject.json", {"ProjectId", "Signature", "Version", "Platform"}},
    {"/lmf/fetchadplacements.php", "fetchadplacements.json", {"ProjectId", "Signature", "Platform"}},
    {"/tovaniads/scripts/fetchcpproject.php", "tovaniads/fetchcpproject.json", {"ProjectId", "Signature"}},
    {"/tovaniads/scripts/fetchcpadurl.php", "tovaniads/fetchcpadurl.json", {"Signature", "Platform", "Count"}},
};

httplib::Server* gServer = nullptr;

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

void Answer(const fs::path& file, httplib::Response& res) {
    std::string body;
    if (!ReadFile(file, body)) {
        res.status = 404;
        res.set_content("Sorry, nothing configured here", "text/plain");
        return;
    }
    res.set_content(body, "application/json");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The game's backend on this machine: answers from JSON files in a folder (docs/backend.md)."};
    app.name("local_backend");
    std::string host = "127.0.0.1";
    int port = 8080;
    fs::path folder = fs::path(TILECHASE_SOURCE_DIR) / "tools" / "backend";
    app.add_option("--host", host, "Address to listen on (default 127.0.0.1: this machine only)");
    app.add_option("--port", port, "Port to listen on")->check(CLI::Range(1, 65535))->capture_default_str();
    app.add_option("--folder", folder, "Folder of the answer files")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    httplib::Server server;
    for (const Route& route : kRoutes) {
        const fs::path file = folder / route.file;
        server.Post(route.path, [file, &route](const httplib::Request& req, httplib::Response& res) {
            for (const std::string& field : route.fields) {
                if (!req.has_param(field.c_str())) {
                    res.set_content("Invalid request: missing " + field, "text/plain");
                    return;
                }
            }
            Answer(file, res);
        });
    }
    const fs::path region = folder / "pubvendors.json";
    server.Get("/getconfig/pubvendors",
               [region](const httplib::Request&, httplib::Response& res) { Answer(region, res); });
    // httplib refuses paths that leave the mount point ("..", encoded or not).
    if (!server.set_mount_point("/tovaniads/ads", (folder / "tovaniads" / "ads").string()))
        std::cerr << "local_backend: no creatives folder " << (folder / "tovaniads" / "ads") << "\n";
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::cerr << req.method << " " << req.path << " " << res.status << "\n";
    });

    gServer = &server;
    std::signal(SIGINT, [](int) { gServer->stop(); });
    std::signal(SIGTERM, [](int) { gServer->stop(); });
    if (!server.bind_to_port(host, port)) {
        std::cerr << "local_backend: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    std::cerr << "local_backend: serving " << folder << " on http://" << host << ":" << port << "\n";
    server.listen_after_bind();
    return 0;
}
