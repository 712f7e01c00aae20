// main() of the tests that need widgets: a real (offscreen) application
// object, settings kept in a temporary folder, and no message box that could
// block: a box nobody records fails the running test.
#include <gtest/gtest.h>

#include <QSettings>

#include "Application.h"
#include "Messages.h"
#include "TempDatabase.h"

int main(int argc, char** argv) {
    // Test discovery runs without the platform that `make test` chooses.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kavlora::GuardedApplication app(argc, argv);
    kavlora::SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);

    // Never the settings of the machine or the user running the tests.
    const kavlora::testing::TempDir settings;
    const QString settingsPath = QString::fromStdString(settings.path().string());
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, settingsPath);

    kavlora::SetMessageSink([](const kavlora::MessageRequest& request) {
        ADD_FAILURE() << "unexpected message box: " << request.text;
        return request.defaultButton;
    });
    const int result = RUN_ALL_TESTS();
    kavlora::SetMessageSink(nullptr);
    kavlora::testing::ShutDownEngineAndRemoveItsFolders();
    return result;
}
