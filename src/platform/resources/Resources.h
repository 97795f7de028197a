#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "platform/resources/Template.h"

namespace engine {

/// The packaged resources: JSON files under one root folder, addressed by path without the
/// extension ("TovaniInteractive/Lumenframe/LMFSettings" is <root>/.../LMFSettings.json).
/// Templates are parsed once and kept for the process. No file larger than kMaxFileBytes is
/// read, and none that is not a regular file (a FIFO is never waited on).
class Resources {
public:
    /// Largest resource file that is read; a larger one counts as malformed (logged).
    static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    /// "resources" next to the executable, else the installed <prefix>/share/tilechase/resources
    /// (the executable in <prefix>/games or <prefix>/bin), else the working directory's "resources".
    static std::filesystem::path DefaultRoot(const char* argv0);

    /// The file of the resource at `path`: <root>/<path>.json.
    static std::filesystem::path FileOf(const std::string& path);
    /// The parsed JSON at `path`, or none when missing or malformed (malformed is logged).
    static std::optional<Json> LoadJson(const std::string& path);
    /// The template at `path`, or nullptr when missing or malformed (logged).
    static const Template* LoadTemplate(const std::string& path);
    /// Every template directly in `folder`, in file-name order.
    static std::vector<const Template*> LoadAllTemplates(const std::string& folder);
    /// Forgets parsed templates (tests that change the component registry).
    static void ClearCache();
};

}  // namespace engine
