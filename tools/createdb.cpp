// kavlora-createdb PATH: makes a new, empty prescription store.
// A local PATH uses the embedded engine; "server:path" asks a Firebird
// server, with the user and password of ISC_USER and ISC_PASSWORD.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Database.h"
#include "Errors.h"
#include "Schema.h"
#include "TextCodec.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: kavlora-createdb PATH\n"
                             "Creates a new prescription database at PATH; an existing file is never touched.\n");
        return 2;
    }
    kavlora::ConnectionParams params;
    params.databaseName = argv[1];
    if (const char* user = std::getenv("ISC_USER"); user && *user) params.userName = user;
    if (const char* password = std::getenv("ISC_PASSWORD")) params.password = password;
    int status = 0;
    try {
        kavlora::CreateStoreDatabase(params);
        std::printf("Created %s\n", argv[1]);
    } catch (const kavlora::DatabaseError& error) {
        std::fprintf(stderr, "kavlora-createdb: cannot create %s:\n%s\n", argv[1],
                     kavlora::Cp1254ToUtf8(error.what()).c_str());
        status = 1;
    }
    kavlora::ShutdownDatabaseClient();
    return status;
}
