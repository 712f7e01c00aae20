#pragma once

#include <QObject>
#include <chrono>
#include <vector>

#include "CaptureJournal.h"
#include "KeptCaptures.h"
#include "PageCapture.h"

class QTimer;

namespace kavlora {

/// The program's captures that wait for the database. A browser window's
/// capture whose write fails for a reason that passes is kept here with the
/// pages it needs and told at once; the kept captures are stored in the
/// order they came, through the same page capture, once the database takes
/// writes again: tried every RetryPeriod while any wait, before each new
/// capture (which waits behind them), and at the program's start. A kept
/// capture whose prescription the database already holds is not stored
/// twice. One the database refuses outright is told, its pages go to the
/// journal, and the next follows.
class WaitingCaptures : public QObject {
    Q_OBJECT

public:
    /// `notice` is told of every kept and every stored capture.
    WaitingCaptures(Database& database, Query& generatorQuery, RecordNotice notice, KeptCaptures kept,
                    CaptureJournal journal, QObject* parent = nullptr);

    /// In UserDataFolder()/bekleyen-receteler.
    static KeptCaptures UserFolder();

    /// How long a kept capture waits before it is tried again.
    std::chrono::milliseconds RetryPeriod{15000};

    /// Keeps `pages`, the pages of a capture that waits, and tells the
    /// pharmacist. Throws std::runtime_error, naming the cause, when they
    /// cannot be kept.
    void Keep(const std::vector<KeptPage>& pages, const CaptureWaits& waits);
    /// Stores the kept captures oldest first, up to one that must wait
    /// longer. True when none is left. Not entered again while a box of it is
    /// open: false then, so that a new capture waits behind.
    bool StoreWaiting();
    /// How many captures wait.
    int count() const { return count_; }

signals:
    void countChanged(int waiting);

private:
    /// Hands one kept capture's pages to a page capture of its own. False
    /// when it must wait longer.
    bool StoreOne(const std::vector<KeptPage>& pages);
    /// Puts a kept capture's pages into the journal, "hata-" before their kinds.
    void Journal(const std::vector<KeptPage>& pages);
    void Counted();

    Database& database_;
    Query& generatorQuery_;
    RecordNotice notice_;
    KeptCaptures kept_;
    CaptureJournal journal_;
    QTimer* retry_;
    int count_ = 0;
    bool storing_ = false;
};

}  // namespace kavlora
