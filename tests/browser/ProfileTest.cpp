// The browser remembers like a browser from one run of the program to the
// next: the cookies the web application marks as lasting (a remembered
// login) and its cache, in the user's data folder; session cookies end with
// the run. Each run is a process of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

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
            res.set_content("<html><body>Çerezler: " + req.get_header_value("Cookie") + "</body></html>",
                            "text/html; charset=utf-8");
        });
        application.start();
    }

    /// One run of the program's browser on `path`: the page's text.
    QString Run(const char* path) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Folder("data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), Folder("cache"));
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral(KAVLORA_PROFILE_RUN), {application.Address(path)});
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        return QString::fromUtf8(run.readAllStandardOutput());
    }

    QString Folder(const char* name) const { return QString::fromStdString((home.path() / name).string()); }

    static bool HasFiles(const QString& folder) {
        return QDir(folder).exists() && !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

TEST_F(ProfileTest, LastingCookiesAndTheCacheStayForTheNextRunSessionCookiesDoNot) {
    EXPECT_EQ(Run("/giris"), QStringLiteral("Giriş yapıldı"));
    EXPECT_EQ(Run("/kim"), QStringLiteral("Çerezler: hatirla=evet"));
    EXPECT_TRUE(HasFiles(Folder("data") + QStringLiteral("/Kavlora/tarayici")));
    EXPECT_TRUE(HasFiles(Folder("cache") + QStringLiteral("/Kavlora")));
}

}  // namespace
}  // namespace kavlora::testing
