// The real program capturing in its browser window against a web server of
// the test's own: killed (SIGKILL) again and again at moments of its own, it
// keeps whole prescriptions only; the password and the pages' patient data
// stay inside its processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <map>
#include <vector>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "DemoData.h"
#include "LoopbackServer.h"
#include "Pages.h"
#include "ProgramProcess.h"
#include "Version.h"
#include "WaitUntil.h"
#include "WholePrescriptions.h"
#include "XSession.h"

namespace kavlora {
namespace {

using testing::RunXTool;

/// The web application's pages moving on by themselves, as a pharmacist
/// saving one prescription after another: the start page, then drug page N,
/// saved page N, drug page N+1 and so on, of the seed prescriptions in turn.
class SavingSite {
public:
    SavingSite() {
        site_.server.Get("/eczane", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(MovingOn("<html><body>SSK</body></html>", "/drug/0"), "text/html; charset=utf-8");
        });
        site_.server.Get(R"(/(drug|saved)/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            const int n = std::stoi(request.matches[2]);
            const demo::Prescription& p = seeds_[static_cast<std::size_t>(n) % seeds_.size()];
            const bool drugPage = request.matches[1] == "drug";
            const demo::HtmlPage page = drugPage ? demo::DrugInfoPage(p) : demo::SavedPage(p, demo::SaveKind::First);
            const std::string next = drugPage ? "/saved/" + std::to_string(n) : "/drug/" + std::to_string(n + 1);
            if (!drugPage) ++savedPagesServed;
            response.set_content(MovingOn(demo::EncodedBytes(page), next), demo::ContentType(page));
        });
        site_.start();
    }

    std::atomic<int> savedPagesServed{0};

    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(site_.port()); }

    /// The number of lines each transaction number's saved page has.
    std::map<std::string, std::size_t> LinesOfPages() const {
        std::map<std::string, std::size_t> lines;
        for (const demo::Prescription& p : seeds_) lines[p.transaction.substr(11)] = p.lines.size();
        return lines;
    }

private:
    /// The page, going on to `next` a little after it has loaded, when the
    /// program has read it.
    static std::string MovingOn(const std::string& page, const std::string& next) {
        return page + "<script>addEventListener('load', () => setTimeout(() => location.replace('" + next +
               "'), 300));</script>";
    }

    const std::vector<demo::Prescription> seeds_ = {demo::SeedPrescriptions()[0], demo::SeedPrescriptions()[1]};
    testing::LoopbackServer site_;
};

class RunningProgramTest : public ProgramProcessTest {
protected:
    std::unique_ptr<testing::XSession> x;
    SavingSite site;

    void SetUp() override {
        x = std::make_unique<testing::XSession>(QSize(1024, 768), false);
        desktop = [this](QProcessEnvironment& environment) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(x->Display()));
            environment.insert(QStringLiteral("KAVLORA_SSK_HOST"), site.Host());
            environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((settings.path() / "data").string()));
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString((settings.path() / "cache").string()));
        };
    }

    /// Clicks "SSK Reçete Girişi" on the program's main window, as the pharmacist does.
    void OpenBrowserWindow() {
        const std::string title = "Kavlora (" + std::string(kProgramVersion) + ")";
        std::string mainWindow;
        ASSERT_TRUE(WaitUntil(
            [&] {
                try {
                    const std::string found = RunXTool("xdotool search --onlyvisible --pid " +
                                                       std::to_string(program.processId()));
                    mainWindow = found.substr(0, found.find('\n'));
                    return testing::ReadBack(std::stoul(mainWindow)).title.toStdString() == title;
                } catch (const std::runtime_error&) {
                    return false;  // not shown yet
                }
            },
            kLimitMs))
            << "no main window \"" << title << '"';
        RunXTool("xdotool mousemove --window " + mainWindow + " 76 38 click 1");
    }

    std::int64_t Stored() {
        return std::stoll(testing::FirstRow(store.params(), "SELECT COUNT(*) FROM RECETE")[0]);
    }

    /// Waits until the program has stored `count` prescriptions, looking at
    /// the database every 100 ms, as the pharmacy's software would.
    bool WaitUntilStored(std::int64_t count) {
        auto looked = std::chrono::steady_clock::now();
        return WaitUntil(
            [&] {
                if (std::chrono::steady_clock::now() - looked < std::chrono::milliseconds(100)) return false;
                looked = std::chrono::steady_clock::now();
                return Stored() >= count;
            },
            60000);
    }
};

