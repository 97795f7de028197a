/*
 * Copies the file's stream buffer whole into a string, in binary mode so no byte changes.
 */
#include "support/TextFile.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
