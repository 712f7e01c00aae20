#pragma once

#include <functional>

namespace kavlora {

/// Runs the event loop until `condition` holds or `timeoutMs` has passed;
/// true when it holds. It looks every few milliseconds and never sleeps in
/// between, so the web engine's work, which runs in the event loop, keeps
/// its pace. Windows closed meanwhile with Qt::WA_DeleteOnClose are deleted,
/// also those the caller closed itself.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

}  // namespace kavlora
