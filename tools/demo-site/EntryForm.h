#pragma once

#include <map>
#include <optional>
#include <string>

#include "DemoData.h"

namespace kavlora::demo {

/// Posted form fields by name (the type of httplib::Params).
using FormFields = std::multimap<std::string, std::string>;

/// What the entry form posted: a prescription to enter, or why there is none.
struct EntryResult {
    std::optional<Prescription> prescription;
    std::string problem;  ///< for the user, when there is no prescription
};

/// Reads the entry form. A patient name and at least one drug of the
/// catalogue are needed; a quantity or dosage that cannot be read counts as
/// 1 and "1 X 1".
EntryResult ReadEntryForm(const FormFields& fields);

/// A quantity typed by the user: a whole number from 1 to 9999.
std::optional<int> ParseQuantity(const std::string& text);

}  // namespace kavlora::demo
