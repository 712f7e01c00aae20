#pragma once
// The real program as a child process, started as the desktop starts it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <string>

#include "LocaleCases.h"
#include "TempDatabase.h"
#include "WaitUntil.h"

namespace kavlora {

inline constexpr int kLimitMs = 20000;

/// Whether the process `pid` has a handler for `signal` and its main thread
/// does not hold the signal back (read from /proc). The program holds both
/// signals back until its own handlers are in place.
inline bool TakesSignal(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    const quint64 bit = quint64{1} << (signal - 1);
    bool caught = false;
    bool held = true;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const quint64 mask = line.mid(line.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16);
        if (line.startsWith("SigCgt:")) caught = mask & bit;
        if (line.startsWith("SigBlk:")) held = mask & bit;
    }
    return caught && !held;
}

/// The program on a fresh database, started as the desktop would start it.
class ProgramProcessTest : public ::testing::Test {
protected:
    testing::TempDatabase store;
    testing::TempDir settings;
    QProcess program;
    const testing::LocaleCase* locale = nullptr;  ///< nullptr: this process's own
    QString environmentPassword;  ///< ISC_PASSWORD for the program; set and empty: no keychain
    /// The desktop the program shows on: offscreen unless a test sets up its own.
    std::function<void(QProcessEnvironment&)> desktop = [](QProcessEnvironment& environment) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    };

    void TearDown() override {
        if (program.state() == QProcess::NotRunning) return;
        program.kill();
        program.waitForFinished(kLimitMs);
    }

    /// Starts the program and waits until it takes `signal` itself, which it
    /// does once its database is open or its connection box is up. `asUser` runs it through setpriv.
    void StartTakingSignal(int signal, const std::string& database = {}, const QStringList& asUser = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        desktop(environment);
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(settings.path().string()));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(settings.path().string()));
        environment.insert(QStringLiteral("ISC_PASSWORD"), environmentPassword);
        // This process's lock folder is that of its own database.
        environment.remove(QStringLiteral("FIREBIRD_LOCK"));
        if (locale) {
            for (const char* variable : testing::kLocaleVariables) environment.remove(QString::fromLatin1(variable));
            if (locale->lang) environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale->lang));
            if (locale->lcAll) environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale->lcAll));
        }
        program.setProcessEnvironment(environment);
        const QString name = QString::fromStdString(database.empty() ? store.name() : database);
        if (asUser.isEmpty()) {
            program.start(QStringLiteral(KAVLORA_PROGRAM), {name});
        } else {
            program.start(QStringLiteral("setpriv"), asUser + QStringList{QStringLiteral(KAVLORA_PROGRAM), name});
        }
        ASSERT_TRUE(program.waitForStarted(kLimitMs));
        ASSERT_TRUE(WaitUntil([&] { return TakesSignal(program.processId(), signal); }, kLimitMs))
            << program.readAllStandardError().toStdString();
    }
};

}  // namespace kavlora
