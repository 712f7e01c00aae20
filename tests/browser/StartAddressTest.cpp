// Where the browser window starts: the web application's host from the
// environment, the user's setting or the demo site's address.
#include <gtest/gtest.h>

#include <QSettings>

#include "StartAddress.h"

namespace kavlora {
namespace {

// Checks how the browser's host is chosen, how a host setting becomes addresses to open, and which
// addresses count as the application's. The host cases work through state outside the test, the
// KAVLORA_SSK_HOST variable and the user's SskHost setting, which the fixture's teardown clears or
// puts back. The other tests pass their setting as an argument and touch neither.
struct HostCase {
    const char* name;
    const char* environment;  ///< nullptr: not set
    const char* setting;      ///< nullptr: not set
    const char* host;
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class SskHostTest : public ::testing::TestWithParam<HostCase> {
protected:
    QSettings user{QSettings::UserScope, QStringLiteral("Kavlora"), QStringLiteral("Kavlora")};
    // Read while the fixture is constructed, before the test body unsets the variable.
    const QByteArray saved = qgetenv("KAVLORA_SSK_HOST");

    void TearDown() override {
        user.remove(QStringLiteral("SskHost"));
        qputenv("KAVLORA_SSK_HOST", saved);
        // qgetenv gives an empty array for an unset variable too, so an empty value is turned back
        // into no variable at all.
        if (saved.isEmpty()) qunsetenv("KAVLORA_SSK_HOST");
    }
};

TEST_P(SskHostTest, HostComesFromTheEnvironmentThenTheSettingThenTheDemoSite) {
    const HostCase& c = GetParam();
    // Cleared first, so a row with a null environment does not pick up a value from the calling
    // shell.
    qunsetenv("KAVLORA_SSK_HOST");
    if (c.environment) qputenv("KAVLORA_SSK_HOST", c.environment);
    if (c.setting) user.setValue(QStringLiteral("SskHost"), QString::fromUtf8(c.setting));
    user.sync();
    EXPECT_EQ(SskHost(), QString::fromUtf8(c.host));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SskHostTest,
    ::testing::Values(HostCase{"Default", nullptr, nullptr, "127.0.0.1:8080"},
                      HostCase{"Setting", nullptr, "recete.example.org", "recete.example.org"},
                      HostCase{"Environment", "127.0.0.1:9090", nullptr, "127.0.0.1:9090"},
                      HostCase{"EnvironmentBeforeSetting", "127.0.0.1:9090", "eczane.example.tr",
                               "127.0.0.1:9090"}),
    [](const auto& test) { return std::string(test.param.name); });

// The lists are compared in order, so swapping the two schemes fails.
TEST(StartAddressesTest, HttpBeforeHttpsBothWithThePathEczane) {
    EXPECT_EQ(StartAddresses(QStringLiteral("10.0.0.5:8443")),
              (QStringList{QStringLiteral("http://10.0.0.5:8443/eczane"),
                           QStringLiteral("https://10.0.0.5:8443/eczane")}));
}

// Commas and runs of blanks both separate hosts, and outer blanks vanish: this string yields
// exactly three entries, ports kept.
TEST(StartAddressesTest, TheFirstOfSeveralHostsIsOpened) {
    EXPECT_EQ(SskHosts(QStringLiteral(" recete.example.org:8443, rapor.example.org  10.0.0.5 ")),
              (QStringList{QStringLiteral("recete.example.org:8443"), QStringLiteral("rapor.example.org"),
                           QStringLiteral("10.0.0.5")}));
    // A null setting gives no hosts, not one empty host.
    EXPECT_TRUE(SskHosts(QString()).isEmpty());
}

// Only the application's pages are read: same scheme family, host and port.
TEST(SskAddressTest, OriginMustBeOneOfTheApplicationsHosts) {
    // A host set without a port matches port 80 for http and 443 for https, so https on 8443 is
    // refused. A host set with a port accepts either scheme on that port only. The host must match
    // as a whole, whatever its case; a longer name or a mention in the query does not count.
    const struct {
        const char* url;
        const char* setting;
        bool application;
    } cases[] = {
        {"http://127.0.0.1:8080/eczane/kaydet", "127.0.0.1:8080", true},
        {"https://127.0.0.1:8080/eczane", "127.0.0.1:8080", true},
        {"http://127.0.0.2:8080/eczane", "127.0.0.1:8080", false},
        {"http://127.0.0.1:8081/eczane", "127.0.0.1:8080", false},
        {"http://127.0.0.1/eczane", "127.0.0.1:8080", false},
        {"http://RECETE.example.org/x", "recete.example.org", true},
        {"http://recete.example.org:80/x", "recete.example.org", true},
        {"https://recete.example.org/x", "recete.example.org", true},
        {"https://recete.example.org:8443/x", "recete.example.org", false},
        {"http://recete.example.org.kotu.example/x", "recete.example.org", false},
        {"http://kotu.example/?recete.example.org", "recete.example.org", false},
        {"http://rapor.example.org/x", "recete.example.org, rapor.example.org", true},
        {"file:///home/eczaci/kaydedildi.html", "127.0.0.1:8080", false},
        {"data:text/html,RECETE KAYDEDILDI.", "127.0.0.1:8080", false},
        {"about:blank", "127.0.0.1:8080", false},
        {"http://127.0.0.1:8080/", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSskAddress(QUrl(QString::fromLatin1(c.url)), QString::fromLatin1(c.setting)), c.application)
            << c.url << " with " << c.setting;
    }
    // The origin has the host in lower case and the scheme's default port written out, without
    // path or query.
    EXPECT_EQ(PageOrigin(QUrl(QStringLiteral("https://Recete.example.org/a?b"))), "https://recete.example.org:443");
}

}  // namespace
}  // namespace kavlora
