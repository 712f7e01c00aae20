/*
 * Only the exact value "1" keeps core files possible; an unset, empty or different value such as
 * "yes" turns them off.
 */
#include "CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

namespace kavlora {

void TurnOffCoreDumpsUnlessAsked() {
    const char* asked = std::getenv(kCoreDumpsVariable);
    if (asked && std::strcmp(asked, "1") == 0) return;
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace kavlora
