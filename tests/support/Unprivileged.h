#pragma once

#include <functional>

namespace testsupport {

/// The tests run as root, which opens any file whatever its mode. To see what a player's own
/// account sees, RunAs forks, drops to `uid`/`gid` in the child for good (groups cleared) and
/// runs `body` there; the child's exit status is body's result (0 to 125). The parent waits
/// and returns it, or kDropFailed when the child could not drop its privileges, or kCrashed
/// when it did not exit normally. The child shares nothing with the parent after the fork, so
/// report findings through the result.
int RunAs(unsigned uid, unsigned gid, const std::function<int()>& body);

constexpr int kDropFailed = 126;
constexpr int kCrashed = 127;

/// The account "nobody" (65534), and a user id that no account in the user database has.
constexpr unsigned kNobody = 65534;
constexpr unsigned kNoSuchAccount = 4242;

}  // namespace testsupport
