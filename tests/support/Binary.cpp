#include "support/Binary.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Outcome RunTilechase(const std::string& args, const std::filesystem::path& scratch, const std::string& env) {
    const std::string command = env + " " + TILECHASE_BINARY + " " + args + " >" + (scratch / "out").string() +
                                " 2>" + (scratch / "err").string() + " </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(scratch / "out"), ReadText(scratch / "err")};
}

}  // namespace testsupport
