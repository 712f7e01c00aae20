#pragma once

#include <string>

namespace kavlora {

/// What the program was asked to do. Options start with "--"; a first
/// argument that is not an option is the complete database name.
struct CommandLine {
    bool setPassword = false;      ///< --set-password
    std::string databaseArgument;  ///< as given; empty when none
    std::string unknownOption;     ///< the first option not known; empty when none
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace kavlora
