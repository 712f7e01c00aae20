// browser_profile_run URL: one run of the program's browser, for the tests of
// what it remembers from one run to the next. Opens URL in a page of the
// program's web profile, prints the page's text on standard output and ends
// as the program ends. Exit status 1 when the page did not load. Runs as the
// demo when the environment asks for it, as the program does.
#include <QApplication>
#include <QWebEnginePage>
#include <cstdio>
#include <optional>

#include "BrowserPage.h"
#include "Edition.h"
#include "WaitUntil.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    kavlora::NameApplication(kavlora::EditionAsked());
    std::optional<QString> text;
    {
        QWebEnginePage page(kavlora::ProgramProfile());
        bool loaded = false;
        QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        page.load(QUrl(QString::fromLocal8Bit(argv[1])));
        if (!kavlora::WaitUntil([&] { return loaded; }, 30000)) return 1;
        page.toPlainText([&](const QString& plain) { text = plain; });
        if (!kavlora::WaitUntil([&] { return text.has_value(); }, 30000)) return 1;
    }
    std::fputs(text->toUtf8().constData(), stdout);
    return 0;
}
