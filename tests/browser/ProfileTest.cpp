// What the browser remembers from one run of the program to the next: the
// cookies the web application marks as lasting (a remembered login), in the
// user's data folder. Session cookies end with the run; no page is kept on
// disk, and what a page stores is gone at the next start. The demo remembers
// in folders of its own, which the program never sees. Each run is a process
// of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
        // What a page stores in the browser: a patient's name.
        application.server.Get("/yerel-yaz", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body><script>localStorage.setItem('hasta', 'Şükrü Öztürk');"
                            "document.write('yazıldı');</script></body></html>",
                            "text/html; charset=utf-8");
        });
        application.server.Get("/yerel-oku", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body><script>document.write('okunan: ' + localStorage.getItem('hasta'));"
                            "</script></body></html>",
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

    /// The files under the test's home that hold `text`.
    QStringList FilesHolding(const QByteArray& text) const {
        QStringList found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
            if (!entry.is_regular_file()) continue;
            QFile file(QString::fromStdString(entry.path().string()));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) found << file.fileName();
        }
        return found;
    }
};

TEST_F(ProfileTest, LastingCookiesStayForTheNextRunSessionCookiesPagesAndStoredDataDoNot) {
    EXPECT_EQ(Open("/giris"), QStringLiteral("Giriş yapıldı"));
    EXPECT_EQ(Open("/kim"), QStringLiteral("Çerezler: hatirla=evet."));
    EXPECT_TRUE(HasFiles(Folder("data") + QStringLiteral("/Kavlora/tarayici")));

    EXPECT_EQ(Open("/yerel-yaz"), QStringLiteral("yazıldı"));
    EXPECT_EQ(Open("/yerel-oku"), QStringLiteral("okunan: null"));
    // No page's text, nor what a page stored, is left on disk; there is no disk cache.
    EXPECT_FALSE(HasFiles(Folder("cache") + QStringLiteral("/Kavlora")));
    EXPECT_EQ(FilesHolding("Giriş yapıldı"), QStringList());
    EXPECT_EQ(FilesHolding("Şükrü Öztürk"), QStringList());
}

TEST_F(ProfileTest, TheDemoRemembersApartFromTheProgram) {
    EXPECT_EQ(Open("/giris", Edition::Demo), QStringLiteral("Giriş yapıldı"));
    EXPECT_TRUE(HasFiles(Folder("data") + QStringLiteral("/Kavlora Deneme/tarayici")));
    EXPECT_FALSE(QDir(Folder("data") + QStringLiteral("/Kavlora")).exists());
    EXPECT_FALSE(QDir(Folder("cache") + QStringLiteral("/Kavlora")).exists());

    // The program does not know the demo's login, and the demo still does.
    EXPECT_EQ(Open("/kim"), QStringLiteral("Çerezler: ."));
    EXPECT_EQ(Open("/kim", Edition::Demo), QStringLiteral("Çerezler: hatirla=evet."));
}

}  // namespace
}  // namespace kavlora::testing
