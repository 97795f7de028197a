/*
 * Runs a test body in a forked child that has given up root, and passes its exit status back.
 */
#include "support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

int RunAs(unsigned uid, unsigned gid, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return kCrashed;
    if (child == 0) {
        // Groups and gid go before the uid, since after setuid the process may no longer change
        // them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::getuid() != uid ||
            ::setuid(0) == 0)  // dropped for good: root cannot be taken back
            ::_exit(kDropFailed);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kCrashed;
    return WEXITSTATUS(status);
}

}  // namespace testsupport
