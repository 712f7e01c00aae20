#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "TempDatabase.h"

namespace kavlora::testing {

/// A fresh store database opened like the program opens it, with the
/// program's generator query, and quick reads of what was stored.
class StoreFixture : public ::testing::Test {
protected:
    TempDatabase store;
    Database db;
    std::unique_ptr<Transaction> generatorTransaction;
    std::unique_ptr<Query> generator;

    void SetUp() override {
        db.open(store.params());
        generatorTransaction = std::make_unique<Transaction>(db);
        generator = std::make_unique<Query>(db, *generatorTransaction);
    }

    /// An open select on a transaction of its own, standing on its first row.
    struct Rows {
        std::unique_ptr<Transaction> transaction;
        std::unique_ptr<Query> query;
    };
    Rows Select(const std::string& sql) {
        Rows rows{std::make_unique<Transaction>(db), nullptr};
        rows.transaction->start();
        rows.query = std::make_unique<Query>(db, *rows.transaction);
        rows.query->setSql(sql);
        rows.query->open();
        return rows;
    }
    std::int64_t Count(const std::string& table) {
        return Select("SELECT COUNT(*) FROM " + table).query->asInteger(std::size_t{0});
    }

    /// Runs one statement on a transaction of its own and commits it.
    void Execute(const std::string& sql) {
        Transaction transaction(db);
        transaction.start();
        Query statement(db, transaction);
        statement.setSql(sql);
        statement.execSql();
        transaction.commit();
    }
};

}  // namespace kavlora::testing
