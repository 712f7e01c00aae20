/*
 * Works through a folder of kept captures, oldest first. Keep adds to the folder; StoreWaiting,
 * called from outside or by the retry timer, reads the front capture, hands its pages to StoreOne
 * and forgets it once it is stored or refused. The folder itself is the queue, so nothing but the
 * last count and the running flag is held in memory. Counted follows each change, to set the timer
 * and report the number.
 */
#include "WaitingCaptures.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>
#include <utility>

#include "BrowserPage.h"
#include "Messages.h"
#include "PageText.h"
#include "QtText.h"
#include "StartAddress.h"

namespace kavlora {

WaitingCaptures::WaitingCaptures(Database& database, Query& generatorQuery, RecordNotice notice,
                                 KeptCaptures kept, CaptureJournal journal, QObject* parent)
    : QObject(parent),
      database_(database),
      generatorQuery_(generatorQuery),
      notice_(std::move(notice)),
      kept_(std::move(kept)),
      journal_(std::move(journal)),
      retry_(new QTimer(this)) {
    // Single shot: Counted starts it again after each attempt that leaves captures behind. The
    // constructor does not look into the folder, so captures from an earlier run get no timer
    // until StoreWaiting or Keep is called.
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, [this] { Guarded([this] { StoreWaiting(); }); });
}

KeptCaptures WaitingCaptures::UserFolder() {
    return KeptCaptures(QDir(UserDataFolder()).filePath(QStringLiteral("bekleyen-receteler")));
}

void WaitingCaptures::Keep(const std::vector<KeptPage>& pages, const CaptureWaits& waits) {
    kept_.Keep(pages);
    Counted();
    if (notice_) notice_(0, waits.notice(), waits.cause());
}

bool WaitingCaptures::StoreWaiting() {
    // A message box runs the event loop, in which the timer or a new capture can call this again;
    // a second pass would handle the same front capture twice.
    if (storing_) return false;
    storing_ = true;
    // Runs on every way out, exceptions included, so that the flag cannot stay set and block later
    // attempts, and the timer is armed again.
    struct Done {
        WaitingCaptures& waiting;
        ~Done() {
            waiting.storing_ = false;
            waiting.Counted();
        }
    } done{*this};
    // Listed again after each: a capture kept while a box was open joins the end.
    for (std::vector<QString> waiting = kept_.Waiting(); !waiting.empty(); waiting = kept_.Waiting()) {
        const QString capture = waiting.front();
        std::vector<KeptPage> pages;
        try {
            pages = kept_.Pages(capture);
        } catch (const std::exception& error) {
            // Moved away before the message, as the loop always takes the front capture and would
            // otherwise meet this one again.
            const QString aside = kept_.SetAside(capture);
            ShowMessageText(error.what() + FromQString(QStringLiteral("\rReçete kaydedilmedi; sayfaları şu klasörde "
                                                                      "duruyor, destek aldığınız bayiye verin:\r") +
                                                       aside));
            continue;
        }
        if (!StoreOne(pages)) return false;
        // Only after StoreOne is done: if the program ends in between, the capture is tried again,
        // and skipHeldPrescription keeps it from being stored twice.
        kept_.Forget(capture);
        Counted();
    }
    return true;
}

bool WaitingCaptures::StoreOne(const std::vector<KeptPage>& pages) {
    PageCapture capture(database_, generatorQuery_, notice_);
    // A new capture has the kept ones stored before it; this one is itself the front of that
    // queue, so it reports them as done.
    capture.storeWaitingFirst = [] { return true; };
    capture.skipHeldPrescription = true;
    try {
        for (const KeptPage& kept : pages) {
            capture.SetPageOrigin(PageOrigin(kept.page.address));
            capture.ProcessCompletedPage(SerializePageText(kept.page.html));
        }
    } catch (const CaptureWaits&) {
        // The folder stays as it is, and StoreWaiting stops here so that later captures do not
        // overtake this one.
        return false;
    } catch (const SilentAbort&) {
        // Refused outright, and told: support replays it from the journal.
        Journal(pages);
    } catch (const std::exception& error) {
        ShowMessageText(error.what());
        // Falls through to true: another attempt would not help, and the captures behind it must
        // not be held up.
        Journal(pages);
    }
    return true;
}

void WaitingCaptures::Journal(const std::vector<KeptPage>& pages) {
    for (const KeptPage& kept : pages) {
        try {
            journal_.Keep(kept.page.html, kFailedCaptureKind + QLatin1Char('-') + kept.kind,
                          QDateTime::currentDateTime(), kept.page.address);
        } catch (const std::exception& error) {
            ShowMessageText(error.what());
            return;
        }
    }
}

void WaitingCaptures::Counted() {
    const int count = static_cast<int>(kept_.Waiting().size());
    // A running timer is left alone, or captures kept in quick succession would push the next
    // attempt further and further back.
    if (count > 0 && !retry_->isActive()) retry_->start(RetryPeriod);
    if (count == 0) retry_->stop();
    if (std::exchange(count_, count) != count) emit countChanged(count);
}

}  // namespace kavlora