TEST_F(RunningProgramTest, KilledWhileItsBrowserWindowCapturesLeavesOnlyWholePrescriptions) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> morePrescriptions(1, 3);
    std::uniform_int_distribution<int> moment(0, 100);
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        StartTakingSignal(SIGTERM);
        ASSERT_NO_FATAL_FAILURE(OpenBrowserWindow());
        const std::int64_t before = Stored();
        const std::int64_t enough = before + morePrescriptions(random);
        ASSERT_TRUE(WaitUntilStored(enough))
            << "the program stored " << Stored() - before << " prescriptions in a minute";
        // A moment soon after the next saved page has gone out: while the
        // program reads it, writes the prescription, or has just done so.
        const int served = site.savedPagesServed;
        ASSERT_TRUE(WaitUntil([&] { return site.savedPagesServed > served; }, 60000));
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
        ASSERT_TRUE(program.waitForFinished(kLimitMs));

        EXPECT_EQ(testing::WholePrescriptionProblems(store.params(), site.LinesOfPages()), "");
    }
}

/// The processes descended from `pid` (the web engine's zygote and its page
/// processes), from /proc.
std::vector<qint64> Descendants(qint64 pid) {
    std::multimap<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) children.emplace(fields[1].toLongLong(), entry.toLongLong());
    }
    std::vector<qint64> found;
    std::vector<qint64> open{pid};
    while (!open.empty()) {
        const qint64 parent = open.back();
        open.pop_back();
        for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
            found.push_back(it->second);
            open.push_back(it->second);
        }
    }
    return found;
}

QByteArray ProcFile(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(RunningProgramTest, PasswordAndPageDataStayInsideItsProcesses) {
    const QByteArray password = "gizli-parola-7391";
    environmentPassword = QString::fromLatin1(password);
    program.setWorkingDirectory(QString::fromStdString(settings.path().string()));
    // A core file, were one written, would go into the working folder.
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    rlimit before{};
    getrlimit(RLIMIT_CORE, &before);
    setrlimit(RLIMIT_CORE, &unlimited);
    StartTakingSignal(SIGTERM);
    setrlimit(RLIMIT_CORE, &before);
    ASSERT_NO_FATAL_FAILURE(OpenBrowserWindow());
    ASSERT_TRUE(WaitUntilStored(1));

    const std::vector<qint64> started = Descendants(program.processId());
    ASSERT_FALSE(started.empty()) << "the web engine started no process";
    for (const qint64 pid : started) {
        const QByteArray environment = ProcFile(pid, "environ");
        EXPECT_FALSE(environment.isEmpty()) << "cannot read the environment of " << ProcFile(pid, "cmdline").constData();
        EXPECT_FALSE(environment.contains("ISC_PASSWORD=")) << ProcFile(pid, "cmdline").constData();
        EXPECT_FALSE(environment.contains(password)) << ProcFile(pid, "cmdline").constData();
    }
    // The program's own first environment: unreadable to others once it is
    // not dumpable; where it can be read (root), the password is overwritten.
    EXPECT_FALSE(ProcFile(program.processId(), "environ").contains(password));
    for (const qint64 pid : std::vector<qint64>{program.processId(), started.front()})
        EXPECT_TRUE(ProcFile(pid, "limits").contains(QByteArray("Max core file size        0                    0")))
            << ProcFile(pid, "limits").constData();

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGSEGV), 0);
    ASSERT_TRUE(program.waitForFinished(kLimitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    const QStringList cores = QDir(QString::fromStdString(settings.path().string()))
                                  .entryList({QStringLiteral("core*")}, QDir::Files);
    EXPECT_TRUE(cores.isEmpty()) << cores.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace kavlora
