#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace engine::native {

struct LocalNotification;

/// Shows a notification that has come due. Every notification is written to the platform log
/// ("Notification: <title>: <body>"); with `desktop` on (the window), it is also handed to the
/// desktop's notification daemon through `notify-send`, started with an argument vector (no
/// shell, so no character of a title or body is interpreted). Icon and sound are passed only
/// as plain file names found in the resources folder.
class NotificationPresenter {
public:
    NotificationPresenter() = default;
    ~NotificationPresenter();
    NotificationPresenter(const NotificationPresenter&) = delete;
    NotificationPresenter& operator=(const NotificationPresenter&) = delete;

    bool desktop = false;
    /// The program started; looked up in PATH.
    std::string program = "notify-send";

    void Show(const LocalNotification& notification);
    /// "title: body" of every notification shown, in order.
    const std::vector<std::string>& shown() const { return shown_; }
    /// Waits for every notifier started so far to exit (tests).
    void WaitForLaunched();
    /// The argument vector a desktop notification is started with (without the program).
    static std::vector<std::string> Arguments(const LocalNotification& notification);

private:
    void Launch(const std::vector<std::string>& arguments);
    void ReapFinished();

    std::vector<std::string> shown_;
    std::vector<pid_t> running_;
};

}  // namespace engine::native
