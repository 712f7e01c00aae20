#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DemoData.h"

namespace kavlora::demo {

/// The prescriptions of the site, held in memory and shared by the request
/// threads. Every call sees and leaves a consistent book; results are copies.
class PrescriptionBook {
public:
    explicit PrescriptionBook(std::vector<Prescription> prescriptions);

    /// Every prescription, in the order they were entered.
    std::vector<Prescription> all() const;
    /// The saved ones, in the order they were first saved: the list by date
    /// of recording.
    std::vector<Prescription> recorded() const;
    std::optional<Prescription> find(const std::string& number) const;

    /// Takes in a newly entered prescription: gives it the next number and a
    /// transaction of today. Returns it as kept.
    Prescription enter(Prescription entered);
    /// Saves the prescription with the quantities given by line (1-based
    /// line number → quantity; other lines keep theirs) and counts the save.
    /// Returns it as saved; nothing when there is no such prescription.
    std::optional<Prescription> save(const std::string& number, const std::map<int, int>& quantities);
    /// Removes a prescription; false when there is none with that number.
    bool remove(const std::string& number);

private:
    mutable std::mutex mutex_;
    std::vector<Prescription> prescriptions_;
    std::vector<std::string> recordingOrder_;
    long nextNumber_ = 0;
};

}  // namespace kavlora::demo
