#pragma once

#include <QString>
#include <vector>

#include "PageFile.h"

namespace kavlora {

/// One page of a kept capture and its kind in the journal's words.
struct KeptPage {
    PageFile page;
    QString kind;  ///< "ilac", "liste", "kaydedildi", "silindi"...
};

/// Captures that wait for the database, in a folder only the user may open:
/// each a folder of its pages in the order they are handled again
/// ("000007/1-ilac.html", "000007/2-kaydedildi.html"), in the journal's file
/// form, so that kavlora-replay reads them too. A capture is kept whole or
/// not at all: its folder takes its number once its pages are on the disk.
class KeptCaptures {
public:
    explicit KeptCaptures(QString folder);

    const QString& folder() const { return folder_; }

    /// Keeps a capture's pages. Throws std::runtime_error, with a text for
    /// the user that names the cause, when it cannot; nothing of it is left
    /// then.
    void Keep(const std::vector<KeptPage>& pages) const;
    /// The kept captures, oldest first, by the names Pages and Forget take.
    std::vector<QString> Waiting() const;
    /// A kept capture's pages in order. Throws std::runtime_error, naming the
    /// file, when one cannot be read.
    std::vector<KeptPage> Pages(const QString& capture) const;
    /// Removes a kept capture. Throws std::runtime_error, naming the cause.
    void Forget(const QString& capture) const;
    /// Moves a kept capture that cannot be read out of the way, under a name
    /// Waiting does not give; the new path. Throws std::runtime_error.
    QString SetAside(const QString& capture) const;

private:
    QString folder_;
};

}  // namespace kavlora
