#pragma once

#include <string>

namespace kavlora {

/// What the program was asked to do. Options start with "--" and "--" ends
/// them; the first argument, or the one after a first "--", names the
/// database completely unless it is an option.
struct CommandLine {
    bool help = false;             ///< --help
    bool version = false;          ///< --version
    bool setPassword = false;      ///< --set-password
    std::string databaseArgument;  ///< as given; empty when none
    std::string unknownOption;     ///< the first option not known; empty when none
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

/// The usage text of --help (UTF-8).
extern const char* const kUsageText;

}  // namespace kavlora
