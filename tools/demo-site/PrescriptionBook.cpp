/*
 * Keeps the prescriptions in memory, along with the order in which they were first saved. A
 * prescription is entered with a new number, becomes recorded with its first save and can be
 * removed at any time. Each method holds the mutex for its whole run and returns copies, so
 * callers on other threads never hold references into the vector.
 */
#include "PrescriptionBook.h"

#include <algorithm>

namespace kavlora::demo {
namespace {

/// The prescription with this number in `list` (const or not), or nullptr.
template <class Prescriptions>
auto* FindIn(Prescriptions& list, const std::string& number) {
    const auto found = std::ranges::find(list, number, &Prescription::number);
    // The pointer leads into the vector and is void once an element is added or removed, so it is
    // used only while the lock is held.
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

PrescriptionBook::PrescriptionBook(std::vector<Prescription> prescriptions)
    : prescriptions_(std::move(prescriptions)) {
    for (const auto& prescription : prescriptions_) {
        // Prescriptions that were already saved count as recorded in the order given.
        if (prescription.saveCount > 0) recordingOrder_.push_back(prescription.number);
        // Keeps the next number above every existing one. std::stol throws when a number does not
        // start with digits, so given prescriptions need numeric numbers.
        nextNumber_ = std::max(nextNumber_, std::stol(prescription.number) + 1);
    }
}

std::vector<Prescription> PrescriptionBook::all() const {
    const std::lock_guard lock(mutex_);
    return prescriptions_;
}

std::vector<Prescription> PrescriptionBook::recorded() const {
    const std::lock_guard lock(mutex_);
    std::vector<Prescription> list;
    // The result of FindIn is dereferenced unchecked, which relies on every number in
    // recordingOrder_ having its prescription; remove() keeps this true by erasing from both.
    for (const auto& number : recordingOrder_) list.push_back(*FindIn(prescriptions_, number));
    return list;
}

std::optional<Prescription> PrescriptionBook::find(const std::string& number) const {
    const std::lock_guard lock(mutex_);
    if (const Prescription* found = FindIn(prescriptions_, number)) return *found;
    return std::nullopt;
}

Prescription PrescriptionBook::enter(Prescription entered) {
    const std::lock_guard lock(mutex_);
    // Number 1000005 gives a transaction ending in "-123005", since both count up together at a
    // fixed distance.
    const long number = nextNumber_++;
    entered.number = std::to_string(number);
    // The web application numbers its transactions apart from its prescriptions.
    entered.transaction = TodayText() + "-" + std::to_string(number - 1000000 + 123000);
    // Whatever the caller filled in here is reset, so a new prescription stays out of recorded()
    // until its first save.
    entered.recordedOn.clear();
    entered.saveCount = 0;
    prescriptions_.push_back(entered);
    return entered;
}

std::optional<Prescription> PrescriptionBook::save(const std::string& number,
                                                   const std::map<int, int>& quantities) {
    const std::lock_guard lock(mutex_);
    Prescription* prescription = FindIn(prescriptions_, number);
    if (prescription == nullptr) return std::nullopt;
    // Lines count from 1. Entries for lines that do not exist or with a quantity below 1 are
    // skipped, and lines not mentioned keep their quantity.
    for (const auto& [line, quantity] : quantities) {
        if (line >= 1 && static_cast<std::size_t>(line) <= prescription->lines.size() && quantity > 0)
            prescription->lines[static_cast<std::size_t>(line) - 1].quantity = quantity;
    }
    // The count goes up on every save, but only the first one sets the date and the place in the
    // list; later saves change neither.
    if (prescription->saveCount++ == 0) {
        prescription->recordedOn = TodayText();
        recordingOrder_.push_back(number);
    }
    return *prescription;
}

bool PrescriptionBook::remove(const std::string& number) {
    const std::lock_guard lock(mutex_);
    const auto before = prescriptions_.size();
    std::erase_if(prescriptions_, [&](const Prescription& p) { return p.number == number; });
    std::erase(recordingOrder_, number);
    // The size differs only if a prescription was erased, so an unknown number returns false.
    return prescriptions_.size() != before;
}

}  // namespace kavlora::demo
