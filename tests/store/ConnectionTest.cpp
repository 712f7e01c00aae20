#include <gtest/gtest.h>

#include "Connection.h"
#include "Conversions.h"
#include "Database.h"
#include "Errors.h"
#include "MessageRecorder.h"
#include "TempDatabase.h"

using namespace kavlora;
using kavlora::testing::MessageRecorder;
using kavlora::testing::TempDatabase;

namespace {

TEST(DatabaseNameFor, SettingsAndArgumentChooseTheDatabase) {
    const std::string local = kLocalDatabasePath;
    struct Case {
        DatabaseLocation location;
        std::string expected;
    } cases[] = {
        {{"", "", ""}, local},
        {{"2", "", ""}, local},
        {{"1", "SRV", ""}, local},
        {{"2 ", "SRV", ""}, local},
        {{"2", "SRV", ""}, "SRV:C:\\ZENVORA\\DATABASE\\ECZANE_AKTARIM.FDB"},
        {{"2", "SRV/3051", ""}, "SRV/3051:C:\\ZENVORA\\DATABASE\\ECZANE_AKTARIM.FDB"},
        {{"2", "SRV", "D:\\DATA\\TEST.FDB"}, "D:\\DATA\\TEST.FDB"},
        {{"", "", "/srv/test.fdb"}, "/srv/test.fdb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatabaseNameFor(c.location), c.expected)
            << c.location.databaseSetting << "|" << c.location.serverName << "|" << c.location.argument;
    }
}

TEST(ConnectDatabase, OpensAndStartsTheDefaultTransaction) {
    TempDatabase store;
    Database db;
    Transaction main(db, TransactionEnd::CommitRetaining);
    ConnectDatabase(db, main, {"2", "SRV", store.name()}, {});
    EXPECT_TRUE(db.connected());
    EXPECT_TRUE(main.active());
    EXPECT_EQ(db.defaultTransaction(), &main);
}

TEST(ConnectDatabase, FailureShowsTheFixedTextAndTheDatabaseMessageThenStops) {
    kavlora::testing::TempDir dir;
    MessageRecorder messages;
    Database db;
    Transaction main(db, TransactionEnd::CommitRetaining);
    const std::string missing = (dir.path() / "YOK.FDB").string();
    EXPECT_THROW(ConnectDatabase(db, main, {"", "", missing}, {}), ProgramStop);
    EXPECT_FALSE(db.connected());
    ASSERT_EQ(messages.boxes.size(), 1u);
    const MessageRequest& box = messages.boxes[0];
    EXPECT_EQ(box.caption, Cp("Database Bağlantı Hatası"));
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    const std::string fixed = Cp(
        "Database Bağlantısı Sağlanamadı\rEğer Sisteminizde Firewall Varsa Programa Geçiş İzni "
        "Veriniz\rAğ Protokollerini Ve Ip Ayarlarınızı Kontrol Ediniz\rDovrakis Programındaki "
        "Ayarları Kontrol Ediniz\rVeya Destek Aldığınız Firmaya Başvurunuz\r\r");
    ASSERT_GT(box.text.size(), fixed.size());
    EXPECT_EQ(box.text.substr(0, fixed.size()), fixed);
    EXPECT_NE(box.text.find("YOK.FDB"), std::string::npos);  // the database's own message follows
}

}  // namespace
