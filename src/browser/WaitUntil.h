#pragma once

#include <functional>

namespace kavlora {

/// Runs the event loop until `condition` holds or `timeoutMs` has passed;
/// true when it holds. It looks every few milliseconds without sleeping in
/// between, so the web engine's work, which runs in the event loop, keeps
/// its pace; windows deleted later are deleted while it waits.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

}  // namespace kavlora
