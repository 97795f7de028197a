/*
 * Checks how the persistent data folder follows from XDG_DATA_HOME, HOME and the user database.
 * The tests set both variables for a scope, then ask for the path inside a function that RunAs
 * runs under another account, and its integer result carries the verdict back. The environment is
 * shared by the whole process, so the guards must still be alive when RunAs is called.
 */
#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/Unprivileged.h"

namespace fs = std::filesystem;
using engine::Application;

namespace {

/// Sets (or with none, unsets) an environment variable for the life of the object.
class EnvironmentVariable {
public:
    // The old value is copied into a string before Set runs, because a later setenv or unsetenv
    // may invalidate the pointer from getenv. The name is kept as a bare pointer, so it must
    // outlive the object; string literals do.
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~EnvironmentVariable() { Set(old_); }
    // A copy would restore the variable a second time, perhaps over a newer value.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) ::setenv(name_, value->c_str(), 1);
        else ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

fs::path Under(const fs::path& base) { return base / Application::companyName() / Application::productName(); }

TEST(ApplicationTest, TheDataFolderIsAlwaysAbsoluteWhateverTheEnvironment) {
    using Maybe = std::optional<std::string>;
    struct Case {
        const char* name;
        Maybe xdg, home;
        std::optional<fs::path> expected;  // none: the account's home from the user database
    } const cases[] = {
        {"XDG_DATA_HOME absolute", "/xdg/data", "/home/p", Under("/xdg/data")},
        {"XDG_DATA_HOME relative is ignored", "relative/data", "/home/p", Under("/home/p/.local/share")},
        {"XDG_DATA_HOME empty", "", "/home/p", Under("/home/p/.local/share")},
        {"XDG_DATA_HOME unset", std::nullopt, "/home/p", Under("/home/p/.local/share")},
        {"HOME unset", std::nullopt, std::nullopt, std::nullopt},
        {"HOME relative", "data", "home/p", std::nullopt},
        {"HOME empty", std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards end with the loop body, also when an ASSERT returns early, so no case sees
        // the values of the one before.
        const EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        // "nobody" has the fixed home /nonexistent in the user database.
        const fs::path expected = c.expected ? *c.expected : Under("/nonexistent/.local/share");
        const int same = testsupport::RunAs(testsupport::kNobody, testsupport::kNobody, [&] {
            return Application::DefaultPersistentDataPath() == expected ? 0 : 1;
        });
        // Checked before the verdict, so that a failed switch of account is not reported as a
        // wrong path.
        ASSERT_NE(same, testsupport::kDropFailed) << "could not run as nobody";
        EXPECT_EQ(same, 0);
    }
}

TEST(ApplicationTest, WithNoAbsoluteHomeAnywhereThereIsNoDataFolder) {
    // All three sources fail together here: a relative XDG path is ignored, HOME is unset and the
    // account has no entry. The result must then test as false.
    const EnvironmentVariable xdg("XDG_DATA_HOME", "relative"), home("HOME", std::nullopt);
    // An account that the user database does not know.
    const int none = testsupport::RunAs(testsupport::kNoSuchAccount, testsupport::kNoSuchAccount,
                                        [] { return Application::DefaultPersistentDataPath() ? 1 : 0; });
    ASSERT_NE(none, testsupport::kDropFailed);
    EXPECT_EQ(none, 0);
}

}  // namespace
