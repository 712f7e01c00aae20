/*
 * Turns a system error number into a sentence for the user: a full disk and an exceeded quota
 * share one text, as do the two permission errors, and unlisted numbers get the system's own.
 */
#include "FileErrors.h"

#include <cerrno>
#include <cstring>

namespace kavlora {

QString FileErrorText(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("Diskte yer kalmadı.");
        case EACCES:
        case EPERM:
            return QStringLiteral("Bu klasöre yazma izniniz yok.");
        case EROFS:
            return QStringLiteral("Disk salt okunur: üzerine yazılamıyor.");
        default:
            // In the user's language where the system has it.
            return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
}

}  // namespace kavlora
