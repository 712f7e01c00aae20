/*
 * Wraps the Firebird client in a database attachment, its transactions and its queries. A query
 * turns named parameters into '?' marks, prepares the statement, builds an input message from the
 * parameter values, and reads fetched rows out of one row buffer by column offset. Queries and
 * transactions register in lists of their Database, so it must outlive them; it goes through these
 * lists to free their handles on closing or when the connection is lost. After a loss, the next
 * request for the attachment connects again with the remembered parameters, but transactions have
 * to be started anew. A transaction must be active before a query is opened or executed.
 */
#include "Database.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>

#include <firebird/Interface.h>

#include "AsciiText.h"
#include "ClientCall.h"
#include "Conversions.h"
#include "DiskRoom.h"
#include "Errors.h"
#include "LocalEngine.h"
#include "TextCodec.h"

using namespace Firebird;

namespace kavlora {
namespace {

// Used both for the attachment and for preparing statements, so the two agree. In dialect 1 a
// double-quoted text is a string literal and a DATE column also carries a time.
constexpr int kDialect = 1;
constexpr unsigned kCharsetWin1254 = 55;        // RDB$CHARACTER_SET_ID of WIN1254
constexpr std::size_t kMaxTextBytes = 32765;    // the longest VARCHAR Firebird takes
constexpr int kConnectSeconds = 15;             // as ConnectionTimeout in Kavlora's firebird.conf
// Date value 2, 1 January 1900, is therefore day 15020 for Firebird.
constexpr long kModifiedJulianDay0 = 15018;     // 30 December 1899 in Firebird's day count
constexpr double kTimeUnitsPerDay = 864000000;  // Firebird keeps 1/10000 seconds

// Compares without regard to ASCII case. The sizes are compared first because std::equal reads as
// many characters of b as a has.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

bool IsIdentifierStart(char c) {
    return IsAsciiLetter(c) || c == '_';
}
bool IsIdentifierChar(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '$';
}

// to_chars gives the shortest text that reads back as the same number, with '.' as decimal point
// in every locale; 64 characters hold the longest double.
std::string FormatDouble(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string FormatDate(DateValue value) {
    // floor and not truncation, so that the time of day stays positive before the epoch: -0.25 is
    // day -1 plus 0.75, that is 29 December 1899 18:00.
    const double days = std::floor(value);
    const CivilDate date = CivilFromDays(static_cast<long>(days));
    const long seconds = std::lround((value - days) * 86400.0);
    char text[64];
    // A value without a time of day is shown as a bare date: 2 gives "01.01.1900", 2.5 gives
    // "01.01.1900 12:00:00".
    if (seconds == 0) {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
    } else {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d %02ld:%02ld:%02ld", date.day, date.month,
                      date.year, seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return text;
}

// Splits a date value into Firebird's day number and time of day. 2.5 becomes day 15020 and
// 432000000 units. floor keeps the time part from going negative, which the unsigned ISC_TIME
// could not hold.
ISC_TIMESTAMP ToTimestamp(DateValue value) {
    const double days = std::floor(value);
    ISC_TIMESTAMP stamp;
    stamp.timestamp_date = static_cast<ISC_DATE>(static_cast<long>(days) + kModifiedJulianDay0);
    stamp.timestamp_time = static_cast<ISC_TIME>(std::llround((value - days) * kTimeUnitsPerDay));
    return stamp;
}

}  // namespace

// ---------------------------------------------------------------- Database

Database::Database() = default;

// Closing commits transactions that are still active, see Database::close().
Database::~Database() { close(); }

// Gives the live attachment and connects again first if the connection was lost. If the server
// still cannot be reached, lost_ stays set and the next call tries once more. Pointers got from
// here must not be kept across calls, since a loss releases the attachment.
IAttachment* Database::attachment() {
    if (lost_) {
        try {
            // Never with create, so a reconnect cannot make a new, empty database in place of the
            // missing one.
            attach(params_, false);
        } catch (const DatabaseError& error) {
            throw DatabaseAway(error);
        }
    }
    if (!attachment_) throw DatabaseError("Database is not connected");
    return attachment_;
}

// Codes after which the attachment itself is useless, as opposed to a failed statement on a
// working one. call() drops the handles on these, so a code added here makes open transactions
// forget their work.
bool Database::IsConnectionLost(long code) {
    switch (code) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_att_shutdown:
        case isc_shutdown:
        case isc_bad_db_handle:
            return true;
        default:
            return false;
    }
}

// Wider than IsConnectionLost(): locks held by others, disk errors and a read-only database count
// too, although the attachment survives them. A DatabaseAway counts whatever its code.
bool IsPassingFailure(const DatabaseError& error) {
    if (dynamic_cast<const DatabaseAway*>(&error)) return true;
    for (const long code : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                            isc_conn_lost, isc_att_shutdown, isc_shutdown, isc_shutinprog, isc_bad_db_handle,
                            isc_unavailable, isc_io_error, isc_read_only_database, isc_lock_conflict,
                            isc_update_conflict, isc_deadlock, isc_lock_timeout}) {
        if (error.carries(code)) return true;
    }
    return false;
}

std::string PassingFailureCause(const DatabaseError& error) {
    // An error may carry several codes and the first match decides, so the more telling causes are
    // asked for before the general answer at the end.
    if (error.carries(isc_shutdown) || error.carries(isc_shutinprog) || error.carries(isc_att_shutdown))
        return Cp("Veritabanı bakım için kapatılmış.");
    if (error.carries(isc_lock_conflict) || error.carries(isc_update_conflict) || error.carries(isc_deadlock) ||
        error.carries(isc_lock_timeout))
        return Cp("Kayıtlar başka bir programca tutuluyor.");
    if (error.carries(isc_read_only_database)) return Cp("Veritabanı salt okunur.");
    if (error.carries(isc_io_error)) return Cp("Veritabanının diskine yazılamıyor (disk dolu ya da takılı değil).");
    // Kavlora's own refusals (a full disk, the lock folder) lead with their cause.
    if (dynamic_cast<const DatabaseAway*>(&error) && error.code() == 0) {
        const std::string text = error.what();
        // Without a '\r' find() gives npos and substr() keeps the whole text.
        return text.substr(0, text.find('\r'));
    }
    return Cp("Veritabanına ulaşılamıyor.");
}

// Runs a client call that needs the live connection. When the error says that the connection is
// gone, the handles of the database, its transactions and its queries are released before the
// error goes on. The caller must then not touch a handle it fetched before the call.
template <class Call>
decltype(auto) Database::call(Call&& clientCall) {
    try {
        return CallClient(std::forward<Call>(clientCall));
    } catch (const DatabaseError& error) {
        if (IsConnectionLost(error.code())) dropLostAttachment();
        throw;
    }
}

// Lets go of the handles from the innermost outwards: statements, transactions, then the
// attachment. Transactions are forgotten, not ended, because there is no server to end them. lost_
// tells attachment() to connect again.
void Database::dropLostAttachment() {
    for (Query* query : queries_) query->freeStatement();
    for (Transaction* transaction : transactions_) transaction->forget();
    if (attachment_) attachment_->release();
    attachment_ = nullptr;
    lost_ = true;
}

void Database::open(const ConnectionParams& params) { attach(params, false); }

void Database::create(const ConnectionParams& params) { attach(params, true); }

// Attaches to or creates the database, then records what later checks compare against. Also used
// for reconnecting, where params is params_ itself.
void Database::attach(const ConnectionParams& params, bool create) {
    // This commits transactions still active on the former attachment.
    if (attachment_) close();
    PrepareDatabaseClient(params.databaseName);
    // Sweep interval and forced writes are settings of the database that only
    // its owner, SYSDBA or an administrator may change: a new database gets
    // them, and an attachment asks for them again in case another program
    // made the database, unless the user may not.
    auto attempt = [&](bool databaseSettings) {
        return CallClient([&](ThrowStatusWrapper* status) {
            IXpbBuilder* dpb =
                Master()->getUtilInterface()->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0);
            IProvider* provider = Master()->getDispatcher();
            // The builder and the provider are freed on both ways out; the client does not do it
            // when a call throws.
            try {
                dpb->insertString(status, isc_dpb_user_name, params.userName.c_str());
                if (!params.password.empty())
                    dpb->insertString(status, isc_dpb_password, params.password.c_str());
                // Text travels in code page 1254 both ways, the same bytes Cp() produces, so texts
                // need no conversion between the program and the message buffers.
                dpb->insertString(status, isc_dpb_lc_ctype, "WIN1254");
                // Marks the database name as UTF-8, independent of the connection's character set.
                dpb->insertTag(status, isc_dpb_utf8_filename);
                dpb->insertInt(status, isc_dpb_sql_dialect, kDialect);
                dpb->insertInt(status, isc_dpb_connect_timeout, kConnectSeconds);
                if (databaseSettings) {
                    dpb->insertInt(status, isc_dpb_sweep_interval, 20000);
                    dpb->insertInt(status, isc_dpb_force_write, 1);
                }
                // Character set and page size are fixed when a database is made, so they are sent
                // for a new one alone.
                if (create) {
                    dpb->insertString(status, isc_dpb_set_db_charset, "WIN1254");
                    dpb->insertInt(status, isc_dpb_page_size, 8192);
                }
                const unsigned length = dpb->getBufferLength(status);
                const unsigned char* buffer = dpb->getBuffer(status);
                IAttachment* attachment =
                    create ? provider->createDatabase(status, params.databaseName.c_str(), length, buffer)
                           : provider->attachDatabase(status, params.databaseName.c_str(), length, buffer);
                dpb->dispose();
                provider->release();
                return attachment;
            } catch (...) {
                dpb->dispose();
                provider->release();
                throw;
            }
        });
    };
    try {
        attachment_ = attempt(true);
    } catch (const DatabaseError& error) {
        // The second attempt is for a user who may not change database settings. For other errors
        // it would just fail again, and a new database must not go without its settings.
        if (create || error.code() != isc_adm_task_denied) throw;
        attachment_ = attempt(false);
    }
    // Remembered after success, so a failed open() does not replace the parameters a reconnect
    // uses.
    params_ = params;
    // Must be cleared before prepareToWrite() below, which would otherwise take the connection for
    // lost and attach a second time.
    lost_ = false;
    // These belong to the database attached before; a remote one leaves them empty, which switches
    // off the checks in prepareToWrite().
    roomFolders_.clear();
    lockFolder_.reset();
    databaseFile_.reset();
    // Remembers which file was opened, to notice later that the name leads to another one.
    if (IsLocalDatabaseName(params.databaseName)) databaseFile_ = IdentityOf(params.databaseName);
    const char* lockFolder = std::getenv("FIREBIRD_LOCK");
    if (IsLocalDatabaseName(params.databaseName) && lockFolder && *lockFolder) {
        // Holds either nothing or these two: first the folder above this database's lock folder,
        // then the FIREBIRD_LOCK folder. prepareToWrite() relies on that order and count.
        roomFolders_ = {std::filesystem::path(LockFolderFor(params.databaseName)).parent_path().string(), lockFolder};
        lockFolder_ = IdentityOf(lockFolder);
    }
    try {
        prepareToWrite();  // the tables this attachment just made
    } catch (const DatabaseError&) {
        // A caller that gets an exception from open() or create() is left with a closed database,
        // not with a half-checked one.
        close();
        throw;
    }
}

