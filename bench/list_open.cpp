// The stored prescriptions list on a large store against a small one, in the
// same run: list-open-1m-vs-1k is the time from opening the list window to
// its first rows on the screen, list-memory-1m-vs-1k the memory the open
// window holds (growth from just before it opens), on a million stored
// prescriptions against a thousand. On a store of 100,000: how many rows a
// second the grid scrolls through to the end of the list (which reads every
// row), and grid-sort-100k: sorting the list by the patient's name through
// its grid until the first rows show, against the same statement fetching
// its first rows through the bare store layer.
#include <QAbstractItemModel>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <malloc.h>
#include <vector>

#include "DAOGrid.h"
#include "BenchTiming.h"
#include "Database.h"
#include "FrmRecListSSK.h"
#include "Messages.h"
#include "SortStatement.h"
#include "StoreFill.h"
#include "TempDatabase.h"
#include "WaitUntil.h"

namespace {

using kavlora::bench::Clock;
using kavlora::bench::Median;
using kavlora::bench::Milliseconds;
constexpr int kRounds = 9;
constexpr int kLarge = 1000000;
constexpr int kSmall = 1000;
/// Scrolling reads every row and sorting sorts them all: a store of this size
/// keeps those rounds short.
constexpr int kSortable = 100000;
constexpr int kTimeoutMs = 60000;

/// Memory the process holds from the allocator (blocks in use and mapped
/// ones). Unlike the resident set it goes down again when a window is freed,
/// so each opening is measured on its own.
long HeldBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

struct Store {
    kavlora::testing::TempDatabase file;
    kavlora::Database database;
    explicit Store(int count) {
        database.open(file.params());
        kavlora::bench::FillStore(database, count);
    }
};

struct Opening {
    double milliseconds;
    long heldGrowth;
};

/// Opens the list window on `store`, waits for its first rows to be painted,
/// measures, and closes it again.
Opening OpenList(Store& store, const std::function<void(kavlora::TFrmRecListSSK&)>& whileOpen = {}) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long heldBefore = HeldBytes();
    const Clock::time_point start = Clock::now();
    kavlora::TFrmRecListSSK* window = kavlora::TFrmRecListSSK::Open(store.database);
    kavlora::TDAOGrid* grid = window->DAOGrid1;
    const auto rowsShown = [&] { return grid->model() && grid->model()->rowCount() > 0; };
    if (!kavlora::WaitUntil(rowsShown, kTimeoutMs)) throw std::runtime_error("the list showed no rows");
    // The rows are on the screen once the grid has drawn itself with them.
    grid->viewport()->repaint();
    const Opening opening{Milliseconds(Clock::now() - start), HeldBytes() - heldBefore};
    if (whileOpen) whileOpen(*window);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return opening;
}

