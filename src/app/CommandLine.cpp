#include "CommandLine.h"

#include <string_view>

namespace kavlora {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--")) {
            if (argument == "--set-password")
                result.setPassword = true;
            else if (result.unknownOption.empty())
                result.unknownOption = argument;
        } else if (i == 1) {
            result.databaseArgument = argument;
        }
    }
    return result;
}

}  // namespace kavlora
