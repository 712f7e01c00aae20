#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <string>

namespace kavlora {

/// A page as the journal and the kept captures hold it.
struct PageFile {
    std::string html;  ///< UTF-8, as the engine gave it
    QUrl address;
};

/// Writes `page` into a new file at `path`, readable by the owner only: a
/// UTF-8 mark (the page's own META may declare another character set, which
/// the text no longer has), a comment with the address without its sign-in,
/// then the HTML, so that kavlora-replay reads it as it is. With `sync` the
/// file is on the disk when this returns. Gives the system's error number
/// when it cannot (EEXIST when the name is taken; nothing of the file is left
/// then), else 0.
int WritePageFile(const QString& path, const PageFile& page, bool sync);

/// Reads what WritePageFile wrote; nothing when the file cannot be read.
std::optional<PageFile> ReadPageFile(const QString& path);

}  // namespace kavlora
