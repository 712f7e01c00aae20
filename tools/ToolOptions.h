#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kavlora {

/// What the options every tool knows ask for: --help and --version,
/// anywhere before a "--" that ends the options.
enum class StandardOption { None, Help, Version };

inline StandardOption FindStandardOption(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help") return StandardOption::Help;
        if (arg == "--version") return StandardOption::Version;
    }
    return StandardOption::None;
}

/// Answers a standard option: the usage text or the version on standard
/// output. Returns whether there was one to answer.
inline bool AnswerStandardOption(const std::vector<std::string>& args, const char* program, const char* usage) {
    switch (FindStandardOption(args)) {
        case StandardOption::Help:
            std::fputs(usage, stdout);
            return true;
        case StandardOption::Version:
            std::printf("%s %s\n", program, KAVLORA_VERSION);
            return true;
        case StandardOption::None:
            break;
    }
    return false;
}

}  // namespace kavlora
