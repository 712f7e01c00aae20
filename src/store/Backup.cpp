#include "Backup.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <vector>

#include "ClientCall.h"
#include "Connection.h"
#include "Conversions.h"
#include "LocalEngine.h"
#include "TextCodec.h"

using namespace Firebird;

namespace kavlora {
namespace {

/// The service manager of the server in "server:path", and the path there.
struct ServiceTarget {
    std::string service;
    std::string database;
};

ServiceTarget TargetOf(const std::string& databaseName) {
    const std::size_t colon = databaseName.find(':');
    return {databaseName.substr(0, colon) + ":service_mgr", databaseName.substr(colon + 1)};
}

/// Disposes of what the client made, also when a call fails.
template <class Object>
struct Disposed {
    Object* object = nullptr;
    ~Disposed() {
        if (object) object->dispose();
    }
};
template <class Object>
struct Released {
    Object* object = nullptr;
    ~Released() {
        if (object) object->release();
    }
};

/// Runs the service `describe` asks for on the service manager of
/// `params` and gives its output, a line each, once it has ended.
std::vector<std::string> RunService(const ConnectionParams& params,
                                    const std::function<void(IXpbBuilder&, ThrowStatusWrapper*)>& describe) {
    PrepareDatabaseClient(params.databaseName);
    const ServiceTarget target = TargetOf(params.databaseName);
    return CallClient([&](ThrowStatusWrapper* status) {
        IUtil* util = Master()->getUtilInterface();
        Disposed<IXpbBuilder> attach{util->getXpbBuilder(status, IXpbBuilder::SPB_ATTACH, nullptr, 0)};
        attach.object->insertString(status, isc_spb_user_name, params.userName.c_str());
        if (!params.password.empty()) attach.object->insertString(status, isc_spb_password, params.password.c_str());
        attach.object->insertTag(status, isc_spb_utf8_filename);
        Released<IProvider> provider{Master()->getDispatcher()};
        Released<IService> service{provider.object->attachServiceManager(
            status, target.service.c_str(), attach.object->getBufferLength(status), attach.object->getBuffer(status))};
        Disposed<IXpbBuilder> start{util->getXpbBuilder(status, IXpbBuilder::SPB_START, nullptr, 0)};
        describe(*start.object, status);
        start.object->insertString(status, isc_spb_dbname, target.database.c_str());
        start.object->insertTag(status, isc_spb_verbose);
        service.object->start(status, start.object->getBufferLength(status), start.object->getBuffer(status));

        std::vector<std::string> lines;
        const unsigned char receive[] = {isc_info_svc_line};
        for (;;) {
            unsigned char buffer[16384];
            service.object->query(status, 0, nullptr, sizeof receive, receive, sizeof buffer, buffer);
            if (buffer[0] != isc_info_svc_line) break;
            const unsigned length = buffer[1] | (buffer[2] << 8);
            // An empty line: the service has ended.
            if (length == 0 || length > sizeof buffer - 3) break;
            lines.emplace_back(reinterpret_cast<const char*>(buffer + 3), length);
        }
        service.object->detach(status);
        service.object = nullptr;
        return lines;
    });
}

/// Runs Firebird's gbak on a database of this computer with `arguments`,
/// with Kavlora's configuration and this process's lock folder, as the
/// README has the dealer run it, and gives its output, a line each. The
/// engine's own backup service, run inside this process, crashed it at its
/// end one time in five when the computer was busy; gbak does not. No
/// password is handed on: the embedded engine needs none. Throws
/// DatabaseError with gbak's own text when it fails.
std::vector<std::string> RunGbak(const std::string& databaseName, const std::vector<std::string>& arguments) {
    PrepareDatabaseClient(databaseName);
    const auto replaced = [](const std::string& entry) {
        for (const char* name : {"FIREBIRD=", "FIREBIRD_LOCK=", "ISC_USER=", "ISC_PASSWORD=", "LC_ALL="}) {
            if (entry.rfind(name, 0) == 0) return true;
        }
        return false;
    };
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (!replaced(*variable)) environment.emplace_back(*variable);
    }
    environment.push_back("FIREBIRD=" + KavloraFirebirdRoot());
    // The lock folder this process's engine uses (PrepareDatabaseClient chose
    // it): gbak and this process take turns on the same files.
    const char* lockFolder = std::getenv("FIREBIRD_LOCK");
    environment.push_back("FIREBIRD_LOCK=" + (lockFolder && *lockFolder ? std::string(lockFolder)
                                                                        : LockFolderFor(databaseName)));
    // The engine's character classes (KeepEngineLocale).
    environment.push_back("LC_CTYPE=C.UTF-8");
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{"gbak"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) throw DatabaseError(Cp("gbak başlatılamadı: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "gbak", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[8192];
        for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) != 0;) {
            if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
            else if (errno != EINTR) break;
        }
    }
    close(output[0]);
    if (spawned != 0)
        throw DatabaseError(Cp("Firebird'ün gbak programı başlatılamadı (firebird3.0-utils paketi): ") +
                            std::strerror(spawned));
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw DatabaseError(Utf8ToCp1254(text));
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

TableRecords BackUpDatabase(const ConnectionParams& params, const std::string& file) {
    const std::vector<std::string> lines =
        !IsServerDatabaseName(params.databaseName)
            ? RunGbak(params.databaseName, {"-b", "-v", "-user", params.userName, params.databaseName, file})
            : RunService(params, [&](IXpbBuilder& start, ThrowStatusWrapper* status) {
                  start.insertTag(status, isc_action_svc_backup);
                  start.insertString(status, isc_spb_bkp_file, file.c_str());
              });
    // "writing data for table RECETE", then a line every 10,000 records and
    // the table's total last: "180000 records written".
    static const std::regex table("writing data for table (\\S+)");
    static const std::regex written("(\\d+) records written");
    TableRecords records;
    std::string current;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_search(line, match, table)) {
            current = match[1];
        } else if (!current.empty() && std::regex_search(line, match, written)) {
            records[current] = std::stoll(match[1]);
        }
    }
    return records;
}

void RestoreDatabase(const std::string& file, const ConnectionParams& params) {
    // gbak -c never replaces a file.
    if (!IsServerDatabaseName(params.databaseName)) {
        RunGbak(params.databaseName, {"-c", "-user", params.userName, file, params.databaseName});
        return;
    }
    RunService(params, [&](IXpbBuilder& start, ThrowStatusWrapper* status) {
        start.insertTag(status, isc_action_svc_restore);
        start.insertString(status, isc_spb_bkp_file, file.c_str());
        start.insertInt(status, isc_spb_options, isc_spb_res_create);
    });
}

}  // namespace kavlora
