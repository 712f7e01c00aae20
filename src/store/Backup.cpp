#include "Backup.h"

#include <functional>
#include <regex>
#include <vector>

#include "ClientCall.h"
#include "LocalEngine.h"

using namespace Firebird;

namespace kavlora {
namespace {

/// The service manager that opens `databaseName`, and its name for the database.
struct ServiceTarget {
    std::string service;
    std::string database;
};

ServiceTarget TargetOf(const std::string& databaseName) {
    if (IsLocalDatabaseName(databaseName)) return {"service_mgr", databaseName};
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

}  // namespace

TableRecords BackUpDatabase(const ConnectionParams& params, const std::string& file) {
    const std::vector<std::string> lines = RunService(params, [&](IXpbBuilder& start, ThrowStatusWrapper* status) {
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
    RunService(params, [&](IXpbBuilder& start, ThrowStatusWrapper* status) {
        start.insertTag(status, isc_action_svc_restore);
        start.insertString(status, isc_spb_bkp_file, file.c_str());
        start.insertInt(status, isc_spb_options, isc_spb_res_create);
    });
}

}  // namespace kavlora
