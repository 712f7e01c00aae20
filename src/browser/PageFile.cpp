/*
 * Stores one page as a mark, an address comment and the HTML, and takes the same three parts off
 * again when reading. Writing works on a bare file descriptor, for exclusive creation, owner-only
 * rights and fsync; its steps share one error number, and the first failure skips the later writes
 * and removes the file. Reading accepts files without the mark or the comment.
 */
#include "PageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace kavlora {
namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kAddressStart("<!-- kavlora-adres: ");
const QByteArray kAddressEnd(" -->\n");

/// Writes all of `data`; the system's error number when it cannot, else 0.
int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // signal before any byte was written only means trying again.
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace

int WritePageFile(const QString& path, const PageFile& page, bool sync) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Returns before the unlink below: with O_EXCL a taken name fails here, and the file that
    // holds it stays untouched.
    if (fd < 0) return errno;
    // "--" would end the comment early.
    const QByteArray source =
        kAddressStart + page.address.toEncoded(QUrl::RemoveUserInfo).replace("--", "%2D%2D") + kAddressEnd;
    int error = WriteAll(fd, kUtf8Mark.constData(), static_cast<std::size_t>(kUtf8Mark.size()));
    if (!error) error = WriteAll(fd, source.constData(), static_cast<std::size_t>(source.size()));
    if (!error) error = WriteAll(fd, page.html.data(), page.html.size());
    if (!error && sync && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (error) unlink(name.constData());
    return error;
}

std::optional<PageFile> ReadPageFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) return std::nullopt;
    PageFile page;
    if (bytes.startsWith(kUtf8Mark)) bytes.remove(0, kUtf8Mark.size());
    if (bytes.startsWith(kAddressStart)) {
        // The first end mark is the right one, because the writer turns each "--" of the address
        // into "%2D%2D": "a--b" is stored as "a%2D%2Db".
        const qsizetype end = bytes.indexOf(kAddressEnd);
        if (end < 0) return std::nullopt;
        page.address = QUrl::fromEncoded(bytes.mid(kAddressStart.size(), end - kAddressStart.size()));
        bytes.remove(0, end + kAddressEnd.size());
    }
    page.html = bytes.toStdString();
    return page;
}

}  // namespace kavlora
