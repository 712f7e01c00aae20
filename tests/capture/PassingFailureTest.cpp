// Writes that fail for a reason that passes (the server stopped, the
// database shut for maintenance, its file moved away, its disk full) make a capture wait, told in
// the pharmacist's words and with no box; the same pages handed in again once
// the database is back store it, and a third time store nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "Connection.h"
#include "Conversions.h"
#include "Errors.h"
#include "FirebirdServer.h"
#include "MessageRecorder.h"
#include "PageCapture.h"
#include "PageFixtures.h"
#include "Schema.h"
#include "SmallDisk.h"
#include "StoreRoutines.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

/// A capture made while `away` holds, then handed in again after `back`.
void ExpectWaitsThenStoredOnce(Database& db, const std::function<void()>& away, const std::function<void()>& back,
                               const std::string& cause) {
    Transaction generatorTransaction(db);
    Query generator(db, generatorTransaction);
    std::vector<std::string> notices;
    const RecordNotice notice = [&](PrescriptionKind, const std::string& text, const std::string&) {
        notices.push_back(text);
    };
    const std::string drugPage = DrugPageText({{"8699514010018", "PAROL 500 MG"}});
    SavedPage saved;
    saved.drugs = {{"PAROL 500 MG"}};
    const std::string savedPage = SavedPageText(saved);

    MessageRecorder messages;
    PageCapture window(db, generator, notice);
    window.storeWaitingFirst = [] { return true; };
    away();
    window.ProcessCompletedPage(drugPage);
    try {
        window.ProcessCompletedPage(savedPage);
        ADD_FAILURE() << "the capture did not wait";
    } catch (const CaptureWaits& waits) {
        EXPECT_EQ(waits.page(), PageKind::Saved);
        EXPECT_EQ(waits.notice(), Cp("Reçete bekletiliyor\r\rHasta Adı : Ali Işık\rİşlem No  : 987654\r"
                                         "Veritabanı açılınca kaydedilecek."));
        EXPECT_EQ(waits.cause().rfind(cause, 0), 0u) << waits.cause();
    }
    EXPECT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(generatorTransaction.active());

    back();
    for (int time = 0; time < 2; ++time) {
        PageCapture kept(db, generator, notice);
        kept.storeWaitingFirst = [] { return true; };
        kept.skipHeldPrescription = true;
        kept.ProcessCompletedPage(drugPage);
        kept.ProcessCompletedPage(savedPage);
    }
    EXPECT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].rfind(Cp("Reçete Kaydedildi\r"), 0), 0u) << notices[0];
    EXPECT_EQ(notices[1].rfind(Cp("Reçete Zaten Kaydedilmişti\r"), 0), 0u) << notices[1];
    Transaction reader(db);
    reader.start();
    Query stored(db, reader);
    stored.setSql("SELECT (SELECT COUNT(*) FROM RECETE), (SELECT COUNT(*) FROM RECHAR) FROM RDB$DATABASE");
    stored.open();
    EXPECT_EQ(stored.asInteger(std::size_t{0}), 1);
    EXPECT_EQ(stored.asInteger(std::size_t{1}), 1);
}

TEST(PassingFailure, TheServerStoppedAndStartedAgain) {
    TempDir files;
    FirebirdServer server;
    const std::string remote = server.address() + ":" + (files.path() / "ECZANE_AKTARIM.FDB").string();
    CreateStoreDatabase({remote, server.user(), server.password()});
    Database db;
    ConnectDatabase(db, {"", "", remote}, {server.user(), server.password()});
    ExpectWaitsThenStoredOnce(db, [&] { server.kill(); }, [&] { server.start(); }, Cp("Veritabanına ulaşılamıyor."));
}

TEST(PassingFailure, TheDatabaseShutForMaintenanceAndOpenedAgain) {
    TempDatabase store;
    Database db;
    db.open(store.params());
    const std::string gfix = FirebirdToolVariables(store.name()) + "gfix -user SYSDBA ";
    ExpectWaitsThenStoredOnce(
        db, [&] { ASSERT_EQ(std::system((gfix + "-shut full -force 0 '" + store.name() + "'").c_str()), 0); },
        [&] { ASSERT_EQ(std::system((gfix + "-online '" + store.name() + "'").c_str()), 0); },
        Cp("Veritabanı bakım için kapatılmış."));
}

// Moved away (a USB disk taken out, a restore put in its place): writes
// would go into the file the engine still holds, which nobody reads again.
TEST(PassingFailure, TheDatabaseFileMovedAwayAndBack) {
    TempDatabase store;
    Database db;
    db.open(store.params());
    const std::string moved = store.name() + ".tasindi";
    ExpectWaitsThenStoredOnce(
        db, [&] { ASSERT_EQ(std::rename(store.name().c_str(), moved.c_str()), 0); },
        [&] { ASSERT_EQ(std::rename(moved.c_str(), store.name().c_str()), 0); },
        Cp("Veritabanı dosyası Kavlora açıkken silindi, taşındı ya da yerine başka bir dosya kondu: ") + store.name());
}

TEST(PassingFailure, ItsDiskFullAndThenFreed) {
    SmallDisk disk(80);
    if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
    const std::string file = (disk.path() / "ECZANE_AKTARIM.FDB").string();
    CreateStoreDatabase({file, "SYSDBA", ""});
    Database db;
    db.open({file, "SYSDBA", ""});
    ExpectWaitsThenStoredOnce(db, [&] { disk.fill(); }, [&] { disk.makeRoom(); },
                              Cp("Disk dolu: ") + disk.path().string() + Cp(" diskinde"));
}

}  // namespace
