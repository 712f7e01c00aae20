#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "Database.h"

namespace kavlora::testing {

/// What in the database breaks the promise of whole prescriptions, one
/// finding a line; empty when every stored prescription has all the lines of
/// its page and no line is without its prescription. `linesOfPage` gives the
/// number of lines each transaction number's saved page has. For a line
/// without its prescription it adds what tells a lost row from a lost index
/// entry (a scan of the table itself), the counter and the engine's own check.
std::string WholePrescriptionProblems(const ConnectionParams& params,
                                      const std::map<std::string, std::size_t>& linesOfPage);

}  // namespace kavlora::testing
