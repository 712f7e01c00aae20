#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "FrmMenu.h"
#include "MessageRecorder.h"
#include "TempDatabase.h"

namespace kavlora::testing {

/// A fresh store database, a main window on it and a record of every box.
class MainWindowFixture : public ::testing::Test {
protected:
    TempDatabase store;
    MessageRecorder messages;

    std::unique_ptr<TFrmMenu> OpenMenu() {
        return std::make_unique<TFrmMenu>(DatabaseLocation{"", "", store.name()}, Credentials{});
    }

    /// Runs statements on an attachment of the test's own and commits.
    void Execute(const std::vector<std::string>& statements) {
        Database db;
        db.open(store.params());
        Transaction transaction(db);
        transaction.start();
        Query query(db, transaction);
        for (const std::string& sql : statements) {
            query.setSql(sql);
            query.execSql();
        }
        transaction.commit();
    }

    /// A generator's value, read on an attachment of the test's own.
    std::int64_t Generator(const std::string& name) {
        Database db;
        db.open(store.params());
        Transaction transaction(db);
        transaction.start();
        Query query(db, transaction);
        query.setSql("SELECT GEN_ID(" + name + ", 0) FROM RDB$DATABASE");
        query.open();
        return query.asInteger(std::size_t{0});
    }

    /// Runs the application's event loop. True when the program ended by
    /// itself before the time limit.
    static bool ProgramEnds() {
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &limit, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit();
        });
        limit.start(20000);
        QApplication::exec();
        return !timedOut;
    }
};

}  // namespace kavlora::testing
