// sound_synth: makes every sound of the game from code and writes them as Ogg Vorbis files.
// Regenerate the packaged sounds with:  build/sound_synth --out resources/Audio

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "Catalogue.h"

// Walks the catalogue, rendering and writing one sound at a time. Returns 0 on success, 1 at the
// first file that cannot be written (earlier files stay on disk) and 2 when nothing was written.
int main(int argc, char** argv) {
    CLI::App app{"Generates the game's music and effects as Ogg Vorbis files."};
    std::string out = "resources/Audio";
    std::string only;
    double quality = 0.3;
    app.add_option("--out", out, "Folder the files are written under (subfolders Music, SFX, Characters)");
    app.add_option("--only", only, "Write only the sound with this path, e.g. SFX/ButtonPress");
    app.add_option("--quality", quality, "Vorbis quality, 0 (smallest) to 1")->check(CLI::Range(0.0, 1.0));
    CLI11_PARSE(app, argc, argv);

    int written = 0;
    for (const auto& entry : synth::Catalogue()) {
        // The match is on the whole path, without the extension. Skipping here, before make(),
        // means unwanted sounds are not rendered.
        if (!only.empty() && entry.path != only) continue;
        const std::filesystem::path file = std::filesystem::path(out) / (entry.path + ".ogg");
        // The entry path can contain subfolders, and opening the output file does not create them.
        std::filesystem::create_directories(file.parent_path());
        const synth::Track track = entry.make();
        std::string error;
        if (!synth::WriteOgg(track, file.string(), quality, error)) {
            std::cerr << "sound_synth: cannot write " << file.string() << ": " << error << "\n";
            return 1;
        }
        // The length in seconds is samples over rate, so 88200 samples print as 2 s.
        std::cout << file.string() << "  " << static_cast<double>(track.samples().size()) / synth::kRate << " s"
                  << (track.looping() ? "  loop" : "") << "\n";
        ++written;
    }
    if (written == 0) {
        std::cerr << "sound_synth: no sound named " << only << "\n";
        return 2;
    }
    return 0;
}
