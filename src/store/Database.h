#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DateValue.h"
#include "Errors.h"
#include "LocalEngine.h"

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace kavlora {

class Transaction;
class Query;

/// How to attach. The database name is the file system's bytes (UTF-8), as
/// given; user name and password are code page 1254. An empty password is
/// left out of the attachment (the embedded engine needs none).
struct ConnectionParams {
    std::string databaseName;  ///< local path, "server:path" or "server/port:path"
    std::string userName = "SYSDBA";
    std::string password;
};

/// The one connection to a Firebird database. Attaches with lc_ctype WIN1254
/// and SQL dialect 1, asking for sweep interval 20000 and forced writes
/// where the user may set them (owner, SYSDBA, administrator). A local path
/// is opened by the embedded engine in a mode that shares the file with
/// other processes (LocalEngine.h).
///
/// When the attachment is lost (server restarted, network dropped), every
/// transaction and query on it ends at once, and the next store action
/// attaches again with the same parameters.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Throws DatabaseError when the attachment fails.
    void open(const ConnectionParams& params);
    /// Closes every query, ends every running transaction by its default
    /// action and detaches. Never throws.
    void close();
    bool connected() const { return attachment_ != nullptr || lost_; }

    /// Creates a new database file in dialect 1 with default character set
    /// WIN1254 and leaves this object attached to it. Throws DatabaseError.
    void create(const ConnectionParams& params);
    /// Drops the attached database (used to undo a half-made one).
    void drop();

    /// The attachment, made again first when it was lost. Throws DatabaseError.
    Firebird::IAttachment* attachment();

    /// Before a write to a local database: refuses a disk without room and
    /// keeps the engine's tables allocated (DiskRoom.h), and refuses a lock
    /// folder replaced since the attachment. A database file removed, moved
    /// or replaced since is refused as away (DatabaseAway), and the
    /// attachment to the old file is dropped, so that the next write attaches
    /// to whatever file the name gives then. Throws DatabaseError.
    void prepareToWrite();

    /// Whether a failure with this error code means the attachment is gone.
    static bool IsConnectionLost(long code);

private:
    friend class Transaction;
    friend class Query;
    void attach(const ConnectionParams& params, bool create);
    /// Runs one client call on this attachment; a failure that shows the
    /// attachment is gone drops every handle on it (see IsConnectionLost).
    template <class Call>
    decltype(auto) call(Call&& clientCall);
    void dropLostAttachment();

    ConnectionParams params_;
    /// A local database's folder and the engine's lock folder; empty for a server.
    std::vector<std::string> roomFolders_;
    /// The lock folder the attachment was made with.
    std::optional<FileIdentity> lockFolder_;
    /// A local database's file as it was attached.
    std::optional<FileIdentity> databaseFile_;
    bool lost_ = false;
    Firebird::IAttachment* attachment_ = nullptr;
    std::vector<Transaction*> transactions_;
    std::vector<Query*> queries_;
};

/// Whether a write that failed with `error` may succeed later unchanged:
/// the database is away (unreachable, shut down, its disk full or gone),
/// read-only for now, or a record was held by another transaction. A
/// refusal by the database's own rules (a trigger, a column, a key) is not.
bool IsPassingFailure(const DatabaseError& error);

/// The pharmacist's line (code page 1254) for a passing failure's cause.
std::string PassingFailureCause(const DatabaseError& error);

/// What a running transaction does when its database closes.
enum class TransactionEnd { Commit, CommitRetaining };

/// Whether a transaction writes. A transaction that only reads, read
/// committed, holds back no one's garbage collection however long it runs
/// (the engine starts it committed), so a window may read through it while
/// it is open.
enum class TransactionAccess { ReadWrite, ReadOnly };

