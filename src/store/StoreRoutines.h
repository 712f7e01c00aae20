#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kavlora {

class Query;
class Transaction;

/// Adds step to a generator and returns its new value (step 0 reads it).
/// Runs on the query's own transaction, started here when needed and
/// committed (not retaining) at the end. Failures propagate with the
/// transaction left running.
std::int64_t GeneratorValue(Query& generatorQuery, const std::string& generator, int step);

/// The box of a write that failed: errorText, the request to consult the
/// dealer and the database's message, one per line.
void ShowStoreFailure(const std::string& errorText, const std::string& databaseMessage);

/// Runs a statement without result set. On a database error: roll back
/// retaining (rollBack; a rollback that fails adds its message, and a lost
/// attachment needs none), tell the user with ShowStoreFailure (errorText not
/// empty), then raise SilentAbort (abort) or return false. Other errors pass
/// through.
bool ExecChecked(Query& query, const std::string& errorText, bool rollBack, bool abort);

/// Sets every parameter of the query to Null.
void ClearQueryParams(Query& query);

/// Commit retaining when a transaction is given and running.
void CommitIfActive(Transaction* transaction);

/// Commits a running transaction and ends it: a transaction left open holds
/// back the collection of every row version the pharmacy's software leaves
/// behind from then on.
void CommitAndEnd(Transaction& transaction);

/// After a failed write the user has been told of: undoes what is left and
/// ends the transaction. A failure to do so (the connection is gone, which
/// undid the work already) changes nothing for the user and is passed over.
void RollBackAndEnd(Transaction& transaction) noexcept;

/// Before a write: refuses a disk without room or a replaced lock folder
/// (Database::prepareToWrite), starts the transaction when needed, then
/// commits retaining: afterwards it runs and holds no uncommitted work.
void PrepareTransaction(Transaction& transaction);

/// The largest KAYNO the RECETE key, an INTEGER, can hold.
inline constexpr std::int64_t kLargestRecordNumber = 2147483647;

/// Before a prescription or deletion record takes the counter RECETE's next
/// value: when a RECETE row has that value already (the counter is behind
/// the records, as after a restore or a torn copy), brings the counter to the
/// largest KAYNO as Ctrl+F12 does, and gives the value it was brought to;
/// nothing when the counter was ahead. Throws DatabaseError, saying what to
/// do, when the next value would not fit the key: it is never cut to a
/// negative or used number. Runs on the generator query's own transaction.
std::optional<std::int64_t> KeepCounterAhead(Query& generatorQuery);

/// Sets a generator to the largest value of a field (optionally of one TIP),
/// through the query's transaction. Returns false when either statement failed;
/// shows nothing.
bool SyncGeneratorToMax(Query& query, const std::string& table, const std::string& field, int kind,
                        const std::string& generator);

}  // namespace kavlora
