// The program body: reads the command line, settings and credentials, shows
// the main window and runs until it closes. SIGTERM, SIGINT and SIGHUP close
// it too.
// The exit code is 0 in every ending of the program itself.
#include <QString>
#include <cstdio>
#include <memory>
#include <optional>

#include "Application.h"
#include "CommandLine.h"
#include "CoreDumps.h"
#include "Database.h"
#include "Errors.h"
#include "FrmMenu.h"
#include "MessageBoxSink.h"
#include "SetPassword.h"
#include "Settings.h"
#include "TerminationSignals.h"
#include "Version.h"

namespace {

/// Boxes go to the screen; one shown before the main window listens (the
/// connection message), a signal ends it, and with it the program.
kavlora::MessageResult ShowBox(const kavlora::MessageRequest& request) {
    if (kavlora::TerminationSignals::Listening()) return kavlora::ShowQtMessageBox(request);
    const kavlora::TerminationSignals endOnSignal;
    return kavlora::ShowQtMessageBox(request);
}

void RunMainWindow(const std::string& databaseArgument, const std::optional<QString>& environmentPassword) {
    try {
        kavlora::TFrmMenu menu(kavlora::ReadDatabaseLocation(databaseArgument),
                               kavlora::ReadCredentials(environmentPassword));
        const kavlora::TerminationSignals endOnSignal(menu);
        menu.show();
        QApplication::exec();
    } catch (const kavlora::ProgramStop&) {
        // The connection failed and the user has been told.
    }
}

}  // namespace

int main(int argc, char** argv) {
    kavlora::TurnOffCoreDumpsUnlessAsked();
    // Before any other process starts (the web engine's).
    const std::optional<QString> environmentPassword = kavlora::TakeEnvironmentPassword();
    const kavlora::CommandLine commandLine = kavlora::ParseCommandLine(argc, argv);
    if (commandLine.help) {
        std::fputs(kavlora::kUsageText, stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("kavlora %s\n", kavlora::kProgramVersion);
        return 0;
    }
    if (!commandLine.unknownOption.empty()) {
        std::fprintf(stderr, "kavlora: bilinmeyen seçenek %s\n\n%s", commandLine.unknownOption.c_str(),
                     kavlora::kUsageText);
        return 2;
    }
    if (commandLine.setPassword) {
        QCoreApplication app(argc, argv);
        return kavlora::RunSetPassword();
    }
    kavlora::HoldTerminationSignals();
    {
        const std::unique_ptr<kavlora::GuardedApplication> app = kavlora::MakeApplication(argc, argv);
        kavlora::SetUpApplication(*app);
        kavlora::SetMessageSink(ShowBox);
        // A location is the file system's bytes and reaches the client unchanged.
        kavlora::Guarded([&] { RunMainWindow(commandLine.databaseArgument, environmentPassword); });
        kavlora::SetMessageSink(nullptr);  // no boxes once the application is gone
    }
    kavlora::ShutdownDatabaseClient();
    return 0;
}