/// A transaction with read_committed, rec_version, nowait: a lock conflict
/// fails at once.
class Transaction {
public:
    explicit Transaction(Database& database, TransactionEnd defaultAction = TransactionEnd::Commit,
                         TransactionAccess access = TransactionAccess::ReadWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    /// Commit or roll back and end the transaction; its open queries close.
    void commit();
    void rollback();
    /// Commit or undo the work so far and keep the transaction running.
    void commitRetaining();
    void rollbackRetaining();
    bool active() const { return handle_ != nullptr; }
    TransactionEnd defaultAction() const { return defaultAction_; }
    Database& database() const { return *database_; }

    Firebird::ITransaction* handle() const;

private:
    friend class Database;
    void end(bool commitWork);
    /// The database is closing: run the default action, never throw.
    void finishForClose();
    /// The attachment is gone: drop the handle without asking the server.
    void forget();

    Database* database_;
    TransactionEnd defaultAction_;
    TransactionAccess access_;
    Firebird::ITransaction* handle_ = nullptr;
};

/// A value held by a parameter or read from a field.
struct FieldValue {
    enum class Kind { Null, Integer, Double, Text, Date };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double number = 0;  ///< Double and Date
    std::string text;   ///< code page 1254 bytes
};

/// A named parameter of a query (":NAME" in its text).
class Param {
public:
    const std::string& name() const { return name_; }
    void setNull() { value_ = {}; }
    void setInteger(std::int64_t value);
    void setDouble(double value);
    void setText(const std::string& value);
    void setDate(DateValue value);
    bool isNull() const { return value_.kind == FieldValue::Kind::Null; }
    const FieldValue& value() const { return value_; }

private:
    friend class Query;
    explicit Param(std::string name) : name_(std::move(name)) {}
    std::string name_;
    FieldValue value_;
};

/// The kind of data a result column holds, for display.
enum class FieldType { Integer, Double, Text, Date, Other };

/// A statement on a database and transaction. Text may carry ":NAME"
/// parameters; the same name may occur more than once. Statements are prepared
/// in dialect 1 when first run after the text changed.
class Query {
public:
    Query(Database& database, Transaction& transaction);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    /// Replaces the statement text (closing the query); parameter values of
    /// names still present are kept, and the same text stays prepared.
    void setSql(const std::string& sql);
    const std::string& sql() const { return sql_; }
    Transaction& transaction() const { return *transaction_; }

    std::size_t paramCount() const { return params_.size(); }
    Param& param(std::size_t index);
    /// Throws DatabaseError when the text has no such parameter.
    Param& paramByName(const std::string& name);

    /// Runs a select and stands on its first row (eof() when there is none).
    void open();
    void next();
    bool eof() const { return eof_; }
    bool isOpen() const { return cursor_ != nullptr || openWithoutCursor_; }
    void close();
    /// Runs a statement that returns no result set.
    void execSql();

    std::size_t fieldCount() const { return columns_.size(); }
    const std::string& fieldName(std::size_t index) const;
    FieldType fieldType(std::size_t index) const;
    /// The declared width of a text column in characters, 0 for other types.
    unsigned fieldWidth(std::size_t index) const;
    /// Index of a result column by name; throws DatabaseError when unknown.
    std::size_t fieldIndex(const std::string& name) const;
    /// Index of a result column by name, or -1.
    int findField(const std::string& name) const;

    bool isNull(std::size_t index) const;
    /// Null reads as 0, the empty text or day 0.
    std::int64_t asInteger(std::size_t index) const;
    double asDouble(std::size_t index) const;
    std::string asText(std::size_t index) const;
    DateValue asDate(std::size_t index) const;
    FieldValue value(std::size_t index) const;

    bool isNull(const std::string& name) const { return isNull(fieldIndex(name)); }
    std::int64_t asInteger(const std::string& name) const { return asInteger(fieldIndex(name)); }
    double asDouble(const std::string& name) const { return asDouble(fieldIndex(name)); }
    std::string asText(const std::string& name) const { return asText(fieldIndex(name)); }
    DateValue asDate(const std::string& name) const { return asDate(fieldIndex(name)); }

private:
    friend class Database;
    friend class Transaction;
    struct Column {
        std::string name;
        unsigned type = 0;
        int scale = 0;
        unsigned length = 0;
        unsigned charset = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };
    struct InputMessage;

    void prepare();
    void freeStatement();
    /// Closes the cursor without touching the database (its transaction ended).
    void dropCursor();
    void buildInput();
    void fetch();
    const unsigned char* columnData(std::size_t index) const;

    Database* database_;
    Transaction* transaction_;
    std::string sql_;
    std::string preparedSql_;
    std::vector<Param> params_;
    std::vector<std::size_t> positions_;  ///< parameter index of each "?"
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::IMessageMetadata* outputMetadata_ = nullptr;
    std::vector<Column> columns_;
    std::vector<unsigned char> row_;
    std::unique_ptr<InputMessage> input_;
    bool eof_ = true;
    bool openWithoutCursor_ = false;
};

/// Rewrites ":NAME" parameters to "?" outside quotes and comments. Fills the
/// names in order of appearance (duplicates repeated).
std::string TranslateNamedParams(const std::string& sql, std::vector<std::string>& names);

/// Releases the client library's engine threads; call once before the
/// process ends, after every database is closed.
void ShutdownDatabaseClient();

}  // namespace kavlora
