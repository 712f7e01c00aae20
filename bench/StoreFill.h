#pragma once

#include "Database.h"

namespace kavlora::bench {

/// Stores `count` (at most a million) prescriptions waiting for transfer,
/// each with two drug lines: three statements that make their rows inside
/// the engine, in one transaction.
void FillStore(Database& database, int count);

}  // namespace kavlora::bench
