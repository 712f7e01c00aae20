/*
 * Runs the kavlora-replay program as a separate process over prepared pages, and checks its exit
 * status, its two output streams and the rows it leaves in a Firebird database. The fixture first
 * writes the demo pages into a temporary folder; Replay then runs the tool there to its end, while
 * StartReplay leaves it running so that a test can kill it. Page order matters: a drug information
 * page has to come before the saved page whose drugs it lists, or nothing is stored. The tests
 * expect status 0 even when the self-check warns, 1 when a message box text was printed, and 2
 * when the arguments or the database cannot be used.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "Database.h"
#include "Pages.h"
#include "TempDatabase.h"
#include "TextCodec.h"
#include "WholePrescriptions.h"

using namespace kavlora;
using kavlora::testing::TempDatabase;
using kavlora::testing::TempDir;

namespace {

// What one finished run left behind. The status stays -1 unless the command ended by a normal
// exit, so it can never pass for one of the tool's own codes.
struct ReplayRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads bytes as they are, with no line break conversion. A file that does not exist yet gives an
// empty string rather than an error, which the loop waiting for isql's output relies on.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs kavlora-replay with the arguments (each quoted) in `folder`, finding
/// its lock folder itself as a pharmacist's would (not this process's).
ReplayRun Replay(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    // KAVLORA_REPLAY is a string literal joined to its neighbours at compile time. The quoting is
    // plain, so an argument containing a single quote would end its own quotes.
    std::string command = "cd '" + folder.string() + "' && env -u FIREBIRD_LOCK ISC_PASSWORD= '" KAVLORA_REPLAY "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    // The redirections belong to the command after the cd, so both files land in `folder`, beside
    // the pages.
    command += " >out.txt 2>err.txt";
    ReplayRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: an exit with 2 has to be unpacked
    // before it compares equal to 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The next run in the same folder overwrites both files, so their text is copied into the
    // result now.
    run.out = ReadAll(folder / "out.txt");
    run.err = ReadAll(folder / "err.txt");
    return run;
}

/// The notice of saved-1.html, the first seed prescription's save.
const std::string kSavedNotice =
    "Reçete Kaydedildi\n\nHasta Adı : Şükrü Öztürk\nReç.Tarihi: 17.03.2008\nİşlem No  : 123456\n";

class ReplayTest : public ::testing::Test {
protected:
    TempDir pages;
    TempDatabase store;
    // A fatal failure here makes GoogleTest skip the test body, so no test runs the tool on an
    // empty folder.
    void SetUp() override { ASSERT_GT(demo::WritePageFiles(pages.path().string()), 0); }
};

TEST_F(ReplayTest, SavedAndDeletedPrescriptionsAreStoredAndAnnounced) {
    // The saved page is given twice in a row, but only one saving notice is expected. The two rows
    // counted below are the saved prescription and the deleted one, and only the latter has SIL =
    // 'E'.
    const ReplayRun run = Replay(pages.path(), {store.name(), "drug-info-1.html", "saved-1.html",
                                          "saved-1.html", "list.html", "deletion.html"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              kSavedNotice +
              "Reçete Silindi\n\nHasta Adı : Şükrü Öztürk\nReç.Tarihi: 17.03.2008\n"
              "İşlem No  : 1000121\n");
    EXPECT_EQ(kavlora::testing::FirstRow(store.params(),
                                         "SELECT COUNT(*), SUM(CASE WHEN SIL = 'E' THEN 1 ELSE 0 END) FROM RECETE"),
              (std::vector<std::string>{"2", "1"}));
}

TEST_F(ReplayTest, SelfCheckFindingsGoToStandardErrorAndLeaveTheStatus) {
    const std::string dropped = "Uyarı: İlaç aktarılmadı, ilaç bilgileri sayfasında barkodu yok: ";
    const std::string bothDropped =
        dropped + "ANTİBİYO 1000 MG 14 TABLET\n" + dropped + "ATEŞDÜŞ 500 MG 20 TABLET\n";
    // The first case has the right drug page and draws no warning. The second has no drug page at
    // all, and the third has another prescription's, so both drugs are dropped and the
    // prescription with them, each time with its own reason.
    const struct {
        std::vector<std::string> pages;
        std::string err;
    } cases[] = {
        {{"drug-info-1.html", "saved-1.html", "saved-1.html"}, ""},
        {{"saved-1.html"},
         bothDropped + "Uyarı: Reçete aktarılmadı: kaydedilmeden önce ilaç bilgileri sayfası açılmadı.\n"},
        {{"drug-info-2.html", "saved-1.html"},
         bothDropped + "Uyarı: Reçete aktarılmadı: ilaçlarının hiçbiri ilaç bilgileri sayfasında yok.\n"},
    };
    for (const auto& c : cases) {
        // Each case gets its own database, so a prescription stored by the first case cannot
        // influence the later ones.
        TempDatabase fresh;
        std::vector<std::string> args = {fresh.name()};
        args.insert(args.end(), c.pages.begin(), c.pages.end());
        const ReplayRun run = Replay(pages.path(), args);
        // The last page is the saved one and the rest precede it: three pages read as
        // "saved-1.html after 2 pages".
        SCOPED_TRACE(c.pages.back() + " after " + std::to_string(c.pages.size() - 1) + " pages");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.err);
        // Compares two truth values: the notice of a prescription not transferred must open the
        // output exactly when warnings are expected.
        EXPECT_EQ(run.out.starts_with("Reçete Aktarılmadı\n"), !c.err.empty()) << run.out;
    }
}

TEST_F(ReplayTest, OtherKindsCaptureNothing) {
    // These pages are stored when no kind is given, so the silence comes from the kind alone.
    const ReplayRun run = Replay(pages.path(), {"--kind", "1", store.name(), "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(ReplayTest, MessageBoxesGoToStandardErrorAndSetTheStatus) {
    {
        // The inner block ends the lives of the query, the transaction and the database object
        // before the tool starts. The constraint is committed by then, and it makes the database
        // refuse any row whose SIL is another letter than 'E', which is how a save is made to
        // fail.
        Database db;
        db.open(store.params());
        Transaction ddl(db);
        ddl.start();
        Query query(db, ddl);
        query.setSql("ALTER TABLE RECETE ADD CONSTRAINT NO_SAVES CHECK (SIL = 'E')");
        query.execSql();
        ddl.commit();
    }
    // One run meets two troubles, a refused save and a page file that does not exist. Both must be
    // named in the standard error, so the first may not hide the second.
    const ReplayRun run = Replay(pages.path(), {store.name(), "drug-info-2.html", "saved-2.html", "missing.html"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Reçete Kaydedilemedi\nHasta Adı : "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Hiçbir bilgisi kaydedilmedi.\nYapılacak: bayiniz sorunu giderdikten sonra reçetenin değişikliklerini yeniden kaydedin.\nLütfen Destek Aldığınız Zentrivo Bayisine Danışın\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("NO_SAVES"), std::string::npos);
    EXPECT_NE(run.err.find("missing.html"), std::string::npos);
}

TEST_F(ReplayTest, WrongArgumentsAndMissingDatabaseGiveTwo) {
    // In turn: no arguments, a database without pages, a kind that is not a number, and a database
    // file that does not exist.
    EXPECT_EQ(Replay(pages.path(), {}).status, 2);
    EXPECT_EQ(Replay(pages.path(), {store.name()}).status, 2);
    EXPECT_EQ(Replay(pages.path(), {"--kind", "x", store.name(), "list.html"}).status, 2);
    const ReplayRun missing = Replay(pages.path(), {(pages.path() / "none.fdb").string(), "list.html"});
    EXPECT_EQ(missing.status, 2);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the message.
    EXPECT_EQ(missing.err.rfind("Database Bağlantısı Sağlanamadı\n", 0), 0u) << missing.err;
}

TEST_F(ReplayTest, PageTextIsWrittenBackInUtf8WithItsLineBreaks) {
    // saved-1.html is served in windows-1254: its letters come back as UTF-8.
    const ReplayRun run = Replay(pages.path(), {"--page-text", "saved-1.html"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("<TD class=printData>Şükrü Öztürk</TD>\r\n"), std::string::npos);
    EXPECT_NE(run.out.find("RECETE KAYDEDILDI."), std::string::npos);
    // The first line feed must be the second half of the first CR LF pair. Output without any line
    // break fails too: find gives npos on the left, while npos + 1 wraps to 0 on the right.
    EXPECT_EQ(run.out.find('\n'), run.out.find("\r\n") + 1);
}

// A page's control characters would drive the support person's terminal (a
// form feed clears the screen): the page text shows the ones it keeps as
// \xNN, and what is stored reads a form feed as a blank.
TEST_F(ReplayTest, ControlCharactersOfAPageArePrintedEscaped) {
    std::string saved = ReadAll(pages.path() / "saved-1.html");
    // The page file holds windows-1254 bytes, so the name is converted before it is searched for;
    // its UTF-8 form would not be found.
    const std::string name = Utf8ToCp1254("Şükrü Öztürk");
    ASSERT_NE(saved.find(name), std::string::npos);
    saved.replace(saved.find(name), name.size(), Utf8ToCp1254("Şükrü\f Öztürk"));
    // The temporary stream is closed at the end of this statement, so the whole page is on disk
    // before the tool reads it.
    std::ofstream(pages.path() / "saved-escape.html", std::ios::binary) << saved;

    struct Case {
        std::vector<std::string> args;
        std::string shown;
    };
    // The same page goes through both paths. As page text the form feed shows as \x0C; in the
    // notice it has become a blank next to the blank already there, hence the two spaces in the
    // expected name.
    for (const Case& c : {Case{{"--page-text", "saved-escape.html"}, "Şükrü\\x0C Öztürk"},
                          Case{{store.name(), "drug-info-1.html", "saved-escape.html"}, "Şükrü  Öztürk"}}) {
        SCOPED_TRACE(c.args.front());
        const ReplayRun run = Replay(pages.path(), c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\f'), std::string::npos);
    }
}

/// The warning for a page read as windows-1254 for want of a declaration.
std::string Windows1254Warning(const std::string& page) {
    return "Uyarı: " + page + " karakter kümesini bildirmiyor ve UTF-8 değil; Windows-1254 (Türkçe) olarak okundu.\n";
}

/// `page` with its `<meta charset=...>` replaced by `declaration`.
std::string Redeclared(const std::string& page, const std::string& declaration) {
    const std::size_t start = page.find("<meta charset=");
    const std::size_t end = page.find('>', start);
    // This one check covers both failures: when the tag is missing, `start` is npos, and a search
    // from npos finds nothing either.
    if (end == std::string::npos) throw std::runtime_error("the page declares no character set");
    return page.substr(0, start) + declaration + page.substr(end + 1);
}

/// The stored drug names, in UTF-8, in the order of their lines.
std::vector<std::string> StoredDrugNames(const TempDatabase& store) {
    std::vector<std::string> names =
        kavlora::testing::FirstColumn(store.params(), "SELECT STOKADI FROM RECHAR ORDER BY RECID, SIRA");
    // The names come out of the database as windows-1254 bytes and are converted to compare with
    // this file's UTF-8 literals.
    for (std::string& name : names) name = Cp1254ToUtf8(name);
    return names;
}

/// The first seed prescription's pages as a file saved without the server's
/// header has them: the drug page (UTF-8 on the site) and the saved page
/// (windows-1254 on the site) without their META declaration, in either
/// encoding, and the saved page declaring UTF-8 wrongly.
class RedeclaredPagesTest : public ReplayTest {
protected:
    void SetUp() override {
        // The base class writes the pages that the next lines read, so it has to run first.
        ReplayTest::SetUp();
        const std::string drug = ReadAll(pages.path() / "drug-info-1.html");
        const std::string saved = ReadAll(pages.path() / "saved-1.html");
        Write("drug-info-utf8.html", Redeclared(drug, ""));
        // The drug page is UTF-8, so it is converted here. The saved page already is windows-1254
        // and only its declaration changes.
        Write("drug-info-1254.html", Redeclared(Utf8ToCp1254(drug), ""));
        Write("saved-1254.html", Redeclared(saved, ""));
        Write("saved-declared-utf8.html", Redeclared(saved, "<meta charset=\"utf-8\">"));
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(pages.path() / name, std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good()) << name;
    }
};

// One combination of options and pages. `warnedPages` lists the pages expected to draw the
// windows-1254 warning, in the order the tool reads them; `stored` is false where the character
// set is wrong for the bytes.
struct CharsetCase {
    const char* name;
    std::vector<std::string> options;
    std::string drugPage;
    std::string savedPage;
    std::vector<std::string> warnedPages;
    bool stored;
};

// GoogleTest finds this through the type's namespace, so it must stay beside CharsetCase; without
// it a failure would show the struct as raw bytes.
void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.name; }
// The result becomes part of the test's name, so case names must be unique and hold only letters,
// digits and underscores.
std::string CharsetCaseName(const ::testing::TestParamInfo<CharsetCase>& info) { return info.param.name; }

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in Test a second time.
class ReplayCharsetTest : public RedeclaredPagesTest, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(ReplayCharsetTest, StoresAsTheDeclaredPagesDo) {
    const CharsetCase& c = GetParam();
    std::vector<std::string> args = c.options;
    // Options come before the database, and the drug page before the saved one.
    args.insert(args.end(), {store.name(), c.drugPage, c.savedPage});
    const ReplayRun run = Replay(pages.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string warnings;
    for (const std::string& page : c.warnedPages) warnings += Windows1254Warning(page);
    // Pages read in the wrong character set store nothing: the self-check tells it.
    if (c.stored) EXPECT_EQ(run.err, warnings);
    else EXPECT_NE(run.err.find("Uyarı: Reçete aktarılmadı: "), std::string::npos) << run.err;
    EXPECT_EQ(run.out.starts_with(c.stored ? kSavedNotice : "Reçete Aktarılmadı\n"), true) << run.out;
    const std::vector<std::string> drugs = {"ANTİBİYO 1000 MG 14 TABLET", "ATEŞDÜŞ 500 MG 20 TABLET"};
    EXPECT_EQ(StoredDrugNames(store), c.stored ? drugs : std::vector<std::string>{});
}

// Without an option the bytes decide: valid UTF-8 is taken silently, anything else is read as
// windows-1254 with a warning. A given --charset overrides both declaration and bytes and draws no
// such warning, even when it is wrong, as the last case shows.
const CharsetCase kCharsetCases[] = {
    {"UndeclaredWindows1254IsToldForEachPage", {}, "drug-info-1254.html", "saved-1254.html",
     {"drug-info-1254.html", "saved-1254.html"}, true},
    {"UndeclaredUtf8IsUtf8Untold", {}, "drug-info-utf8.html", "saved-1254.html", {"saved-1254.html"}, true},
    {"CharsetWinsOverAWrongDeclaration", {"--charset", "windows-1254"}, "drug-info-1254.html",
     "saved-declared-utf8.html", {}, true},
    {"Iso88599ReadsAsWindows1254", {"--kind", "0", "--charset", "ISO-8859-9"}, "drug-info-1254.html",
     "saved-1254.html", {}, true},
    {"CharsetWinsOverTheBytes", {"--charset", "UTF-8"}, "drug-info-1254.html", "saved-1254.html", {}, false},
};
INSTANTIATE_TEST_SUITE_P(Pages, ReplayCharsetTest, ::testing::ValuesIn(kCharsetCases), CharsetCaseName);

TEST_F(RedeclaredPagesTest, PageTextReadsTheCharsetTheSameWay) {
    const ReplayRun guessed = Replay(pages.path(), {"--page-text", "saved-1254.html"});
    const ReplayRun forced =
        Replay(pages.path(), {"--charset", "windows-1254", "--page-text", "saved-declared-utf8.html"});
    // Both ways must give the same text; only the guessed reading may warn.
    for (const ReplayRun& run : {guessed, forced}) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("<TD class=printData>Şükrü Öztürk</TD>\r\n"), std::string::npos) << run.out;
    }
    EXPECT_EQ(guessed.err, Windows1254Warning("saved-1254.html"));
    EXPECT_EQ(forced.err, "");
}

TEST_F(ReplayTest, AnUnknownCharsetIsToldAndGivesTwo) {
    // The second name is a known set with a suffix that iconv would take as leave to drop
    // characters; it has to be refused whole, like a name nobody knows.
    for (const std::string name : {"x-no-such-set", "cp1254//IGNORE", ""}) {
        const ReplayRun run = Replay(pages.path(), {"--charset", name, store.name(), "drug-info-1.html", "saved-1.html"});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("kavlora-replay: bilinmeyen karakter kümesi: " + name + "\nKullanım: ", 0), 0u)
            << run.err;
    }
    // All the runs shared this database, so one look at the end shows that none of them stored a
    // drug.
    EXPECT_EQ(StoredDrugNames(store), std::vector<std::string>{});
}

// A database opened through a link once got a lock folder beside the link
// while the pharmacy's software used the real folder's: two lock tables
// over one file, each engine writing it blind (rows lost, pages broken).
TEST_F(ReplayTest, ADatabaseNamedThroughALinkSharesTheRealFoldersLockWithTheOtherProgram) {
    namespace fs = std::filesystem;
    const fs::path real = pages.path() / "zenvora" / "ECZANE_AKTARIM.FDB";
    fs::create_directories(real.parent_path());
    ASSERT_EQ(std::system(("'" KAVLORA_CREATEDB "' '" + real.string() + "' >/dev/null").c_str()), 0);
    const fs::path desktop = pages.path() / "Masaüstü";
    fs::create_directories(desktop);
    fs::create_symlink(real, desktop / "ECZANE.FDB");

    // The pharmacy's software: the real path and the README's variables.
    const std::string variables = kavlora::testing::FirebirdToolVariables(real.string());
    const fs::path isqlOutput = pages.path() / "isql.txt";
    // The pipe is isql's standard input, so it stays attached to the database until it is sent
    // QUIT, and the replay below runs beside a live connection.
    FILE* other = popen((variables + "isql-fb -q -user SYSDBA '" + real.string() + "' >'" + isqlOutput.string() +
                         "' 2>&1")
                            .c_str(),
                        "w");
    ASSERT_NE(other, nullptr);
    // The row is committed before the marker is selected, so once HOLDING appears in the output,
    // isql is attached and its row is visible to others.
    std::fputs("INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL) VALUES (900000, 1, 'H', 'H');\nCOMMIT;\n"
               "SELECT 'HOLDING' FROM RDB$DATABASE;\n",
               other);
    // Writes to a pipe are buffered: without the flush isql would receive nothing and the wait
    // below would run its full 30 seconds.
    std::fflush(other);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadAll(isqlOutput).find("HOLDING") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadAll(isqlOutput).find("HOLDING"), std::string::npos) << ReadAll(isqlOutput);

    std::vector<std::string> args{(desktop / "ECZANE.FDB").string()};
    for (const char* number : {"1", "2", "3", "4"}) {
        args.push_back(std::string("drug-info-") + number + ".html");
        args.push_back(std::string("saved-") + number + ".html");
    }
    // The tool gets only the link's path, while isql still holds the real one.
    const ReplayRun run = Replay(pages.path(), args);
    std::fputs("QUIT;\n", other);
    EXPECT_EQ(pclose(other), 0) << ReadAll(isqlOutput);
    EXPECT_EQ(run.status, 0) << run.err;
    // A lock folder beside the link would mean that the two programs did not share their locks.
    EXPECT_FALSE(fs::exists(desktop / ".firebird-lock"));

    // Every capture beside the other program's row, no line without its prescription.
    EXPECT_EQ(kavlora::testing::FirstRow({real.string(), "SYSDBA", ""},
                                         "SELECT (SELECT COUNT(*) FROM RECETE), (SELECT COUNT(*) FROM RECHAR H "
                                         "WHERE NOT EXISTS (SELECT 1 FROM RECETE R WHERE R.KAYNO = H.RECID)) "
                                         "FROM RDB$DATABASE"),
              (std::vector<std::string>{"5", "0"}));

    const fs::path check = pages.path() / "gfix.txt";
    // This comes after isql has quit, since a full validation wants the database to itself. The
    // output must be empty as well, because gfix reports the damage it finds as text.
    EXPECT_EQ(std::system((variables + "gfix -v -full -user SYSDBA '" + real.string() + "' >'" + check.string() +
                           "' 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(ReadAll(check), "");
}

/// Starts kavlora-replay in `folder` without waiting for it; its standard
/// error goes to err.txt there.
pid_t StartReplay(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    // Forking directly, not through a shell as Replay does, makes the returned pid the tool's own,
    // so a signal sent to it hits the tool. FIREBIRD_LOCK stays as this process has it. In the
    // parent the result is -1 when the fork failed, which the caller has to check.
    const pid_t pid = fork();
    if (pid == 0) {
        // The child leaves by _exit so that it neither flushes the output buffers copied from the
        // test process nor runs its exit handlers.
        if (chdir(folder.c_str()) != 0) _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        // Opened after the chdir, so it lies in `folder`, and emptied at each start, so it holds
        // the latest run's errors only.
        const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        setenv("ISC_PASSWORD", "", 1);
        // The pointers refer to the strings in `args`, which outlive the call; execv needs the
        // closing null pointer to find the end.
        std::vector<char*> argv{const_cast<char*>(KAVLORA_REPLAY)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(KAVLORA_REPLAY, argv.data());
        // Reached only when execv failed, since a successful one does not return.
        _exit(127);
    }
    return pid;
}

TEST_F(ReplayTest, KilledInTheMiddleOfCapturesLeavesOnlyWholePrescriptions) {
    // 200 rounds of four pages make 800, long enough for the tool to be still at work when the
    // signal comes.
    std::vector<std::string> stream{store.name()};
    for (int i = 0; i < 200; ++i) {
        for (const char* page : {"drug-info-1.html", "saved-1.html", "drug-info-2.html", "saved-2.html"})
            stream.push_back(page);
    }
    std::map<std::string, std::size_t> linesOfPage;
    // The key is the transaction text without its first 11 characters; a text shorter than that
    // would make substr throw.
    for (const auto& seed : demo::SeedPrescriptions()) linesOfPage[seed.transaction.substr(11)] = seed.lines.size();
    // The fixed seed repeats the same delays from run to run with the same standard library.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delay(0, 100);
    const auto stored = [&] { return kavlora::testing::FirstRow(store.params(), "SELECT COUNT(*) FROM RECETE")[0]; };
    int killedWhileRunning = 0;
    for (int kill = 0; kill < 12; ++kill) {
        // The database is not emptied between kills, so each round compares with the count it
        // started from.
        const std::string before = stored();
        const pid_t replay = StartReplay(pages.path(), stream);
        ASSERT_GT(replay, 0);
        // Killed once it captures: Firebird 3.0's engine keeps its shared
        // tables' mutexes in plain (not robust) form, so a process killed
        // inside its first attachment leaves every later one of the machine
        // waiting for that mutex (seen: the trace table's, at the end).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (stored() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The count is read afresh, so a row that came just after the deadline still lets the test
        // go on.
        if (stored() == before) {
            int status = 0;
            // With WNOHANG a process still running gives 0 instead of blocking, which tells a tool
            // that ended by itself from one that hangs.
            const bool ended = waitpid(replay, &status, WNOHANG) == replay;
            // The loop variable is also called `kill`, so the function needs its leading colons
            // here and below.
            if (!ended) ::kill(replay, SIGKILL);
            FAIL() << "kavlora-replay stored nothing in a minute and "
                   << (ended ? "ended with status " + std::to_string(status) : std::string("was still running"))
                   << "; its standard error: " << ReadAll(pages.path() / "err.txt");
        }
        // A further 0 to 100 ms lets each kill fall at a different point of the capturing.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(replay, SIGKILL);
        int status = 0;
        // Waiting makes sure that the process is gone before the database is examined. Until then
        // its pid cannot be reused, so the signal could not have hit a stranger.
        waitpid(replay, &status, 0);
        // False when the tool had already finished by itself; such a round does not count as a
        // kill.
        if (WIFSIGNALED(status)) ++killedWhileRunning;

        // Checked after every round, so a failure names the kill that first left a broken
        // prescription.
        EXPECT_EQ(kavlora::testing::WholePrescriptionProblems(store.params(), linesOfPage), "") << "kill " << kill;
    }
    // Two of the twelve rounds may find the tool already finished; with more, the test would prove
    // too little.
    EXPECT_GE(killedWhileRunning, 10);  // the kills fell in the middle of the stream
}

}  // namespace
