#include "RecordNotice.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "FrmRecInfo.h"
#include "PlainText.h"
#include "Messages.h"
#include "QtText.h"

namespace kavlora {
namespace {

QPointer<TFrmRecInfo>& Instance() {
    static QPointer<TFrmRecInfo> instance;
    return instance;
}

RecordNoticeListener& Listener() {
    static RecordNoticeListener listener;
    return listener;
}

std::chrono::milliseconds& Period() {
    static std::chrono::milliseconds period = kRecordNoticePeriod;
    return period;
}

TFrmRecInfo& CreatedInstance() {
    QPointer<TFrmRecInfo>& instance = Instance();
    if (instance.isNull()) {
        // Owned by the application object: destroyed when it goes, while
        // widgets can still be destroyed.
        static const bool cleanupRegistered = [] {
            qAddPostRoutine(DestroyRecordNotice);
            return true;
        }();
        (void)cleanupRegistered;
        instance = new TFrmRecInfo();
        instance->Timer1->setInterval(Period());
    }
    return *instance;
}

/// A line wider than the label ends at a word with "…" instead of being cut
/// off inside a letter; a single word wider than the label ends where it
/// must, with "…".
QString FitLine(const QString& line, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(line) <= width) return line;
    const QString ellipsis = QStringLiteral("…");
    QString shown = line;
    for (int blank = shown.lastIndexOf(u' '); blank > 0; blank = shown.lastIndexOf(u' ')) {
        shown.truncate(blank);
        if (metrics.horizontalAdvance(shown + ellipsis) <= width) return shown + ellipsis;
    }
    return metrics.elidedText(line, Qt::ElideRight, width);
}

/// The notice's text as the label can show it; the whole text is its tooltip.
void ShowText(QLabel& label, const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) line = FitLine(line, label.fontMetrics(), label.contentsRect().width());
    label.setText(lines.join(u'\n'));
    label.setToolTip(AsPlainText(text));
}

}  // namespace

void ShowRecordNotice(PrescriptionKind kind, const std::string& text, const std::string& findings) {
    TFrmRecInfo& window = CreatedInstance();
    // Findings wait for the pharmacist: a notice without any leaves them showing.
    if (!(window.isVisible() && window.HoldsFindings() && findings.empty())) {
        window.NoticeKind = kind;
        ShowText(*window.RxLabel1, ToQString(LineFeeds(text)));
        window.SetFindings(ToQString(LineFeeds(findings)));
    }
    // Hidden → visible raises FormShow; a window still showing stays as it is
    // (Qt 6.8 shows a visible dialog again when asked, with a new FormShow).
    if (!window.isVisible()) window.show();
    if (const RecordNoticeListener& listener = Listener()) listener(kind);
}

RecordNoticeListener SetRecordNoticeListener(RecordNoticeListener listener) {
    RecordNoticeListener previous = std::move(Listener());
    Listener() = std::move(listener);
    return previous;
}

void SetRecordNoticePeriod(std::chrono::milliseconds period) {
    Period() = period;
    if (TFrmRecInfo* window = Instance()) window->Timer1->setInterval(period);
}

TFrmRecInfo* RecordNoticeWindow() { return Instance(); }

void DestroyRecordNotice() { delete Instance().data(); }

}  // namespace kavlora