/// Rows a second the grid moves through when its scroll bar is dragged to
/// the end again and again until every row is read.
double ScrollRate(kavlora::TFrmRecListSSK& window) {
    kavlora::TDAOGrid* grid = window.DAOGrid1;
    const Clock::time_point start = Clock::now();
    while (!window.QREC.allFetched()) {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        grid->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return window.QREC.rowCount() / seconds;
}

/// The same statement and parameters as `rows`, run on a query of its own
/// until its first batch of rows is read (what the grid needs to show rows).
void FirstRowsBare(kavlora::Database& database, kavlora::QueryDataSet& rows, const std::string& sql) {
    kavlora::Transaction transaction(database);
    transaction.start();
    kavlora::Query query(database, transaction);
    query.setSql(sql);
    for (const char* name : {"KURUM", "AKTAR"}) {
        const kavlora::FieldValue& value = rows.paramByName(name).value();
        kavlora::Param& param = query.paramByName(name);
        if (value.kind == kavlora::FieldValue::Kind::Integer) param.setInteger(value.integer);
        else param.setText(value.text);
    }
    query.open();
    std::vector<kavlora::FieldValue> values(query.fieldCount());
    int read = 0;
    for (; read < kavlora::DataSet::kBatch && !query.eof(); ++read, query.next())
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = query.value(i);
    if (read < kavlora::DataSet::kBatch) throw std::runtime_error("the bare query read too few rows");
    transaction.commit();
}

struct SortTimes {
    std::vector<double> grid, bare;
};

/// Sorts the list by HASTAADSOYAD through its grid (each sort reverses the
/// last) until the first rows are painted, and runs the same statement
/// bare, in turn, the side going first alternating from round to round.
///
/// The grid closes the list's cursor before it runs the new statement, so
/// the bare statement runs with that cursor closed too (closed and opened
/// again outside its timing): the engine sorts markedly faster while another
/// large sorted cursor of the attachment is open (about 200 against 360 ms
/// here), which would compare two different engine states.
SortTimes SortRounds(Store& store) {
    SortTimes times;
    OpenList(store, [&](kavlora::TFrmRecListSSK& window) {
        kavlora::TDAOGrid* grid = window.DAOGrid1;
        const auto gridSort = [&] {
            const Clock::time_point start = Clock::now();
            grid->setSortFieldName(QStringLiteral("HASTAADSOYAD"));
            if (grid->SortFieldName() != QStringLiteral("HASTAADSOYAD")) throw std::runtime_error("the grid did not sort");
            const auto rowsShown = [&] { return grid->model()->rowCount() > 0; };
            if (!kavlora::WaitUntil(rowsShown, kTimeoutMs)) throw std::runtime_error("the sorted list showed no rows");
            grid->viewport()->repaint();
            times.grid.push_back(Milliseconds(Clock::now() - start));
        };
        const auto bareSort = [&](const std::string& sql) {
            window.QREC.close();
            const Clock::time_point start = Clock::now();
            FirstRowsBare(store.database, window.QREC, sql);
            times.bare.push_back(Milliseconds(Clock::now() - start));
            window.QREC.open();
        };
        gridSort();  // the first sort pays for preparing and the collation
        times.grid.clear();
        for (int round = 0; round < kRounds; ++round) {
            // The statement the grid runs next: the window sets no OnSort.
            const std::string next = kavlora::SortStatementBy(window.QREC.sql(), "HASTAADSOYAD", true).sql;
            if (round % 2 == 0) {
                bareSort(next);
                gridSort();
            } else {
                gridSort();
                bareSort(next);
            }
            if (window.QREC.sql() != next) throw std::runtime_error("the grid ran another statement");
        }
    });
    return times;
}

int Run() {
    kavlora::SetMessageSink([](const kavlora::MessageRequest& request) {
        std::fprintf(stderr, "box: %s\n", kavlora::LineFeeds(request.text).c_str());
        return request.defaultButton;
    });
    const Clock::time_point fillStart = Clock::now();
    Store large(kLarge);
    std::printf("list: %d prescriptions stored in %.1f s\n", kLarge, Milliseconds(Clock::now() - fillStart) / 1000);
    Store small(kSmall);
    Store sortable(kSortable);
    // The first window pays for fonts and styles, and the first look at a
    // store for reading its pages from the disk.
    const double smallFirst = OpenList(small).milliseconds;
    const double largeFirst = OpenList(large).milliseconds;

    std::vector<double> smallTimes, largeTimes, smallMemory, largeMemory;
    for (int round = 0; round < kRounds; ++round) {
        const Opening s = OpenList(small);
        const Opening l = OpenList(large);
        smallTimes.push_back(s.milliseconds);
        largeTimes.push_back(l.milliseconds);
        smallMemory.push_back(static_cast<double>(std::max(s.heldGrowth, 1L)));
        largeMemory.push_back(static_cast<double>(std::max(l.heldGrowth, 1L)));
    }
    double rate = 0;
    OpenList(sortable, [&rate](kavlora::TFrmRecListSSK& window) { rate = ScrollRate(window); });
    const SortTimes sort = SortRounds(sortable);

    const double timeRatio = Median(largeTimes) / Median(smallTimes);
    const double memoryRatio = Median(largeMemory) / Median(smallMemory);
    std::printf("list-open/1m first rows after %.2f ms (median of %d rounds; the first opening %.2f ms)\n",
                Median(largeTimes), kRounds, largeFirst);
    std::printf("list-open/1k first rows after %.2f ms (median of %d rounds; the first opening %.2f ms)\n",
                Median(smallTimes), kRounds, smallFirst);
    std::printf("list-memory/1m median held while open: %.0f KiB, 1k: %.0f KiB\n", Median(largeMemory) / 1024,
                Median(smallMemory) / 1024);
    std::printf("list-scroll/100k: %.0f rows per second to the end of the list\n", rate);
    std::printf("grid-sort/100k median until the first rows show: grid %.2f ms, bare query %.2f ms (%d rounds)\n",
                Median(sort.grid), Median(sort.bare), kRounds);
    std::printf("list-open-1m-vs-1k: %.2f (goal <= 2.0)\n", timeRatio);
    std::printf("list-memory-1m-vs-1k: %.2f (goal <= 1.5)\n", memoryRatio);
    std::printf("grid-sort-100k: %.2f (goal <= 1.2)\n", Median(sort.grid) / Median(sort.bare));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 1;
    {
        QApplication app(argc, argv);
        // scripts/bench.sh reads the goal lines with a decimal point, which
        // the application object's locale (Turkish: a comma) would change.
        std::setlocale(LC_NUMERIC, "C");
        try {
            status = Run();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "list benchmark: %s\n", error.what());
        }
    }
    kavlora::testing::ShutDownEngineAndRemoveItsFolders();
    return status;
}