// Checks before writing that the connection, the database file and the lock folder are still those
// found when attaching, and then sees to disk room. When the file has been replaced, the
// attachment is dropped before the exception, so the next use attaches to whatever the name gives
// then.
void Database::prepareToWrite() {
    // Attaching again checks all of it anew, on the file the name gives now.
    if (lost_) {
        // attach() calls this method again with lost_ cleared, so the checks have been made once
        // this returns.
        attachment();
        return;
    }
    // databaseFile_ is empty for a remote database, whose file cannot be looked at from here.
    if (databaseFile_ && IdentityOf(params_.databaseName) != databaseFile_) {
        // The engine would go on writing into the file it holds open, which
        // nobody reads again.
        dropLostAttachment();
        throw DatabaseAway(Cp("Veritabanı dosyası Kavlora açıkken silindi, taşındı ya da yerine başka bir dosya "
                              "kondu: ") +
                           Utf8ToCp1254(params_.databaseName));
    }
    // Two entries exist just for a local database with FIREBIRD_LOCK set.
    if (roomFolders_.size() != 2) return;
    if (lockFolder_) RefuseReplacedLockFolder(roomFolders_[1], *lockFolder_);
    KeepRoomForEngine(roomFolders_[0], roomFolders_[1]);
}

// Deletes the database. Transactions are rolled back and not committed as in close(), because
// their work goes away with the file; a failing rollback does not stop the deletion.
void Database::drop() {
    if (!attachment_) return;
    for (Query* query : queries_) query->freeStatement();
    for (Transaction* transaction : transactions_) {
        if (transaction->active()) {
            try {
                transaction->rollback();
            } catch (const DatabaseError&) {
            }
        }
    }
    // A successful dropDatabase() frees the attachment object itself, so the pointer is cleared
    // without release(). On failure it stays set and the database remains open.
    CallClient([&](ThrowStatusWrapper* status) { attachment_->dropDatabase(status); });
    attachment_ = nullptr;
}

