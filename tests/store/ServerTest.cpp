/*
 * Exercises the store over TCP against a Firebird server process that the fixture starts for the
 * test. The fixture creates the database through that server, and the tests then attach with
 * ConnectDatabase, write through PrepareTransaction, ExecChecked and CommitIfActive, and read the
 * result back. They cover the alias route, a refused login, a server killed in the middle of a
 * transaction, and a user who has only granted rights.
 */
#include <gtest/gtest.h>

#include "Connection.h"
#include "Conversions.h"
#include "Database.h"
#include "Errors.h"
#include "FirebirdServer.h"
#include "MessageRecorder.h"
#include "Schema.h"
#include "StoreRoutines.h"

using namespace kavlora;
using kavlora::testing::FirebirdServer;
using kavlora::testing::MessageRecorder;

namespace {

// The pharmacy's server keeps the database under its own Windows path; the
// test server maps that name to a file in its temporary folder.
std::string AliasFor(const std::filesystem::path& file) {
    // The server options put this text unchanged into databases.conf, which expects the form name
    // = path.
    return std::string(kServerDatabasePath) + " = " + file.string();
}

/// A store database made through a real server of the test's own, by the
/// server's user who may create databases (and so owns it).
class ServerForm : public ::testing::Test {
protected:
    // The order of these members matters: the path needs the folder, the server needs the path for
    // its alias, and the remote name needs the server's port. Destruction runs in reverse, so the
    // server stops before its database folder is removed.
    kavlora::testing::TempDir files;
    std::filesystem::path file = files.path() / "ECZANE_AKTARIM.FDB";
    FirebirdServer server{{AliasFor(file), "", ""}};
    std::string remote = server.address() + ":" + file.string();

