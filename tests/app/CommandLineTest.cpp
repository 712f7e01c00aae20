/*
 * Passes argument lists to ParseCommandLine and compares the password flag, database name, unknown
 * option, help and version with what a table of cases expects. One test body serves the whole
 * table and puts a program name before the arguments, as a real start does. The cases fix the
 * rules on position: what may name the database, and what "--" changes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CommandLine.h"

using kavlora::ParseCommandLine;

namespace {

struct CommandLineCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program name
    bool setPassword;
    std::string databaseArgument;
    std::string unknownOption;
    // Defaulted, so that rows expecting neither help nor version can end early; a row for version
    // has to spell out help as false first.
    bool help = false;
    bool version = false;
};

// Names the case in test listings.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, FirstArgumentNamesTheDatabaseUnlessItIsAnOption) {
    const CommandLineCase& c = GetParam();
    std::vector<const char*> argv{"kavlora"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // No null pointer ends this argv, so the count is its only bound: {"--version"} arrives as two
    // entries.
    const kavlora::CommandLine result = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(result.setPassword, c.setPassword);
    EXPECT_EQ(result.databaseArgument, c.databaseArgument);
    EXPECT_EQ(result.unknownOption, c.unknownOption);
    EXPECT_EQ(result.help, c.help);
    EXPECT_EQ(result.version, c.version);
}

// An option in first place leaves the database unnamed: "--set-password" followed by "/data/E.FDB"
// gives "". A leading "--" makes the argument after it the name, even "--E.FDB", and a later
// "--help" is then no option. Of two unknown options the first is reported, so "--bogus" and
// "--other" give "--bogus".
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, false, "", ""},
        CommandLineCase{"DatabaseName", {"D:\\DATA\\TEST.FDB"}, false, "D:\\DATA\\TEST.FDB", ""},
        CommandLineCase{"OnlyTheFirstArgument", {"SRV:C:\\DATA\\E.FDB", "ignored"}, false,
                        "SRV:C:\\DATA\\E.FDB", ""},
        CommandLineCase{"SetPassword", {"--set-password"}, true, "", ""},
        CommandLineCase{"NameAfterAnOptionIsNoDatabase", {"--set-password", "/data/E.FDB"}, true, "", ""},
        CommandLineCase{"OptionAfterTheDatabase", {"/data/E.FDB", "--set-password"}, true,
                        "/data/E.FDB", ""},
        CommandLineCase{"UnknownOptions", {"--bogus", "--other"}, false, "", "--bogus"},
        CommandLineCase{"SingleDashIsAName", {"-x.fdb"}, false, "-x.fdb", ""},
        CommandLineCase{"HelpAfterTheDatabase", {"/data/E.FDB", "--help"}, false, "/data/E.FDB", "", true},
        CommandLineCase{"HelpBesideAnUnknownOption", {"--bogus", "--help"}, false, "", "--bogus", true},
        CommandLineCase{"Version", {"--version"}, false, "", "", false, true},
        CommandLineCase{"OptionLookingNameAfterTheEnd", {"--", "--E.FDB"}, false, "--E.FDB", ""},
        CommandLineCase{"NoOptionsAfterTheEnd", {"--", "/data/E.FDB", "--help"}, false, "/data/E.FDB", ""},
        CommandLineCase{"EndAfterTheFirstArgumentNamesNothing", {"--set-password", "--", "/data/E.FDB"}, true,
                        "", ""}));

}  // namespace
