// The browser remembers like a browser from one run of the program to the
// next: the cookies the web application marks as lasting (a remembered
// login) and its cache, in the user's data folder; session cookies end with
// the run. The demo remembers in folders of its own, which the program never
// sees. Each run is a process of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "Edition.h"
#include "LoopbackServer.h"
#include "TempDatabase.h"

namespace kavlora::testing {
namespace {

class ProfileTest : public ::testing::Test {
protected:
    LoopbackServer application;
    TempDir home;

    void SetUp() override {
        application.server.Get("/giris", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "oturum=acik; Path=/");
            res.set_header("Set-Cookie", "hatirla=evet; Max-Age=86400; Path=/");
            res.set_header("Cache-Control", "max-age=86400");
            res.set_content("<html><body>Giriş yapıldı</body></html>", "text/html; charset=utf-8");
        });
        application.server.Get("/kim", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Cache-Control", "no-store");
            res.set_content("<html><body>Çerezler: " + req.get_header_value("Cookie") + ".</body></html>",
                            "text/html; charset=utf-8");
        });
        application.start();
    }

    /// One run of the program's browser, or of the demo's, on `path`: the page's text.
    QString Open(const char* path, Edition edition = Edition::Program) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Folder("data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), Folder("cache"));
        environment.remove(QStringLiteral("KAVLORA_DEMO"));
        if (edition == Edition::Demo) environment.insert(QStringLiteral("KAVLORA_DEMO"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KAVLORA_PROFILE_RUN), {application.Address(path)});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString Folder(const char* name) const { return QString::fromStdString((home.path() / name).string()); }

    static bool HasFiles(const QString& folder) {
        return QDir(folder).exists() && !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

TEST_F(ProfileTest, LastingCookiesAndTheCacheStayForTheNextRunSessionCookiesDoNot) {
    EXPECT_EQ(Open("/giris"), QStringLiteral("Giriş yapıldı"));
    EXPECT_EQ(Open("/kim"), QStringLiteral("Çerezler: hatirla=evet."));
    EXPECT_TRUE(HasFiles(Folder("data") + QStringLiteral("/Kavlora/tarayici")));
    EXPECT_TRUE(HasFiles(Folder("cache") + QStringLiteral("/Kavlora")));
}

TEST_F(ProfileTest, TheDemoRemembersApartFromTheProgram) {
    EXPECT_EQ(Open("/giris", Edition::Demo), QStringLiteral("Giriş yapıldı"));
    EXPECT_TRUE(HasFiles(Folder("data") + QStringLiteral("/Kavlora Deneme/tarayici")));
    EXPECT_TRUE(HasFiles(Folder("cache") + QStringLiteral("/Kavlora Deneme")));
    EXPECT_FALSE(QDir(Folder("data") + QStringLiteral("/Kavlora")).exists());
    EXPECT_FALSE(QDir(Folder("cache") + QStringLiteral("/Kavlora")).exists());

    // The program does not know the demo's login, and the demo still does.
    EXPECT_EQ(Open("/kim"), QStringLiteral("Çerezler: ."));
    EXPECT_EQ(Open("/kim", Edition::Demo), QStringLiteral("Çerezler: hatirla=evet."));
}

}  // namespace
}  // namespace kavlora::testing
