/*
 * Shared steps for reading and writing the store: generator values, checked execution and the ways
 * to begin and end a transaction. The generator routines work on the transaction of the query they
 * are given and end it when they succeed, so a caller's pending work on that transaction is
 * committed with them. Retaining commits and rollbacks keep a transaction running for the next
 * statement, while the routines that end one leave it inactive.
 */
#include "StoreRoutines.h"

#include "Conversions.h"
#include "Database.h"
#include "Errors.h"
#include "Messages.h"

namespace kavlora {

namespace {

/// The first value `select` gives, read on the query's own transaction,
/// started when needed and committed at the end.
std::int64_t SelectedValue(Query& query, const std::string& select) {
    Transaction& transaction = query.transaction();
    if (!transaction.active()) transaction.start();
    query.close();
    query.setSql(select);
    query.open();
    const std::int64_t value = query.asInteger(std::size_t{0});
    query.close();
    transaction.commit();
    return value;
}

/// The counter's next value, without taking it.
std::int64_t NextRecordNumber(Query& generatorQuery) { return GeneratorValue(generatorQuery, "RECETE", 0) + 1; }

bool RecordNumberTaken(Query& generatorQuery, std::int64_t kayno) {
    return SelectedValue(generatorQuery, "SELECT COUNT(*) FROM RECETE WHERE KAYNO = " + std::to_string(kayno)) > 0;
}

}  // namespace

std::int64_t GeneratorValue(Query& generatorQuery, const std::string& generator, int step) {
    // RDB$DATABASE holds exactly one row, so GEN_ID is evaluated once. Generators stand outside
    // transaction control: a rollback does not give a number back.
    return SelectedValue(generatorQuery,
                         "SELECT GEN_ID(" + generator + "," + std::to_string(step) + ") FROM RDB$DATABASE");
}

std::optional<std::int64_t> KeepCounterAhead(Query& generatorQuery) {
    std::optional<std::int64_t> broughtTo;
    std::int64_t next = NextRecordNumber(generatorQuery);
    // The range is tested first, so the table is asked only about a number the key can hold. With
    // the counter at 100, KAYNO 101 taken and 120 the largest, the counter is set to 120, the next
    // value is 121 and 120 is returned.
    if (next > 0 && next <= kLargestRecordNumber && RecordNumberTaken(generatorQuery, next)) {
        if (!SyncGeneratorToMax(generatorQuery, "RECETE", "KAYNO", 0, "RECETE"))
            throw DatabaseError(Cp("Reçete sayacı kayıtların gerisinde ve en büyük kayıt numarasına getirilemedi."));
        next = NextRecordNumber(generatorQuery);
        broughtTo = next - 1;
    }
    // The connection's dialect gives the counter as 32 bits: one past the
    // largest key comes back negative.
    if (next <= 0 || next > kLargestRecordNumber)
        throw DatabaseError(Cp("Reçete sayacı (RECETE) son kayıt numarasına (2.147.483.647) ulaştı; yeni reçete "
                               "kaydedilemez. Veritabanını bayinize yeniden numaralandırtın."));
    return broughtTo;
}

void ShowStoreFailure(const std::string& errorText, const std::string& databaseMessage) {
    static const std::string dealer = Cp("Lütfen Destek Aldığınız Zentrivo Bayisine Danışın");
    // The message box takes "\r" as a line break, giving three parts.
    ShowMessageText(errorText + "\r" + dealer + "\r" + databaseMessage);
}

bool ExecChecked(Query& query, const std::string& errorText, bool rollBack, bool abort) {
    try {
        query.execSql();
        return true;
    } catch (const DatabaseError& error) {
        std::string message = error.what();
        // A lost attachment took its transactions with it: the server has
        // undone their work already, and there is nothing left to roll back.
        if (rollBack && !Database::IsConnectionLost(error.code())) {
            try {
                query.transaction().rollbackRetaining();
            } catch (const DatabaseError& rollbackError) {
                message += "\r" + std::string(rollbackError.what());
            }
        }
        if (!errorText.empty()) ShowStoreFailure(errorText, message);
        // The user has been told already if errorText was given; Guarded drops this exception
        // without a second box.
        if (abort) throw SilentAbort();
        return false;
    }
}

void ClearQueryParams(Query& query) {
    for (std::size_t i = 0; i < query.paramCount(); ++i) query.param(i).setNull();
}

void CommitIfActive(Transaction* transaction) {
    if (transaction && transaction->active()) transaction->commitRetaining();
}

void CommitAndEnd(Transaction& transaction) {
    if (transaction.active()) transaction.commit();
}

void RollBackAndEnd(Transaction& transaction) noexcept {
    if (!transaction.active()) return;
    try {
        transaction.rollback();
    } catch (const DatabaseError&) {
    }
}

void PrepareTransaction(Transaction& transaction) {
    // Comes first, so a refusal leaves the transaction as it was. Call this routine before the
    // first change of a unit of work: the retaining commit below makes permanent whatever is
    // already pending.
    transaction.database().prepareToWrite();
    if (!transaction.active()) transaction.start();
    if (transaction.active()) transaction.commitRetaining();
}

bool SyncGeneratorToMax(Query& query, const std::string& table, const std::string& field, int kind,
                        const std::string& generator) {
    // Outside the try blocks, so a refusal to write reaches the caller as an exception and not as
    // false.
    PrepareTransaction(query.transaction());
    query.close();
    // Table, field and generator names go into the SQL text as they are, because a statement
    // parameter cannot stand for an identifier.
    std::string select = "SELECT MAX(" + field + ") FROM " + table;
    // A kind of 0 or less takes the maximum over all rows.
    if (kind > 0) select += " WHERE TIP = " + std::to_string(kind);
    std::int64_t largest = 0;
    try {
        query.setSql(select);
        query.open();
        largest = query.asInteger(std::size_t{0});
        query.close();
    } catch (const DatabaseError&) {
        return false;
    }
    bool result = true;
    try {
        query.setSql("SET GENERATOR " + generator + " TO " + std::to_string(largest));
        query.execSql();
    } catch (const DatabaseError&) {
        result = false;
    }
    // Reached after a failed SET GENERATOR too, so the transaction does not stay open in that
    // case.
    CommitAndEnd(query.transaction());
    return result;
}

}  // namespace kavlora
