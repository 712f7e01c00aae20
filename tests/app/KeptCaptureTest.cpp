// The real program started with captures kept from its last run (the
// database was shut down when they came): it stores them at the start, and
// leaves no transaction running while the pharmacy's software works on.
#include <gtest/gtest.h>

#include <signal.h>

#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <filesystem>

#include "KeptCaptures.h"
#include "PageText.h"
#include "Pages.h"
#include "ProgramProcess.h"

namespace kavlora {
namespace {

namespace fs = std::filesystem;

/// A page file of the demo site as the browser hands it on: UTF-8.
KeptPage DemoPage(const fs::path& file, const QString& kind) {
    QFile bytes(QString::fromStdString(file.string()));
    EXPECT_TRUE(bytes.open(QIODevice::ReadOnly)) << file;
    return {{DecodeHtmlBytes(bytes.readAll().toStdString()).utf8, QUrl(QStringLiteral("http://127.0.0.1:8080/eczane"))},
            kind};
}

/// What `fbstat -h` says of the database's transactions.
struct HeaderCounts {
    long long oldestActive = -1;
    long long next = -1;
};

HeaderCounts ReadHeader(const std::string& database) {
    const std::string command = testing::FirebirdToolVariables(database) + "fbstat -h '" + database + "' 2>&1";
    FILE* fbstat = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    for (std::size_t read; fbstat && (read = fread(buffer, 1, sizeof buffer, fbstat)) > 0;) text.append(buffer, read);
    if (fbstat) pclose(fbstat);
    HeaderCounts counts;
    const QString output = QString::fromStdString(text);
    const auto number = [&](const char* label) {
        const QRegularExpressionMatch match =
            QRegularExpression(QLatin1String(label) + QStringLiteral("\\s+(\\d+)")).match(output);
        EXPECT_TRUE(match.hasMatch()) << label << " not in: " << text;
        return match.captured(1).toLongLong();
    };
    counts.oldestActive = number("Oldest active");
    counts.next = number("Next transaction");
    return counts;
}

TEST_F(ProgramProcessTest, CapturesKeptInTheLastRunAreStoredAtTheStartAndItsTransactionsEnd) {
    const fs::path pages = settings.path() / "sayfalar";
    fs::create_directory(pages);
    ASSERT_GT(demo::WritePageFiles(pages.string()), 0);
    const fs::path data = settings.path() / "veri";
    KeptCaptures(QString::fromStdString((data / "Kavlora" / "bekleyen-receteler").string()))
        .Keep({DemoPage(pages / "drug-info-1.html", QStringLiteral("ilac")),
               DemoPage(pages / "saved-1.html", QStringLiteral("kaydedildi"))});
    desktop = [data, offscreen = desktop](QProcessEnvironment& environment) {
        offscreen(environment);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(data.string()));
    };

    StartTakingSignal(SIGTERM);
    const ConnectionParams database = store.params();
    ASSERT_TRUE(WaitUntil([&] { return testing::FirstRow(database, "SELECT COUNT(*) FROM RECETE")[0] == "1"; },
                          kLimitMs))
        << program.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return fs::is_empty(data / "Kavlora" / "bekleyen-receteler"); }, kLimitMs));
    EXPECT_EQ(testing::FirstRow(database, "SELECT COUNT(*) FROM RECHAR")[0], "2");

    // The pharmacy's software marks what it took, in transactions of its own.
    const HeaderCounts stored = ReadHeader(store.name());
    for (int round = 0; round < 3; ++round) {
        const int isql = std::system((testing::FirebirdToolVariables(store.name()) + "isql-fb -q -user SYSDBA '" +
                                      store.name() + "' >/dev/null 2>&1 <<'END'\nUPDATE RECETE SET AKTAR = 'E';\nCOMMIT;\nEND\n")
                                         .c_str());
        ASSERT_EQ(isql, 0);
    }
    const HeaderCounts later = ReadHeader(store.name());
    EXPECT_GT(later.next, stored.next);
    // No transaction the program started before is still running.
    EXPECT_GE(later.oldestActive, stored.next) << "oldest active " << later.oldestActive << ", next " << later.next;

    ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(kLimitMs));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace kavlora
