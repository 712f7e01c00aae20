// The web engine's environment for the tests, set before main() makes the
// application object (tests/support/QtTestMain.cpp): no display and no GPU,
// no sandbox, which the engine refuses to start as root, and user data and
// cache folders of this process alone, removed at its end: the browser's
// profile and the capture journal live there, and tests run side by side.
#include <QCoreApplication>
#include <filesystem>

#include "TempDatabase.h"

namespace {

[[maybe_unused]] const bool kWebEngineEnvironment = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static const kavlora::testing::TempDir userFolders;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((userFolders.path() / "data").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((userFolders.path() / "cache").string()));
    return true;
}();

}  // namespace
