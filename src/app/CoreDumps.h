#pragma once

namespace kavlora {

/// The environment variable that lets the program leave core files, for
/// support: "1" turns them on.
inline constexpr const char* kCoreDumpsVariable = "KAVLORA_CORE_DUMPS";

/// Keeps the program from leaving core files, which would hold the pages'
/// patient data and the database password: the process is made non-dumpable
/// and its core size limit, which the web engine's processes inherit, zero.
/// Unless KAVLORA_CORE_DUMPS is "1". Called first thing in main().
void TurnOffCoreDumpsUnlessAsked();

}  // namespace kavlora
