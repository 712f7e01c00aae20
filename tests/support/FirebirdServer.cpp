#include "FirebirdServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

#include "LocalEngine.h"
#include "LocaleCases.h"

namespace kavlora::testing {
namespace {

/// The server program itself: on Debian 13 /usr/sbin/firebird is a wrapper
/// that puts Debian's own folder in FIREBIRD.
std::string ServerProgram() {
    const char* behindWrapper = "/usr/lib/firebird/3.0/bin/firebird";
    return std::filesystem::exists(behindWrapper) ? behindWrapper : "/usr/sbin/firebird";
}

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

std::string RandomPassword() {
    static const char kLetters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string password;
    for (int i = 0; i < 16; ++i) password += kLetters[pick(device)];
    return password;
}

}  // namespace

FirebirdServer::FirebirdServer(const ServerOptions& options)
    : password_(RandomPassword()), clerkPassword_(RandomPassword()) {
    port_ = FreeLoopbackPort();
    lockFolder_ = options.lockFolder.empty() ? (folder() / "lock").string() : options.lockFolder;
    writeConfiguration(options);
    createSecurityDatabase();
    start();
}

FirebirdServer::~FirebirdServer() {
    if (pid_ <= 0) return;
    // A graceful stop waits for attachments the client may still hold after
    // a refused login; the test's data is thrown away, so do not wait long.
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string FirebirdServer::address() const { return "127.0.0.1/" + std::to_string(port_); }

void FirebirdServer::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void FirebirdServer::writeConfiguration(const ServerOptions& options) {
    // The server finds its configuration, plugins and messages under the
    // folder named by FIREBIRD: ours, so the machine's own server and its
    // administrator are never involved.
    const auto root = folder() / "root";
    std::filesystem::create_directories(root);
    std::filesystem::create_directories(lockFolder_);
    // Kavlora's folder names the engine's plugins and has its messages and
    // character sets.
    const std::filesystem::path kavlora(KavloraFirebirdRoot());
    for (const char* entry : {"plugins.conf", "lib", "UDF", "firebird.msg"})
        if (std::filesystem::exists(kavlora / entry)) std::filesystem::create_symlink(kavlora / entry, root / entry);
    // The character sets module must be a real file under the root: through
    // a link the engine loads it but then does not find WIN1254 in it.
    std::filesystem::create_directories(root / "intl");
    std::filesystem::copy_file(kavlora / "intl" / "libfbintl.so", root / "intl" / "libfbintl.so");
    std::ofstream(root / "firebird.conf")
        << "RemoteServicePort = " << port_ << "\n"
        << "RemoteBindAddress = 127.0.0.1\n"
        << "SecurityDatabase = " << (folder() / "security.fdb").string() << "\n"
        << "AuthServer = Srp\nUserManager = Srp\nWireCrypt = Enabled\n"
        // Firebird 3.0's engine, as Kavlora's firebird.conf chooses it, also
        // where the client library is Firebird 4.0's.
        << "Providers = Remote, Engine12, Loopback\n";
    if (!options.serverMode.empty())
        std::ofstream(root / "firebird.conf", std::ios::app) << "ServerMode = " << options.serverMode << "\n";
    std::ofstream(root / "databases.conf") << options.aliases << "\n";
}

void FirebirdServer::createSecurityDatabase() {
    const std::string script = folder() / "security.sql";
    std::ofstream(script) << "CREATE DATABASE '" << (folder() / "security.fdb").string()
                          << "' USER 'SYSDBA';\n"
                          << "CREATE USER " << user_ << " PASSWORD '" << password_
                          << "' USING PLUGIN Srp;\n"
                          << "GRANT CREATE DATABASE TO USER " << user_ << ";\n"
                          << "CREATE USER " << clerk_ << " PASSWORD '" << clerkPassword_
                          << "' USING PLUGIN Srp;\nCOMMIT;\n";
    const std::string command = kFirebirdToolEnv + std::string("FIREBIRD='") + (folder() / "root").string() +
                                "' FIREBIRD_LOCK='" + lockFolder_ + "' isql-fb -q -i '" + script +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot make the test server's security database");
    std::filesystem::remove(script);
}

void FirebirdServer::start() {
    const std::string root = "FIREBIRD=" + (folder() / "root").string();
    const std::string lock = "FIREBIRD_LOCK=" + lockFolder_;
    const std::string program = ServerProgram();
    pid_ = fork();
    if (pid_ == 0) {
        const char* argv[] = {program.c_str(), nullptr};
        const char* envp[] = {root.c_str(), lock.c_str(), "PATH=/usr/sbin:/usr/bin:/bin", nullptr};
        execve(program.c_str(), const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        _exit(127);
    }
    if (pid_ < 0) throw std::runtime_error("cannot start the Firebird server");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Accepts(port_)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the Firebird server stopped at start");
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the Firebird server did not start listening");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace kavlora::testing
