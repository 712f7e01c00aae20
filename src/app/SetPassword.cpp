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
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    return read;
}

}  // namespace

int RunSetPassword() {
    const QString user = ReadDatabaseUser();
    std::fprintf(stderr, "Password of database user %s: ", qUtf8Printable(user));
    std::fflush(stderr);
    std::string password;
    if (!ReadSecretLine(password) || password.empty()) {
        std::fputs("kavlora: no password given; nothing stored.\n", stderr);
        return 1;
    }
    QString reason;
    const bool stored = WriteKeychainPassword(user, QString::fromLocal8Bit(password), reason);
    if (!stored) {
        std::fprintf(stderr,
                     "kavlora: the keychain is not available (%s); the password was not stored.\n"
                     "Start a keychain service (for example the desktop's secret service) or set "
                     "ISC_PASSWORD for the program instead.\n",
                     qUtf8Printable(reason));
        return 1;
    }
    std::fprintf(stderr, "The password of database user %s is stored in the keychain.\n",
                 qUtf8Printable(user));
    return 0;
}

}  // namespace kavlora
