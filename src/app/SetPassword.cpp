/*
 * Prompts for the database user's password, reads one line and hands it to the keychain. The
 * prompt and every message go to standard error, so standard output stays empty. Nothing is
 * written to the keychain unless a non-empty line was read.
 */
#include "SetPassword.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "Keychain.h"
#include "Settings.h"

namespace kavlora {
namespace {

/// One line from standard input; a terminal does not echo it.
bool ReadSecretLine(std::string& line) {
    termios saved{};
    // Piped input, or a terminal whose settings can't be read, skips the echo handling but is
    // still read.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards what was typed before the echo went off.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed either, so the line break is written here.
        std::fputs("\n", stderr);
    }
    return read;
}

}  // namespace

int RunSetPassword() {
    const QString user = ReadDatabaseUser();
    std::fprintf(stderr, "Veritabanı kullanıcısı %s için parola: ", qUtf8Printable(user));
    std::fflush(stderr);
    std::string password;
    // End of input and an empty line both stop here, leaving a password stored earlier as it was.
    if (!ReadSecretLine(password) || password.empty()) {
        std::fputs("kavlora: parola verilmedi; hiçbir şey saklanmadı.\n", stderr);
        return 1;
    }
    QString reason;
    const bool stored = WriteKeychainPassword(user, QString::fromLocal8Bit(password), reason);
    if (!stored) {
        std::fprintf(stderr,
                     "kavlora: anahtarlık kullanılamıyor (%s); parola saklanmadı.\n"
                     "Bir anahtarlık hizmeti başlatın (örneğin masaüstünün gizli bilgi hizmetini) "
                     "ya da parolayı programa ISC_PASSWORD ortam değişkeniyle verin.\n",
                     qUtf8Printable(reason));
        return 1;
    }
    std::fprintf(stderr, "Veritabanı kullanıcısı %s için parola anahtarlıkta saklandı.\n",
                 qUtf8Printable(user));
    return 0;
}

}  // namespace kavlora
