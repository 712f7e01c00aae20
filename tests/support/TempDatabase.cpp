/*
 * Makes the temporary folders and store databases of the tests and reads databases back as text. A
 * folder holding the engine's lock folder is not removed by its TempDir but put on a list for the
 * whole process, which is worked off once the database client is shut down. FirstRow() and
 * FirstColumn() share one helper that opens the database, runs the query and closes it again.
 */
#include "TempDatabase.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "LocalEngine.h"
#include "LocaleCases.h"
#include "Schema.h"

namespace kavlora::testing {
namespace {

std::vector<std::filesystem::path>& FoldersKeptForTheEngine() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

/// Whether the engine's lock folder for this process lies in `folder`.
bool HoldsEngineLockFolder(const std::filesystem::path& folder) {
    const char* lock = std::getenv("FIREBIRD_LOCK");
    if (!lock || !*lock) return false;
    // With the lock folder /tmp/a/kilit, the folder /tmp/a gives "kilit", which is inside, and
    // /tmp/b gives "../a/kilit", which is not. The comparison is of text alone: symbolic links are
    // not followed. An empty result means no relative path exists, as between a relative and an
    // absolute one.
    const std::filesystem::path inside = std::filesystem::path(lock).lexically_relative(folder);
    return !inside.empty() && *inside.begin() != "..";
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavlora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    if (HoldsEngineLockFolder(path_)) {
        FoldersKeptForTheEngine().push_back(path_);
        return;
    }
    // The overload with an error code does not throw for a file it cannot remove, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TempDatabase::TempDatabase() { CreateStoreDatabase(params()); }

std::string FirebirdToolVariables(const std::string& database) {
    return std::string(kFirebirdToolEnv) + "FIREBIRD='" + KavloraFirebirdRoot() + "' FIREBIRD_LOCK='" +
           LockFolderFor(database) + "' ";
}

namespace {

/// Runs `sql` on a database opened for it and gives `read` the open query.
template <class Read>
std::vector<std::string> Selected(const ConnectionParams& params, const std::string& sql, Read read) {
    Database db;
    db.open(params);
    Transaction transaction(db);
    transaction.start();
    Query query(db, transaction);
    query.setSql(sql);
    query.open();
    std::vector<std::string> values;
    read(query, values);
    return values;
}

}  // namespace

std::vector<std::string> FirstRow(const ConnectionParams& params, const std::string& sql) {
    // Does not ask eof() first, so the SQL has to be one that yields a row, such as a COUNT(*).
    return Selected(params, sql, [](Query& query, std::vector<std::string>& values) {
        for (std::size_t i = 0; i < query.fieldCount(); ++i) values.push_back(query.asText(i));
    });
}

std::vector<std::string> FirstColumn(const ConnectionParams& params, const std::string& sql) {
    return Selected(params, sql, [](Query& query, std::vector<std::string>& values) {
        for (; !query.eof(); query.next()) values.push_back(query.asText(std::size_t{0}));
    });
}

void ShutDownEngineAndRemoveItsFolders() {
    ShutdownDatabaseClient();
    std::error_code ignored;
    for (const std::filesystem::path& folder : FoldersKeptForTheEngine()) std::filesystem::remove_all(folder, ignored);
    // Emptied so that a second call has nothing left to remove.
    FoldersKeptForTheEngine().clear();
}

}  // namespace kavlora::testing
