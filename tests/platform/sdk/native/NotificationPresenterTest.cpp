/*
 * Shows notifications through a presenter and checks the log, the list of shown texts and, with
 * desktop display on, the arguments handed to the external program. A small shell script takes the
 * place of that program and records what it was given.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files/Files.h"
#include "platform/sdk/native/LocalNotification.h"
#include "platform/sdk/native/NotificationPresenter.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace engine::native;

/// A stand-in for notify-send that writes its arguments, one a line, next to itself.
std::filesystem::path RecordingNotifier(const testsupport::TempFolder& folder) {
    // printf repeats its format for every argument, and the quoted "$@" keeps each argument whole,
    // so an argument without line breaks fills one line of args.txt.
    const auto script = folder / "notifier.sh";
    EXPECT_TRUE(
        engine::Files::WriteAtomic(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"));
    ::chmod(script.c_str(), 0755);
    return script;
}

TEST(NotificationPresenterTest, TheDesktopGetsTitleAndBodyAsPlainArgumentsAfterTheOptions) {
    testsupport::LogCapture log;
    testsupport::TempFolder folder("notifier");
    NotificationPresenter presenter;
    presenter.desktop = true;
    presenter.program = RecordingNotifier(folder).string();
    LocalNotification n;
    n.title = "-rf; $(touch pwned)";
    n.body = "Come back `id` & run";
    n.largeIcon = "../../etc/passwd";  // not a plain file name of the resources: not passed
    presenter.Show(n);
    // The notifier runs as a process of its own, so args.txt can be read only after it has ended.
    presenter.WaitForLaunched();
    const std::string args = engine::Files::ReadAll(folder / "args.txt").value_or("");
    // The "--" ends the options, so a title that starts with a dash is still taken as text. There
    // is no icon line, since the icon name was refused.
    EXPECT_EQ(args, "--app-name=Tilechase\n--\n-rf; $(touch pwned)\nCome back `id` & run\n");
    // A shell that evaluated the title would have created this file in the working directory.
    EXPECT_FALSE(engine::Files::Exists("pwned"));
    EXPECT_TRUE(log.Contains("Notification: -rf; $(touch pwned): Come back `id` & run"));
}

TEST(NotificationPresenterTest, HeadlessOrWithoutTheProgramItIsLoggedOnly) {
    testsupport::LogCapture log;
    NotificationPresenter presenter;
    LocalNotification n;
    n.body = "Hello";
    presenter.Show(n);
    presenter.desktop = true;
    presenter.program = "tilechase-no-such-notifier";
    presenter.Show(n);
    // An empty title is replaced by the application name. Both calls are listed, including the one
    // whose program could not be started.
    EXPECT_EQ(presenter.shown(), (std::vector<std::string>{"Tilechase: Hello", "Tilechase: Hello"}));
    bool warned = false;
    for (const auto& l : log.lines) warned |= l.level == engine::LogLevel::Warning;
    EXPECT_TRUE(warned);
}

}  // namespace
