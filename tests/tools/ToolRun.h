#pragma once
// The tools run as a pharmacist runs them: an ordinary account ("nobody" when
// the tests run as root) under a locale of the tests.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LocaleCases.h"

namespace kavlora::testing {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;
};

inline bool RunningAsRoot() { return geteuid() == 0; }

/// Hands the folder and everything in it to the user the tools run as.
inline void GiveToUser(const fs::path& folder) {
    if (!RunningAsRoot()) return;
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(lchown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
}

/// Runs a tool with its arguments (each quoted) as an ordinary user, finding
/// its lock folder itself as a pharmacist's would (with
/// that user's own group, and `sharedGroup` besides when given) under the
/// locale, output and errors together.
inline ToolRun AsUser(const fs::path& home, const std::string& tool, const std::vector<std::string>& args,
               const LocaleCase& locale = kLocaleCases[0], const std::string& user = "nobody",
               const std::string& sharedGroup = "") {
    const std::string group = user == "nobody" ? "nogroup" : user;
    const std::string groups = sharedGroup.empty() ? " --clear-groups " : " --groups=" + sharedGroup + " ";
    std::string command = std::string(RunningAsRoot() ? "setpriv --reuid=" + user + " --regid=" + group + groups
                                                      : "") +
                          "env -u FIREBIRD_LOCK " + LocaleEnvArguments(locale) + "HOME='" + home.string() +
                          "' ISC_PASSWORD= '" + tool + "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    // A file of its own: tools may run at the same time.
    static std::atomic<int> runs{0};
    const fs::path output = home / ("output-" + std::to_string(++runs) + ".txt");
    command = "cd '" + home.string() + "' && " + command + " >'" + output.string() + "' 2>&1";
    ToolRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.out = text.str();
    return run;
}

}  // namespace kavlora::testing
