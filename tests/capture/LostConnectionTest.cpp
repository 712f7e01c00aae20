// A server that goes away under a running capture: the prescription of that
// moment is reported as not stored, and the next one is stored once the
// server is back, on the same objects, without starting anything again.
#include <gtest/gtest.h>

#include "Connection.h"
#include "Conversions.h"
#include "Errors.h"
#include "FirebirdServer.h"
#include "MessageRecorder.h"
#include "PageCapture.h"
#include "PageFixtures.h"
#include "Schema.h"
#include "StoreRoutines.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

// Three prescriptions go through one PageCapture: one before the server is killed, one while it is
// down and one after it is back. The connection, query and capture are built once and never
// renewed, so the last save passes only if they recover by themselves.
TEST(LostConnection, FailedCaptureIsNamedAndTheNextOneIsStoredAfterTheServerReturns) {
    TempDir files;
    const std::string file = (files.path() / "ECZANE_AKTARIM.FDB").string();
    FirebirdServer server;
    const std::string remote = server.address() + ":" + file;
    CreateStoreDatabase({remote, server.user(), server.password()});

    Database db;
    ConnectDatabase(db, {"", "", remote}, {server.user(), server.password()});
    Transaction generatorTransaction(db);
    Query generator(db, generatorTransaction);
    std::vector<std::string> notices;
    // Declared after the connection, transaction and query it works with, so it is destroyed
    // before them.
    PageCapture capture(db, generator,
                        [&](PrescriptionKind, const std::string& text, const std::string&) { notices.push_back(text); });
    const std::string drugPage = DrugPageText({{"8699514010018", "PAROL 500 MG"}});
    SavedPage saved;
    saved.drugs = {{"PAROL 500 MG"}};

    // Each saved page needs its own drug page first; without one nothing is stored.
    capture.ProcessCompletedPage(drugPage);
    capture.ProcessCompletedPage(SavedPageText(saved));
    ASSERT_EQ(notices.size(), 1u);

    server.kill();
    MessageRecorder messages;
    // The drug page must pass without an exception even with the server gone; the failure belongs
    // to the saved page.
    capture.ProcessCompletedPage(drugPage);
    // The number after the date and hyphen is what is shown and stored, here 555001, so each
    // attempt can be told apart.
    saved.transaction = "18.03.2008-555001";
    EXPECT_THROW(capture.ProcessCompletedPage(SavedPageText(saved)), SilentAbort);
    // Only the start of the box is compared, since what follows it may vary with the error.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text.rfind(Cp("Reçete Kaydedilemedi\rHasta Adı : Ali Işık\r"
                                              "İşlem No  : 555001\r"
                                              "Hiçbir bilgisi kaydedilmedi.\rYapılacak: bayiniz sorunu giderdikten sonra reçetenin değişikliklerini yeniden kaydedin.\r"
                                              "Lütfen Destek Aldığınız Zentrivo Bayisine Danışın\r"),
                                           0),
              0u)
        << messages.boxes[0].text;
    EXPECT_EQ(notices.size(), 1u);
    // Leftover drug lines or drug page text could otherwise mix into the next prescription.
    EXPECT_EQ(capture.RXHAR.recordCount(), 0);
    EXPECT_TRUE(capture.MemoStok.text().empty());

    server.start();
    capture.ProcessCompletedPage(drugPage);
    saved.transaction = "18.03.2008-555002";
    capture.ProcessCompletedPage(SavedPageText(saved));
    // Still the one box from the failed save, so the third raised none.
    EXPECT_EQ(messages.boxes.size(), 1u);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[1].find("555002"), std::string::npos);

    // The main window's generator query works again too.
    EXPECT_EQ(GeneratorValue(generator, "DBVERSIYON", 0), 100);
    // Started only now, after the last save, so that its result is visible to this reader.
    Transaction reader(db);
    reader.start();
    Query stored(db, reader);
    stored.setSql("SELECT CAST(LIST(ISLEMNO) AS VARCHAR(200)) FROM (SELECT ISLEMNO FROM RECETE ORDER BY KAYNO)");
    stored.open();
    // 987654 is the number SavedPage starts with; the absent 555001 shows that the failed save was
    // not stored later either. A bare 0 could also convert to a null pointer, hence the explicit
    // index type.
    EXPECT_EQ(stored.asText(std::size_t{0}), "987654,555002");
}

}  // namespace