    void SetUp() override { CreateStoreDatabase({remote, server.user(), server.password()}); }
};

TEST_F(ServerForm, ServernameSettingReachesARealServer) {

    Database db;
    Transaction main(db, TransactionEnd::CommitRetaining);
    // No database path is given here, so the server has to find the file through the alias.
    ConnectDatabase(db, {"2", server.address(), ""}, {server.user(), server.password()});
    ASSERT_TRUE(db.connected());

    Query insert(db, main);
    PrepareTransaction(main);
    insert.setSql("INSERT INTO RECETE (KURUM, HASTAADSOYAD) VALUES (:KURUM, :HASTAADSOYAD)");
    insert.paramByName("KURUM").setInteger(1);
    insert.paramByName("HASTAADSOYAD").setText("\xDD\xDE\xD0");  // İŞĞ in code page 1254
    ASSERT_TRUE(ExecChecked(insert, "", true, true));
    CommitIfActive(&main);

    Query select(db, main);
    // CURRENT_CONNECTION narrows the monitoring table to this attachment, so the join adds the
    // protocol to the single stored row. A protocol starting with TCPv proves that the network was
    // used and not the embedded engine.
    select.setSql("SELECT HASTAADSOYAD, MON$REMOTE_PROTOCOL FROM RECETE CROSS JOIN MON$ATTACHMENTS "
                  "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    select.open();
    EXPECT_EQ(select.asText("HASTAADSOYAD"), "\xDD\xDE\xD0");
    EXPECT_EQ(select.asText("MON$REMOTE_PROTOCOL").substr(0, 4), "TCPv");
}

TEST_F(ServerForm, WrongPasswordGivesTheConnectionMessage) {

    MessageRecorder messages;
    Database db;
    EXPECT_THROW(ConnectDatabase(db, {"2", server.address(), ""}, {server.user(), "wrong"}),
                 ProgramStop);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("password"), std::string::npos) << messages.boxes[0].text;
    // The login used "wrong", so this makes sure that the server's real password does not turn up
    // in the message either.
    EXPECT_EQ(messages.boxes[0].text.find(server.password()), std::string::npos);
}

TEST_F(ServerForm, LostConnectionIsToldAndTheNextWriteAttachesAgain) {

    Database db;
    Transaction main(db, TransactionEnd::CommitRetaining);
    ConnectDatabase(db, {"", "", remote}, {server.user(), server.password()});
    Query insert(db, main);
    insert.setSql("INSERT INTO RECETE (KURUM, SIL) VALUES (1, 'H')");
    // The transaction is started while the server still lives, so the loss is first met by the
    // insert inside ExecChecked.
    PrepareTransaction(main);

    server.kill();
    {
        MessageRecorder messages;
        EXPECT_THROW(ExecChecked(insert, "Kaydedilemedi", true, true), SilentAbort);
        ASSERT_EQ(messages.boxes.size(), 1u);
        const std::string& text = messages.boxes[0].text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The size check after it shows that more text follows the fixed lines.
        EXPECT_EQ(text.rfind(Cp("Kaydedilemedi\rLütfen Destek Aldığınız Zentrivo Bayisine Danışın\r"), 0), 0u)
            << text;
        EXPECT_GT(text.size(), Cp("Kaydedilemedi\rLütfen Destek Aldığınız Zentrivo Bayisine Danışın\r").size());
    }

    // The server comes back on the same port with the same files and is accepting connections when
    // start returns, so the old remote name still holds.
    server.start();
    PrepareTransaction(main);
    EXPECT_TRUE(main.active());
    // The same query object runs again with its SQL not set anew, so it has to work on the new
    // attachment. The count of 1 below shows that the insert that failed left no row.
    ASSERT_TRUE(ExecChecked(insert, "Kaydedilemedi", true, true));
    CommitIfActive(&main);
    Query count(db, main);
    count.setSql("SELECT COUNT(*) FROM RECETE");
    count.open();
    EXPECT_EQ(count.asInteger(std::size_t{0}), 1);
    // The attachment made again runs this one transaction alone: it once
    // started a second of its own, which ran until the end.
    count.setSql("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    count.open();
    EXPECT_EQ(count.asInteger(std::size_t{0}), 1);
}

TEST_F(ServerForm, UserWhoIsNotTheOwnerAttachesAndWrites) {
    {
        Database owner;
        owner.open({remote, server.user(), server.password()});
        Transaction grants(owner);
        Query grant(owner, grants);
        for (const char* statement :
             {"GRANT SELECT, INSERT, UPDATE, DELETE ON RECETE TO USER KAVCLERK",
              "GRANT SELECT, INSERT, UPDATE, DELETE ON RECHAR TO USER KAVCLERK",
              "GRANT USAGE ON GENERATOR RECETE TO USER KAVCLERK",
              "GRANT USAGE ON GENERATOR DBVERSIYON TO USER KAVCLERK"}) {
            // Firebird puts grants into effect at commit, so they must be committed before the
            // clerk attaches. The enclosing block also ends the owner's attachment first.
            grants.start();
            grant.setSql(statement);
            grant.execSql();
            grants.commit();
        }
    }

    Database db;
    Transaction main(db, TransactionEnd::CommitRetaining);
    ConnectDatabase(db, {"", "", remote}, {server.clerk(), server.clerkPassword()});
    Transaction generatorTransaction(db);
    Query generator(db, generatorTransaction);
    EXPECT_EQ(GeneratorValue(generator, "DBVERSIYON", 0), 100);
    // The key is taken beforehand with a step of 1, which needs the USAGE grant on the generator;
    // the insert then passes it explicitly.
    const std::int64_t kayno = GeneratorValue(generator, "RECETE", 1);
    Query insert(db, main);
    PrepareTransaction(main);
    insert.setSql("INSERT INTO RECETE (KAYNO, KURUM, SIL) VALUES (:KAYNO, 1, 'H')");
    insert.paramByName("KAYNO").setInteger(kayno);
    EXPECT_TRUE(ExecChecked(insert, "Kaydedilemedi", true, true));
    CommitIfActive(&main);

    // The settings the owner's attachment gave the database stay as they were.
    Query settings(db, main);
    settings.setSql("SELECT MON$SWEEP_INTERVAL, MON$FORCED_WRITES FROM MON$DATABASE");
    settings.open();
    EXPECT_EQ(settings.asInteger(std::size_t{0}), 20000);
    EXPECT_EQ(settings.asInteger(std::size_t{1}), 1);
}

}  // namespace
