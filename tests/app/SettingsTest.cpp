#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "Connection.h"
#include "Settings.h"
#include "TempDatabase.h"

using kavlora::testing::TempDir;

namespace {

/// Settings of both scopes in a fresh folder per test, so Qt's settings cache
/// never answers from an earlier case.
class SettingsFolder {
public:
    SettingsFolder() {
        const QString path = QString::fromStdString(dir_.path().string());
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, path);
    }
    /// Writes organisation/application.conf as an administrator would.
    std::filesystem::path Write(const std::string& organisation, const std::string& application,
                                const std::string& content) const {
        const std::filesystem::path file = Path(organisation, application);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    std::filesystem::path Path(const std::string& organisation, const std::string& application) const {
        return dir_.path() / organisation / (application + ".conf");
    }

private:
    TempDir dir_;
};

std::optional<std::string> FileContent(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

struct LocationCase {
    const char* name;
    std::optional<std::string> systemSettings;  // ZENTRIVO/ECZANE; none: no such settings
    std::string argument;
    std::string expectedName;
};

// Names the case in test listings.
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class DatabaseLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(DatabaseLocationTest, SystemSettingsAndArgumentSelectTheDatabase) {
    const LocationCase& c = GetParam();
    const SettingsFolder folder;
    if (c.systemSettings) folder.Write("ZENTRIVO", "ECZANE", *c.systemSettings);

    EXPECT_EQ(kavlora::DatabaseNameFor(kavlora::ReadDatabaseLocation(c.argument)), c.expectedName);
    // Only read: nothing is created or changed.
    EXPECT_EQ(FileContent(folder.Path("ZENTRIVO", "ECZANE")), c.systemSettings);
}

const std::string kServerFile = "C:\\ZENVORA\\DATABASE\\ECZANE_AKTARIM.FDB";

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseLocationTest,
    ::testing::Values(
        LocationCase{"NoSettings", std::nullopt, "", kavlora::kLocalDatabasePath},
        LocationCase{"ServerWithoutName", "[General]\nDatabase=2\nServername=\n", "",
                     kavlora::kLocalDatabasePath},
        LocationCase{"LocalWithServerName", "[General]\nDatabase=1\nServername=SRV\n", "",
                     kavlora::kLocalDatabasePath},
        LocationCase{"Server", "[General]\nDatabase=2\nServername=SRV\n", "", "SRV:" + kServerFile},
        LocationCase{"TurkishServerName", "[General]\nDatabase=2\nServername=ECZANE-\xC5\x9E\n", "",
                     "ECZANE-\xC5\x9E:" + kServerFile},
        LocationCase{"ArgumentOverridesAll", "[General]\nDatabase=2\nServername=SRV\n",
                     "D:\\DATA\\TEST.FDB", "D:\\DATA\\TEST.FDB"}));

struct CredentialsCase {
    const char* name;
    std::optional<std::string> userSettings;  // Kavlora/Kavlora
    std::optional<std::string> environmentPassword;
    std::string userName;  // code page 1254
    std::string password;  // code page 1254
};

// Names the case in test listings.
void PrintTo(const CredentialsCase& c, std::ostream* os) { *os << c.name; }

class CredentialsTest : public ::testing::TestWithParam<CredentialsCase> {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet("ISC_PASSWORD")) saved_ = qgetenv("ISC_PASSWORD");
    }
    void TearDown() override {
        if (saved_)
            qputenv("ISC_PASSWORD", *saved_);
        else
            qunsetenv("ISC_PASSWORD");
    }

private:
    std::optional<QByteArray> saved_;
};

TEST_P(CredentialsTest, UserFromSettingsPasswordFromEnvironmentOrKeychain) {
    const CredentialsCase& c = GetParam();
    const SettingsFolder folder;
    if (c.userSettings) folder.Write("Kavlora", "Kavlora", *c.userSettings);
    if (c.environmentPassword)
        qputenv("ISC_PASSWORD", QByteArray::fromStdString(*c.environmentPassword));
    else
        qunsetenv("ISC_PASSWORD");

    const kavlora::Credentials credentials = kavlora::ReadCredentials(kavlora::TakeEnvironmentPassword());
    EXPECT_EQ(credentials.userName, c.userName);
    EXPECT_EQ(credentials.password, c.password);
    EXPECT_FALSE(qEnvironmentVariableIsSet("ISC_PASSWORD")) << "the password stays for the processes started later";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialsTest,
    ::testing::Values(
        CredentialsCase{"Defaults", std::nullopt, "masterkey", "SYSDBA", "masterkey"},
        CredentialsCase{"EmptyUserSetting", "[General]\nDatabaseUser=\n", "k", "SYSDBA", "k"},
        CredentialsCase{"UserFromSettings", "[General]\nDatabaseUser=ECZACI\n", "\xC5\x9F" "ifre",
                        "ECZACI", "\xFE" "ifre"},
        // No keychain, or one without this user: no password, and no complaint.
        CredentialsCase{"NoPasswordAnywhere", "[General]\nDatabaseUser=kavlora-test-nobody\n",
                        std::nullopt, "kavlora-test-nobody", ""}));

}  // namespace
