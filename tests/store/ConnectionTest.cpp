/*
 * Checks which database name comes out of a setting, a server name and an argument, and what
 * ConnectDatabase does with that name. The failure tests share one path: a MessageRecorder is
 * created before the call, ConnectDatabase throws ProgramStop, and the one recorded box is
 * compared with the expected text. Broken locations are built in temporary directories, so a stray
 * file or a changed byte shows up afterwards. Some tests need an outside partner: a loopback
 * socket, gfix or isql-fb, so Firebird's tools must be installed.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "Connection.h"
#include "Conversions.h"
#include "Database.h"
#include "Errors.h"
#include "LocaleCases.h"
#include "MessageRecorder.h"
#include "TempDatabase.h"

using namespace kavlora;
using kavlora::testing::MessageRecorder;
using kavlora::testing::TempDatabase;

namespace {

// A non-empty argument wins over both settings. Without one, the setting must be exactly "2" and a
// server must be named: "2" with "SRV" gives "SRV:" plus the fixed path, while "2 " with its
// trailing blank falls back to the local path.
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

// "Database=2" with a path for "Servername" was taken for a local database,
// and as root made "/.firebird-lock".
TEST(DatabaseNameFor, ServernameMustNameAServer) {
    // A port or service name may follow one slash, an IPv6 address needs its brackets, and bytes
    // outside ASCII are accepted.
    for (const char* server : {"ECZANESRV", "eczane-srv.local", "192.168.1.10", "SRV/3051", "SRV/gds_db", "[::1]",
                               "[fe80::1]/3050", "db1", "ECZANE-\xC5\x9E"})
        EXPECT_NO_THROW(DatabaseNameFor({"2", server, ""})) << server;
    // The name is joined to the path with a colon, so "SRV:3050" would blur where the server ends.
    // Paths, blanks, a lone letter, a leading dash or dot, an empty port, a second slash and empty
    // or unclosed brackets are refused too.
    for (const char* notAServer : {"/srv", "/", "./srv", "~/db", "SRV:3050", "C", "SRV/", "ECZANE SRV", "-srv",
                                   "[]", "[::1", "srv/3050/x", ".srv"})
        EXPECT_THROW(DatabaseNameFor({"2", notAServer, ""}), DatabaseError) << notAServer;
}

TEST(ConnectDatabase, ServernameThatIsAPathGivesTheConnectionMessageAndMakesNothing) {
    kavlora::testing::TempDir dir;
    // The path lies inside the fresh directory, so whatever gets created through it makes the
    // closing is_empty check fail.
    const std::string path = (dir.path() / "Sunucu").string();
    MessageRecorder messages;
    Database db;
    EXPECT_THROW(ConnectDatabase(db, {"2", path, ""}, {}), ProgramStop);
    ASSERT_EQ(messages.boxes.size(), 1u);
    // rfind with position 0 can match at index 0 alone, which makes this a "starts with" test. The
    // other message checks use it the same way.
    EXPECT_EQ(messages.boxes[0].text.rfind(ConnectionFailureText(), 0), 0u);
    EXPECT_NE(messages.boxes[0].text.find("Servername"), std::string::npos) << messages.boxes[0].text;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A server that takes the connection and never answers kept the program
// silent for three minutes; the attach gives up within its 15 seconds now.
TEST(ConnectDatabase, ServerThatNeverAnswersGivesTheMessageNamingIt) {
    // SOCK_CLOEXEC keeps the listener out of programs that are started while it is open.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // The port stays 0, so the kernel picks a free one at bind and parallel runs don't collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 4), 0);  // the kernel takes the connection; nobody answers
    // Has to follow bind: it overwrites the address with the port the kernel chose, which the
    // server name below needs.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string server = "127.0.0.1/" + std::to_string(ntohs(address.sin_port));

    MessageRecorder messages;
    Database db;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(ConnectDatabase(db, {"2", server, ""}, {"SYSDBA", "x"}), ProgramStop);
    // The limit lies between the 15 seconds of the attach and the client's 180, so a slow machine
    // passes but a lost timeout doesn't.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));  // the client's own: 180
    // Closed before the ASSERT below, which would leave the test at once and keep the socket open.
    close(listener);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text.rfind(ConnectionFailureText(), 0), 0u);
    EXPECT_NE(messages.boxes[0].text.find(server + ":"), std::string::npos) << messages.boxes[0].text;
}

// The settings name a server, but the argument takes precedence, so no network is touched and
// empty credentials are enough.
TEST(ConnectDatabase, OpensTheLocalFileWhateverTheServerSettings) {
    TempDatabase store;
    Database db;
    ConnectDatabase(db, {"2", "SRV", store.name()}, {});
    EXPECT_TRUE(db.connected());
}

// A local database that could not be opened got the network's advice
// (firewall, IP settings) first and no step that helps.
TEST(ConnectDatabase, ALocalFailureLeadsWithItsCauseAndStepAndEndsWithTheDatabaseMessage) {
    kavlora::testing::TempDir dir;
    MessageRecorder messages;
    Database db;
    // The folder exists and just the file is missing, so the message must blame the file. A
    // missing folder has a text of its own, tested below.
    const std::string missing = (dir.path() / "YOK.FDB").string();
    EXPECT_THROW(ConnectDatabase(db, {"", "", missing}, {}), ProgramStop);
    EXPECT_FALSE(db.connected());
    ASSERT_EQ(messages.boxes.size(), 1u);
    const MessageRequest& box = messages.boxes[0];
    EXPECT_EQ(box.caption, Cp("Database Bağlantı Hatası"));
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    // The path appears twice, after the cause and inside the command the user can copy. It is
    // inserted as it is, while Cp converts the UTF-8 literals to the code page of the messages.
    const std::string lead = Cp("Database Bağlantısı Sağlanamadı\rVeritabanı dosyası yok: '") + missing +
                             Cp("'. Yolunu düzeltin ya da yeni bir veritabanı oluşturun: kavlora-createdb '") +
                             missing + "'\r\r";
    EXPECT_EQ(box.text.substr(0, lead.size()), lead);
    EXPECT_EQ(box.text.find("Firewall"), std::string::npos);
    // The database's own message and the database's name follow, for support.
    const std::size_t engine = box.text.find("I/O error");
    EXPECT_NE(engine, std::string::npos) << box.text;
    EXPECT_GT(box.text.rfind(Cp("Veritabanı: ") + missing), engine);
}

// Reads a whole file without newline translation. A file that can't be opened gives an empty
// string, which the wait loop in the last test relies on while the output file doesn't exist yet.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Bad locations give the connection message with their cause and step
/// first, the database's own text after, and leave what is there as it was.
TEST(ConnectDatabase, BadLocationsAreToldAndLeftUntouched) {
    TempDatabase good;
    kavlora::testing::TempDir dir;
    const auto notDatabase = dir.path() / "NOTLAR.TXT";
    {
        // 4000 lines of 27 bytes make 108,000 bytes, more than a database page, so the refusal
        // rests on the content and not on a short file. The block closes the stream before the
        // file is used.
        std::ofstream notes(notDatabase);
        for (int i = 0; i < 4000; ++i) notes << "Bu bir veritabanı değil.\n";
    }
    // A database of an older on-disk structure: ODS 11 in its header page.
    const auto older = dir.path() / "ESKI.FDB";
    std::filesystem::copy_file(good.name(), older);
    {
        // in together with out opens the copy without emptying it; out alone would truncate it.
        std::fstream header(older, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites one byte of the copied header. 0x0b is 11, the number the message must show
        // as "ODS 11".
        header.seekp(18);
        header.put('\x0b');
    }
    const auto empty = dir.path() / "BOS.FDB";
    // The temporary stream creates the file and closes it at once, leaving zero bytes.
    std::ofstream{empty};
    const auto cut = dir.path() / "YARIM.FDB";
    // Ten bytes of a real database: the beginning is genuine, but the header is incomplete.
    std::ofstream(cut, std::ios::binary) << Bytes(good.name()).substr(0, 10);
    struct Case {
        std::filesystem::path location;
        const char* cause;     ///< what the message leads with, UTF-8
        const char* expected;  ///< in the database's message
    } cases[] = {
        {dir.path() / "YOK" / "ECZANE.FDB", "Veritabanının klasörü yok: ", "No such file"},
        {dir.path(), "Veritabanının yolu bir klasörü gösteriyor: ", "Is a directory"},
        {notDatabase, "Dosya bir Firebird veritabanı değil ya da bozuk", "not a valid database"},
        {empty, "Dosya bir Firebird veritabanı değil ya da bozuk", ""},
        {cut, "Dosya bir Firebird veritabanı değil ya da bozuk", ""},
        {older, "Veritabanı eski bir Firebird sürümünün biçiminde (ODS 11). Bayiniz", "unsupported on-disk structure"},
    };
    for (const Case& c : cases) {
        // Taken before the attempt, so that a file created or removed by it is noticed. Contents
        // are compared just for regular files, since a directory has no bytes to read.
        const bool existed = std::filesystem::exists(c.location);
        const std::string before = existed && !std::filesystem::is_directory(c.location) ? Bytes(c.location) : "";
        // A new recorder for each row, so the count of one box below belongs to this location.
        MessageRecorder messages;
        Database db;
        EXPECT_THROW(ConnectDatabase(db, {"", "", c.location.string()}, {}), ProgramStop) << c.location;
        ASSERT_EQ(messages.boxes.size(), 1u) << c.location;
        EXPECT_EQ(messages.boxes[0].caption, Cp("Database Bağlantı Hatası"));
        EXPECT_EQ(messages.boxes[0].text.rfind(Cp("Database Bağlantısı Sağlanamadı\r") + Cp(c.cause), 0), 0u)
            << messages.boxes[0].text;
        EXPECT_NE(messages.boxes[0].text.find(c.expected), std::string::npos) << c.location << "\n"
            << messages.boxes[0].text;
        EXPECT_EQ(std::filesystem::exists(c.location), existed) << c.location;
        if (existed && !std::filesystem::is_directory(c.location)) {
            EXPECT_EQ(Bytes(c.location), before);
        }
    }
}

// A dealer's maintenance (gfix -shut) gave the network's advice.
TEST(ConnectDatabase, ADatabaseShutForMaintenanceSaysSoAndWhatToDo) {
    TempDatabase store;
    const std::string gfix = kavlora::testing::FirebirdToolVariables(store.name()) + "gfix -user SYSDBA ";
    // A full shutdown refuses every new attachment, and -force 0 doesn't wait for existing ones to
    // leave. The exit status must be 0, or the test would go on with an open database.
    ASSERT_EQ(std::system((gfix + "-shut full -force 0 '" + store.name() + "'").c_str()), 0);
    {
        MessageRecorder messages;
        Database db;
        EXPECT_THROW(ConnectDatabase(db, {"", "", store.name()}, {}), ProgramStop);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text.rfind(Cp("Database Bağlantısı Sağlanamadı\rVeritabanı bakım için kapatılmış "
                                                  "(gfix -shut). Bakım bitince bayiniz açsın (gfix -online)"),
                                               0),
                  0u)
            << messages.boxes[0].text;
    }
    // Bringing the same file online and connecting again shows that the shutdown alone caused the
    // refusal.
    ASSERT_EQ(std::system((gfix + "-online '" + store.name() + "'").c_str()), 0);
    Database db;
    ConnectDatabase(db, {"", "", store.name()}, {});
    EXPECT_TRUE(db.connected());
}

TEST(ConnectDatabase, DatabaseHeldExclusivelyByAnotherProgramIsTold) {
    TempDatabase store;
    kavlora::testing::TempDir scratch;
    // isql-fb with the machine's own Firebird configuration: the default
    // mode keeps the file to itself.
    const auto output = scratch.path() / "holder.txt";
    // Without FIREBIRD and FIREBIRD_LOCK the child doesn't take over this process's Firebird
    // setup. Its output goes to a file because popen with "w" gives a pipe for input alone.
    const std::string command = "env -u FIREBIRD -u FIREBIRD_LOCK " + std::string(kavlora::testing::kFirebirdToolLocale) +
                                "isql-fb -q -user SYSDBA '" + store.name() + "' >'" + output.string() + "' 2>&1";
    FILE* holder = popen(command.c_str(), "w");
    ASSERT_NE(holder, nullptr);
    // The answer to this query proves that isql-fb is attached. Connecting earlier could win the
    // race and succeed.
    std::fputs("SELECT 'HOLDING' FROM RDB$DATABASE;\n", holder);
    // Without the flush the statement could stay in the stdio buffer, and the loop below would run
    // into its deadline.
    std::fflush(holder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Bytes(output).find("HOLDING") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop also ends when 30 seconds have passed, so the text is checked once more.
    ASSERT_NE(Bytes(output).find("HOLDING"), std::string::npos) << Bytes(output);

    MessageRecorder messages;
    Database db;
    EXPECT_THROW(ConnectDatabase(db, {"", "", store.name()}, {}), ProgramStop);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text.rfind(Cp("Database Bağlantısı Sağlanamadı\rVeritabanını başka kipte çalışan "
                                              "bir Firebird sunucusu (ya da programı) açık tutuyor. Kavlora'yı o "
                                              "sunucu üzerinden bağlayın"),
                                           0),
              0u)
        << messages.boxes[0].text;
    EXPECT_NE(messages.boxes[0].text.find("Database already opened"), std::string::npos) << messages.boxes[0].text;
    // isql-fb holds the file until it is told to quit; pclose then waits for it and returns its
    // exit status.
    std::fputs("QUIT;\n", holder);
    EXPECT_EQ(pclose(holder), 0);
}

}  // namespace
