#include <gtest/gtest.h>

#include "platform/UserConfigDirectory.h"

#ifndef _WIN32
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#endif

namespace tessmoor::test {
namespace {

#ifdef _WIN32

TEST(UserConfigDirectory, IsNoneOnWindows) { EXPECT_EQ(UserConfigDirectory(), ""); }

#else

// Sets an environment variable for one scope and puts back what was there.
class TScopedVariable {
public:
    TScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        ::setenv(name, value, 1);
    }
    ~TScopedVariable() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// The environment names the user's folders only by convention and may point anywhere: the
// folder comes from the user database, whatever HOME and XDG_CONFIG_HOME say.
TEST(UserConfigDirectory, IsInTheHomeFolderOfTheUserDatabase) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    std::string home = user->pw_dir;
    while (!home.empty() && home.back() == '/') home.pop_back();

    const TScopedVariable homeVariable("HOME", "/nonexistent/elsewhere");
    const TScopedVariable configVariable("XDG_CONFIG_HOME", "/nonexistent/config");
    EXPECT_EQ(UserConfigDirectory(), home + "/.config/Tessmoor/");
}

#endif

}  // namespace
}  // namespace tessmoor::test
