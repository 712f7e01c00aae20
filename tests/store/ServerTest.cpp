#include <gtest/gtest.h>

#include "Connection.h"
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
    return std::string(kServerDatabasePath) + " = " + file.string();
}

TEST(ServerForm, ServernameSettingReachesARealServer) {
    kavlora::testing::TempDir files;
    const auto file = files.path() / "ECZANE_AKTARIM.FDB";
    FirebirdServer server(AliasFor(file));
    CreateStoreDatabase({server.address() + ":" + file.string(), server.user(), server.password()});

    Database db;
    Transaction main(db, TransactionEnd::CommitRetaining);
    ConnectDatabase(db, main, {"2", server.address(), ""}, {server.user(), server.password()});
    ASSERT_TRUE(db.connected());

    Query insert(db, main);
    PrepareTransaction(main);
    insert.setSql("INSERT INTO RECETE (KURUM, HASTAADSOYAD) VALUES (:KURUM, :HASTAADSOYAD)");
    insert.paramByName("KURUM").setInteger(1);
    insert.paramByName("HASTAADSOYAD").setText("\xDD\xDE\xD0");  // İŞĞ in code page 1254
    ASSERT_TRUE(ExecChecked(insert, "", true, true));
    CommitIfActive(&main);

    Query select(db, main);
    select.setSql("SELECT HASTAADSOYAD, MON$REMOTE_PROTOCOL FROM RECETE CROSS JOIN MON$ATTACHMENTS "
                  "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    select.open();
    EXPECT_EQ(select.asText("HASTAADSOYAD"), "\xDD\xDE\xD0");
    EXPECT_EQ(select.asText("MON$REMOTE_PROTOCOL").substr(0, 4), "TCPv");
}

TEST(ServerForm, WrongPasswordGivesTheConnectionMessage) {
    kavlora::testing::TempDir files;
    const auto file = files.path() / "ECZANE_AKTARIM.FDB";
    FirebirdServer server(AliasFor(file));
    CreateStoreDatabase({server.address() + ":" + file.string(), server.user(), server.password()});

    MessageRecorder messages;
    Database db;
    Transaction main(db, TransactionEnd::CommitRetaining);
    EXPECT_THROW(ConnectDatabase(db, main, {"2", server.address(), ""}, {server.user(), "wrong"}),
                 ProgramStop);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("password"), std::string::npos) << messages.boxes[0].text;
    EXPECT_EQ(messages.boxes[0].text.find(server.password()), std::string::npos);
}

}  // namespace