// Frees statements first, then ends the transactions, then detaches, since the client objects
// depend on each other in that order.
void Database::close() {
    // Cleared even when nothing is attached; otherwise attachment() would reconnect a database
    // that was closed after its connection was lost.
    lost_ = false;
    if (!attachment_) return;
    for (Query* query : queries_) query->freeStatement();
    for (Transaction* transaction : transactions_) transaction->finishForClose();
    try {
        // detach() frees the object when it succeeds, so release() is needed just on failure.
        CallClient([&](ThrowStatusWrapper* status) { attachment_->detach(status); });
    } catch (const DatabaseError&) {
        attachment_->release();  // the connection is gone already; free our side
    }
    attachment_ = nullptr;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& database, TransactionEnd defaultAction, TransactionAccess access)
    : database_(&database), defaultAction_(defaultAction), access_(access) {
    // Lets the Database end or forget this transaction when it closes or loses its connection. The
    // stored address is why the object must stay where it was made.
    database_->transactions_.push_back(this);
}

// Destroying an active transaction commits its work, also when an exception unwinds the scope.
// Work that must not stay needs a rollback() before that.
Transaction::~Transaction() {
    finishForClose();
    auto& list = database_->transactions_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The guard for commit, rollback and queries: it throws when start() was not called, or when a
// lost connection has made the transaction forget its handle.
ITransaction* Transaction::handle() const {
    if (!handle_) throw DatabaseError("Transaction is not active");
    return handle_;
}

void Transaction::start() {
    if (handle_) throw DatabaseError("Transaction is already active");
    const unsigned char access = access_ == TransactionAccess::ReadOnly ? isc_tpb_read : isc_tpb_write;
    // Read committed with record versions: statements see the last committed version of a row even
    // while another transaction changes it. With nowait, a conflicting update fails at once with a
    // lock error, which IsPassingFailure() recognises, instead of hanging the program.
    const unsigned char kParams[] = {isc_tpb_version3, access, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_nowait};
    // Fetched outside the call because it may have to reconnect first.
    IAttachment* attachment = database_->attachment();
    handle_ = database_->call([&](ThrowStatusWrapper* status) {
        return attachment->startTransaction(status, sizeof kParams, kParams);
    });
}

// Common end of commit() and rollback(). The cursors of this transaction are closed first, as they
// cannot outlive it; their statements stay prepared for the next transaction.
void Transaction::end(bool commitWork) {
    ITransaction* transaction = handle();
    for (Query* query : database_->queries_) {
        if (query->transaction_ == this) query->close();
    }
    database_->call([&](ThrowStatusWrapper* status) {
        if (commitWork) {
            transaction->commit(status);
        } else {
            transaction->rollback(status);
        }
    });
    // commit and rollback free the client object on success, hence no release(). If they throw,
    // this line is skipped and the handle stays, unless the connection was lost, when call() has
    // already cleared it through forget().
    handle_ = nullptr;
}

void Transaction::commit() { end(true); }

void Transaction::rollback() { end(false); }

// Makes the work permanent but goes on in the same transaction: handle_ stays valid and, unlike in
// end(), no query is closed. rollbackRetaining() works the same way for undoing.
void Transaction::commitRetaining() {
    ITransaction* transaction = handle();
    database_->call([&](ThrowStatusWrapper* status) { transaction->commitRetaining(status); });
}

void Transaction::rollbackRetaining() {
    ITransaction* transaction = handle();
    database_->call([&](ThrowStatusWrapper* status) { transaction->rollbackRetaining(status); });
}

// Frees the client's side without asking the server, for use after a lost connection. The server
// itself undoes uncommitted work of a connection that is gone.
void Transaction::forget() {
    if (handle_) handle_->release();
    handle_ = nullptr;
}

void Transaction::finishForClose() {
    if (!handle_) return;
    // Both default actions keep the work; at the end commit retaining is a commit.
    try {
        commit();
        return;
    } catch (const DatabaseError&) {
    }
    try {
        rollback();
    } catch (const DatabaseError&) {
        handle_->release();
        handle_ = nullptr;
    }
}

// ---------------------------------------------------------------- Param

void Param::setInteger(std::int64_t value) {
    // Resets the other members too, so no text or number of an earlier kind stays behind. The
    // other setters do the same.
    value_ = {};
    value_.kind = FieldValue::Kind::Integer;
    value_.integer = value;
}

void Param::setDouble(double value) {
    value_ = {};
    value_.kind = FieldValue::Kind::Double;
    value_.number = value;
}

void Param::setText(const std::string& value) {
    value_ = {};
    value_.kind = FieldValue::Kind::Text;
    value_.text = value;
}

void Param::setDate(DateValue value) {
    value_ = {};
    value_.kind = FieldValue::Kind::Date;
    // Dates share the number member with doubles; kind alone tells them apart, and buildInput()
    // converts to Firebird's format.
    value_.number = value;
}

// ---------------------------------------------------------------- Query

/// The input message: the statement's own parameter description (used for
/// Null values) and the one built for the values of the last run.
struct Query::InputMessage {
    struct Slot {
        unsigned type;
        unsigned length;
        int scale;
        unsigned charset;
        int subType;
    };
    // As the server described them in prepare(), with the nullable bit removed from the type.
    std::vector<Slot> declared;
    // The slots metadata was made from, kept to tell whether it still fits the next values.
    std::vector<Slot> built;
    // Owned; null until the first buildInput() after a prepare.
    IMessageMetadata* metadata = nullptr;
    std::vector<unsigned char> buffer;

    ~InputMessage() {
        if (metadata) metadata->release();
    }
};

Query::Query(Database& database, Transaction& transaction)
    : database_(&database), transaction_(&transaction), input_(std::make_unique<InputMessage>()) {
    // Lets the Database free this statement when it closes, and a Transaction close this cursor
    // when it ends.
    database_->queries_.push_back(this);
}

Query::~Query() {
    freeStatement();
    auto& list = database_->queries_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Replaces each :name by '?' and adds the names in order of appearance, repeats included. Quoted
// texts and comments are copied as they are, so a colon in them is no parameter: "A = :X and B =
// ':Y' or C = :x" gives "A = ? and B = ':Y' or C = ?" with the names X and x.
std::string TranslateNamedParams(const std::string& sql, std::vector<std::string>& names) {
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0;
    const std::size_t n = sql.size();
    // Copies from the current position up to end and moves there.
    auto copyUntil = [&](std::size_t end) {
        out.append(sql, i, end - i);
        i = end;
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t end = i + 1;
            // Stops behind the closing quote; a literal that is never closed runs to the end of
            // the text.
            while (end < n) {
                if (sql[end] == c) {
                    if (end + 1 < n && sql[end + 1] == c) {
                        end += 2;  // doubled quote inside the literal
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
            copyUntil(std::min(end, n));
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // The line break is left for the next round, which copies it as an ordinary character.
            const std::size_t end = sql.find('\n', i);
            copyUntil(end == std::string::npos ? n : end);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            copyUntil(end == std::string::npos ? n : end + 2);
        } else if (c == ':' && i + 1 < n && IsIdentifierStart(sql[i + 1])) {
            std::size_t end = i + 1;
            while (end < n && IsIdentifierChar(sql[end])) ++end;
            names.push_back(sql.substr(i + 1, end - i - 1));
            out += '?';
            i = end;
        } else {
            // A colon without a letter or '_' behind it also ends up here and is kept.
            out += c;
            ++i;
        }
    }
    return out;
}

// Sets the statement text and rebuilds the parameter list, without contacting the server to
// prepare. Values of parameters whose names also occur in the new text are carried over.
void Query::setSql(const std::string& sql) {
    if (statement_ && sql == sql_) {
        close();  // same statement: keep it prepared
        return;
    }
    freeStatement();
    sql_ = sql;
    std::vector<std::string> names;
    TranslateNamedParams(sql_, names);
    std::vector<Param> params;
    positions_.clear();
    // A name used twice shares one Param, and positions_ says which one each '?' takes. The names
    // A, B, a give the parameters A and B and the positions 0, 1, 0.
    for (const std::string& name : names) {
        auto found = std::find_if(params.begin(), params.end(),
                                  [&](const Param& p) { return SameName(p.name(), name); });
        if (found == params.end()) {
            Param param(name);
            auto old = std::find_if(params_.begin(), params_.end(),
                                    [&](const Param& p) { return SameName(p.name(), name); });
            if (old != params_.end()) param.value_ = old->value_;
            params.push_back(std::move(param));
            // push_back may move the elements, which makes the old iterator useless.
            found = params.end() - 1;
        }
        positions_.push_back(static_cast<std::size_t>(found - params.begin()));
    }
    // Replaced last, because the loop still reads the old values from params_.
    params_ = std::move(params);
}

// The reference is good until setSql() is called with another text, which replaces the list.
Param& Query::param(std::size_t index) {
    if (index >= params_.size()) throw DatabaseError("Parameter index out of range");
    return params_[index];
}

Param& Query::paramByName(const std::string& name) {
    for (Param& param : params_) {
        if (SameName(param.name(), name)) return param;
    }
    throw DatabaseError("Parameter " + name + " not found");
}

// Prepares the statement once and records the layout of its parameters and result columns. Further
// runs of the same text reuse it until freeStatement().
void Query::prepare() {
    if (statement_) return;
    std::vector<std::string> names;
    const std::string translated = TranslateNamedParams(sql_, names);
    IAttachment* attachment = database_->attachment();
    // After a reconnect this throws until the transaction is started again, as its old handle was
    // forgotten.
    ITransaction* transaction = transaction_->handle();
    database_->call([&](ThrowStatusWrapper* status) {
        // Asks for the metadata together with the statement, which saves further trips to the
        // server below.
        statement_ = attachment->prepare(status, transaction, 0, translated.c_str(), kDialect,
                                         IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* in = statement_->getInputMetadata(status);
        input_ = std::make_unique<InputMessage>();
        for (unsigned i = 0; i < in->getCount(status); ++i) {
            // The lowest bit of a type just marks it as nullable; without it the type can be
            // compared with the SQL_ constants.
            input_->declared.push_back({in->getType(status, i) & ~1u, in->getLength(status, i),
                                        in->getScale(status, i), in->getCharSet(status, i),
                                        in->getSubType(status, i)});
        }
        in->release();

        outputMetadata_ = statement_->getOutputMetadata(status);
        columns_.clear();
        for (unsigned i = 0; i < outputMetadata_->getCount(status); ++i) {
            Column column;
            // The alias and not the table's column name, so "select A as B" is found as B.
            column.name = outputMetadata_->getAlias(status, i);
            column.type = outputMetadata_->getType(status, i) & ~1u;
            column.scale = outputMetadata_->getScale(status, i);
            column.length = outputMetadata_->getLength(status, i);
            column.charset = outputMetadata_->getCharSet(status, i);
            column.offset = outputMetadata_->getOffset(status, i);
            column.nullOffset = outputMetadata_->getNullOffset(status, i);
            columns_.push_back(std::move(column));
        }
        // One row's message; the offsets stored in columns_ point into it, so both must come from
        // the same metadata.
        row_.assign(outputMetadata_->getMessageLength(status), 0);
    });
}

// Resets the reading state without telling the server to close the cursor.
void Query::dropCursor() {
    if (cursor_) {
        cursor_->release();
        cursor_ = nullptr;
    }
    openWithoutCursor_ = false;
    eof_ = true;
}

// Gives up the cursor, the output metadata and the statement, and swallows client errors, since it
// also runs when the connection is already gone. The SQL text and parameter values stay, so the
// next open() or execSql() prepares again.
void Query::freeStatement() {
    if (cursor_) {
        try {
            close();
        } catch (const DatabaseError&) {
            dropCursor();
        }
    }
    dropCursor();
    if (outputMetadata_) {
        outputMetadata_->release();
        outputMetadata_ = nullptr;
    }
    if (statement_) {
        try {
            // CallClient and not call(): dropLostAttachment() runs this method, and a further
            // connection error must not lead back into it. A successful free() releases the
            // statement object, a failed one leaves that to the handler.
            CallClient([&](ThrowStatusWrapper* status) { statement_->free(status); });
        } catch (const DatabaseError&) {
            statement_->release();
        }
        statement_ = nullptr;
    }
    columns_.clear();
    input_ = std::make_unique<InputMessage>();
}

// Builds the input message in three steps: choose a slot for each '?' from the kind of its value,
// make new metadata if the slots changed, then write the values into the buffer. Needs prepare()
// first, which fills the declared slots.
void Query::buildInput() {
    InputMessage& in = *input_;
    // They differ, for example, when the text contains a plain '?' besides its named parameters.
    if (positions_.size() != in.declared.size())
        throw DatabaseError("Statement parameters do not match the named parameters");
    std::vector<InputMessage::Slot> slots;
    slots.reserve(positions_.size());
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const FieldValue& value = params_[positions_[i]].value();
        const InputMessage::Slot& declared = in.declared[i];
        switch (value.kind) {
            case FieldValue::Kind::Null:
                // A null has no type of its own, so the server's description is used.
                slots.push_back(declared);
                break;
            case FieldValue::Kind::Integer:
                // Values go out in their own type and the engine converts them to the column's.
                slots.push_back({SQL_INT64, 8, 0, 0, 0});
                break;
            case FieldValue::Kind::Double:
                slots.push_back({SQL_DOUBLE, 8, 0, 0, 0});
                break;
            case FieldValue::Kind::Date:
                slots.push_back({SQL_TIMESTAMP, 8, 0, 0, 0});
                break;
            case FieldValue::Kind::Text: {
                // Past the longest text a message can carry it would be cut
                // short on the way (its length is a 16-bit count).
                if (value.text.size() > kMaxTextBytes)
                    throw DatabaseError(Cp("Bir metin veritabanına gönderilemeyecek kadar uzun: ") +
                                        std::to_string(value.text.size()) + Cp(" bayt (en çok ") +
                                        std::to_string(kMaxTextBytes) + ").");
                // Keep the declared width while the text fits, so the message
                // is rebuilt only when a longer text comes; a text longer than
                // the column reaches the database, which refuses it itself.
                const bool declaredText = declared.type == SQL_VARYING || declared.type == SQL_TEXT;
                // At least 1, so an empty text still gets a proper slot. For a column of 10 bytes,
                // a text of 3 gives a length of 10 and a text of 12 gives 12.
                unsigned length = std::max<unsigned>(1, static_cast<unsigned>(value.text.size()));
                if (declaredText) length = std::max(length, declared.length);
                slots.push_back({SQL_VARYING, length, 0, kCharsetWin1254, 0});
                break;
            }
        }
    }
    // Running one statement many times with values of the same kinds reuses the metadata; just the
    // buffer is filled anew.
    const bool same =
        in.metadata && slots.size() == in.built.size() &&
        std::equal(slots.begin(), slots.end(), in.built.begin(), [](const auto& a, const auto& b) {
            return a.type == b.type && a.length == b.length && a.scale == b.scale &&
                   a.charset == b.charset && a.subType == b.subType;
        });
    CallClient([&](ThrowStatusWrapper* status) {
        if (!same) {
            IMetadataBuilder* builder =
                Master()->getMetadataBuilder(status, static_cast<unsigned>(slots.size()));
            try {
                for (unsigned i = 0; i < slots.size(); ++i) {
                    // The nullable bit makes the engine heed the null flag written below.
                    builder->setType(status, i, slots[i].type | 1u);
                    builder->setSubType(status, i, slots[i].subType);
                    builder->setLength(status, i, slots[i].length);
                    builder->setScale(status, i, slots[i].scale);
                    builder->setCharSet(status, i, slots[i].charset);
                }
                IMessageMetadata* metadata = builder->getMetadata(status);
                builder->release();
                // The old metadata goes once the new one exists, so a failure above leaves the
                // previous message whole.
                if (in.metadata) in.metadata->release();
                in.metadata = metadata;
                in.built = slots;
            } catch (...) {
                builder->release();
                throw;
            }
        }
        IMessageMetadata* metadata = in.metadata;
        // Zeroed for each run, so nothing of longer earlier values remains behind a shorter text.
        in.buffer.assign(metadata->getMessageLength(status), 0);
        for (unsigned i = 0; i < slots.size(); ++i) {
            const FieldValue& value = params_[positions_[i]].value();
            // Offsets come from the metadata, which places the values with its own padding. memcpy
            // copies them without relying on alignment.
            unsigned char* data = in.buffer.data() + metadata->getOffset(status, i);
            short* nullFlag =
                reinterpret_cast<short*>(in.buffer.data() + metadata->getNullOffset(status, i));
            *nullFlag = value.kind == FieldValue::Kind::Null ? -1 : 0;
            switch (value.kind) {
                case FieldValue::Kind::Null:
                    break;
                case FieldValue::Kind::Integer:
                    std::memcpy(data, &value.integer, sizeof value.integer);
                    break;
                case FieldValue::Kind::Double:
                    std::memcpy(data, &value.number, sizeof value.number);
                    break;
                case FieldValue::Kind::Date: {
                    const ISC_TIMESTAMP stamp = ToTimestamp(value.number);
                    std::memcpy(data, &stamp, sizeof stamp);
                    break;
                }
                case FieldValue::Kind::Text: {
                    // A VARCHAR in a message is a 16-bit length followed by the bytes. The check
                    // against kMaxTextBytes above keeps this cast from losing digits.
                    const auto length = static_cast<unsigned short>(value.text.size());
                    std::memcpy(data, &length, sizeof length);
                    std::memcpy(data + sizeof length, value.text.data(), value.text.size());
                    break;
                }
            }
        }
    });
}

// Runs the query and stands on the first row; with no rows the query is at its end right away. The
// statement must be prepared before buildInput(), which compares against its declared parameters.
void Query::open() {
    close();
    prepare();
    buildInput();
    ITransaction* transaction = transaction_->handle();
    database_->call([&](ThrowStatusWrapper* status) {
        // Passing the output metadata makes rows arrive in the layout the column offsets were
        // taken from.
        cursor_ = statement_->openCursor(status, transaction, input_->metadata,
                                         input_->buffer.data(), outputMetadata_, 0);
    });
    fetch();
}

void Query::fetch() {
    if (!cursor_) {
        eof_ = true;
        return;
    }
    const int result = database_->call([&](ThrowStatusWrapper* status) {
        return cursor_->fetchNext(status, row_.data());
    });
    // A result other than OK, such as no more data, ends the reading. The cursor itself stays open
    // until close().
    eof_ = result != IStatus::RESULT_OK;
}

void Query::next() {
    // At the end this does nothing, so calling it again is harmless to the state.
    if (!eof_) fetch();
}

// Closes the cursor but keeps the statement prepared.
void Query::close() {
    if (!cursor_) {
        dropCursor();
        return;
    }
    IResultSet* cursor = cursor_;
    // Cleared before the call, so a close that fails is not tried again on the same cursor. On
    // success the client frees the object, on failure the handler below does.
    cursor_ = nullptr;
    eof_ = true;
    try {
        CallClient([&](ThrowStatusWrapper* status) { cursor->close(status); });
    } catch (const DatabaseError&) {
        cursor->release();
        throw;
    }
}

void Query::execSql() {
    close();
    prepare();
    buildInput();
    ITransaction* transaction = transaction_->handle();
    database_->call([&](ThrowStatusWrapper* status) {
        // Output metadata and buffer go along just for a statement that returns columns, as an
        // INSERT with RETURNING does.
        statement_->execute(status, transaction, input_->metadata, input_->buffer.data(),
                            columns_.empty() ? nullptr : outputMetadata_,
                            columns_.empty() ? nullptr : row_.data());
    });
}

const std::string& Query::fieldName(std::size_t index) const {
    if (index >= columns_.size()) throw DatabaseError("Field index out of range");
    return columns_[index].name;
}

// Sorts column types into the groups callers work with. BOOLEAN and TIME count as Other here,
// although value() can read them.
FieldType Query::fieldType(std::size_t index) const {
    switch (columns_.at(index).type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // NUMERIC and DECIMAL columns arrive as integers with a negative scale, so they are
            // numbers with a fraction.
            return columns_[index].scale == 0 ? FieldType::Integer : FieldType::Double;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return FieldType::Double;
        case SQL_TEXT:
        case SQL_VARYING:
            return FieldType::Text;
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
            return FieldType::Date;
        default:
            return FieldType::Other;
    }
}

// The width is in bytes; 0 stands for a column that is not text.
unsigned Query::fieldWidth(std::size_t index) const {
    const Column& column = columns_.at(index);
    return column.type == SQL_TEXT || column.type == SQL_VARYING ? column.length : 0;
}

// Gives -1 for an unknown name, where fieldIndex() throws. Of several columns with the same name
// the first is found.
int Query::findField(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (SameName(columns_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

std::size_t Query::fieldIndex(const std::string& name) const {
    const int index = findField(name);
    if (index < 0) throw DatabaseError("Field " + name + " not found");
    return static_cast<std::size_t>(index);
}

const unsigned char* Query::columnData(std::size_t index) const {
    return row_.data() + columns_.at(index).offset;
}

// Without a current row, before open() or past the end, each column counts as null, so the as...
// methods then give 0 or an empty text. A wrong index throws in either case, because at() comes
// first.
bool Query::isNull(std::size_t index) const {
    const Column& column = columns_.at(index);
    if (eof_ || !cursor_) return true;
    short flag;
    std::memcpy(&flag, row_.data() + column.nullOffset, sizeof flag);
    return flag != 0;
}

// Reads one column of the current row from row_ by its type and offset. The as... methods build on
// it, so a type added here becomes readable through them too.
FieldValue Query::value(std::size_t index) const {
    FieldValue result;
    if (isNull(index)) return result;
    const Column& column = columns_[index];
    const unsigned char* data = columnData(index);
    // Applies the decimal scale: raw 12345 with scale -2 becomes the double 123.45, while scale 0
    // keeps the exact integer.
    auto scaled = [&](std::int64_t raw) {
        if (column.scale == 0) {
            result.kind = FieldValue::Kind::Integer;
            result.integer = raw;
        } else {
            result.kind = FieldValue::Kind::Double;
            result.number = static_cast<double>(raw) * std::pow(10.0, column.scale);
        }
    };
    switch (column.type) {
        case SQL_SHORT: {
            std::int16_t v;
            std::memcpy(&v, data, sizeof v);
            scaled(v);
            break;
        }
        case SQL_LONG: {
            std::int32_t v;
            std::memcpy(&v, data, sizeof v);
            scaled(v);
            break;
        }
        case SQL_INT64: {
            std::int64_t v;
            std::memcpy(&v, data, sizeof v);
            scaled(v);
            break;
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, data, sizeof v);
            result.kind = FieldValue::Kind::Double;
            result.number = v;
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, data, sizeof v);
            result.kind = FieldValue::Kind::Double;
            result.number = v;
            break;
        }
        case SQL_TEXT: {
            std::string text(reinterpret_cast<const char*>(data), column.length);
            // For a text of blanks alone find_last_not_of() gives npos, and npos + 1 is 0, so the
            // whole text is erased.
            text.erase(text.find_last_not_of(' ') + 1);  // CHAR comes padded with blanks
            result.kind = FieldValue::Kind::Text;
            result.text = std::move(text);
            break;
        }
        case SQL_VARYING: {
            unsigned short length;
            std::memcpy(&length, data, sizeof length);
            result.kind = FieldValue::Kind::Text;
            result.text.assign(reinterpret_cast<const char*>(data + sizeof length), length);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP stamp;
            std::memcpy(&stamp, data, sizeof stamp);
            result.kind = FieldValue::Kind::Date;
            // The reverse of ToTimestamp(): day 15020 with 432000000 units gives 2.5.
            result.number = static_cast<double>(static_cast<long>(stamp.timestamp_date) -
                                                kModifiedJulianDay0) +
                            stamp.timestamp_time / kTimeUnitsPerDay;
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE date;
            std::memcpy(&date, data, sizeof date);
            result.kind = FieldValue::Kind::Date;
            result.number = static_cast<double>(static_cast<long>(date) - kModifiedJulianDay0);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME time;
            std::memcpy(&time, data, sizeof time);
            result.kind = FieldValue::Kind::Date;
            // A time alone is a fraction of day 0: 12:00 gives 0.5.
            result.number = time / kTimeUnitsPerDay;
            break;
        }
        case SQL_BOOLEAN:
            result.kind = FieldValue::Kind::Integer;
            result.integer = *data ? 1 : 0;
            break;
        default:
            // Throwing keeps an unknown type, such as a blob, from being taken for null or zero.
            throw DatabaseError("Field " + column.name + " has a type this program cannot read");
    }
    return result;
}

std::int64_t Query::asInteger(std::size_t index) const {
    const FieldValue v = value(index);
    switch (v.kind) {
        case FieldValue::Kind::Integer:
            return v.integer;
        case FieldValue::Kind::Double:
            // Rounds halves away from zero, so 2.5 gives 3; a date below instead drops its time of
            // day.
            return std::llround(v.number);
        case FieldValue::Kind::Date:
            return static_cast<std::int64_t>(std::floor(v.number));
        case FieldValue::Kind::Text: {
            std::int64_t parsed = 0;
            const char* begin = v.text.data();
            // Reads leading digits and ignores the rest: "12 TL" gives 12. A leading blank, no
            // digits or a number too large leaves 0.
            std::from_chars(begin, begin + v.text.size(), parsed);
            return parsed;
        }
        case FieldValue::Kind::Null:
            break;
    }
    return 0;
}

double Query::asDouble(std::size_t index) const {
    const FieldValue v = value(index);
    switch (v.kind) {
        case FieldValue::Kind::Integer:
            return static_cast<double>(v.integer);
        case FieldValue::Kind::Double:
        case FieldValue::Kind::Date:
            return v.number;
        case FieldValue::Kind::Text: {
            double parsed = 0;
            const char* begin = v.text.data();
            // Expects '.' as decimal point, so "1,5" gives 1.
            std::from_chars(begin, begin + v.text.size(), parsed);
            return parsed;
        }
        case FieldValue::Kind::Null:
            break;
    }
    return 0;
}

std::string Query::asText(std::size_t index) const {
    const FieldValue v = value(index);
    switch (v.kind) {
        case FieldValue::Kind::Integer:
            return std::to_string(v.integer);
        case FieldValue::Kind::Double:
            return FormatDouble(v.number);
        case FieldValue::Kind::Date:
            return FormatDate(v.number);
        case FieldValue::Kind::Text:
            return v.text;
        case FieldValue::Kind::Null:
            break;
    }
    // Null and an empty text look the same here; isNull() tells them apart.
    return {};
}

DateValue Query::asDate(std::size_t index) const {
    const FieldValue v = value(index);
    // A numeric column is taken as a day count. Text goes through asDouble() as well and is read
    // as a number, not as a written date.
    return v.kind == FieldValue::Kind::Date ? v.number : asDouble(index);
}

// Shuts the client library down at the end of the program. Call it after the last Database is
// closed, since the client takes no further work afterwards. Errors are dropped, as nothing
// remains to be done about them.
void ShutdownDatabaseClient() {
    try {
        CallClient([](ThrowStatusWrapper* status) {
            IProvider* provider = Master()->getDispatcher();
            provider->shutdown(status, 0, fb_shutrsn_app_stopped);
            provider->release();
        });
    } catch (const DatabaseError&) {
    }
}

}  // namespace kavlora
