// The web engine's environment for the tests, set before main() makes the
// application object (tests/support/QtTestMain.cpp): no display and no GPU,
// and no sandbox, which the engine refuses to start as root.
#include <QCoreApplication>

namespace {

[[maybe_unused]] const bool kWebEngineEnvironment = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

}  // namespace
