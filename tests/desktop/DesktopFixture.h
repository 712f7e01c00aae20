#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BrowserFixture.h"
#include "Conversions.h"
#include "FrmMenu.h"
#include "RecordNotice.h"
#include "XSession.h"

namespace kavlora::testing {

/// How long a window manager may take to frame and place a window: long, for
/// a machine busy with a build and other tests.
inline constexpr int kSettleMs = 20000;

/// The edges a task bar would take: left, top, right, bottom.
inline const QMargins kTaskBars{40, 30, 20, 25};

/// A window of ours that reserves the screen's edges as task bars do.
inline std::unique_ptr<QWidget> ReserveEdges(QMargins edges) {
    auto bar = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    bar->setGeometry(0, 0, 8, 8);
    bar->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    RunXTool("xprop -id " + std::to_string(bar->winId()) + " -f _NET_WM_STRUT 32c -set _NET_WM_STRUT '" +
             std::to_string(edges.left()) + ", " + std::to_string(edges.right()) + ", " +
             std::to_string(edges.top()) + ", " + std::to_string(edges.bottom()) + "'");
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect expected = screen->geometry().marginsRemoved(edges);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->availableGeometry() == expected; }, kSettleMs))
        << "work area stayed " << screen->availableGeometry().x() << ',' << screen->availableGeometry().y();
    return bar;
}

inline std::string Shown(const QRect& r) {
    return std::to_string(r.x()) + ',' + std::to_string(r.y()) + ' ' + std::to_string(r.width()) + 'x' +
           std::to_string(r.height());
}

/// Waits until the window manager (when one runs) has framed `window` and
/// the program has placed it by that frame, then reads it back.
inline MappedWindow Framed(QWidget& window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::optional<MappedWindow> mapped;
    const bool settled = QTest::qWaitFor(
        [&] {
            mapped = ReadBack(window.winId());
            const bool framed = KAVLORA_WINDOW_MANAGER == 0 || window.frameGeometry() != window.geometry();
            return framed && mapped->frame == window.frameGeometry();
        },
        kSettleMs);
    EXPECT_TRUE(settled) << "no frame, or Qt and the window manager disagree about it: Qt "
                         << Shown(window.frameGeometry()) << " around " << Shown(window.geometry())
                         << ", the window manager " << Shown(mapped->frame);
    return *mapped;
}

/// Waits until the window manager (when one runs) has framed `window`, and
/// reads it back: for a window the program does not place, whose frame Qt
/// need never learn.
inline MappedWindow MappedByWindowManager(QWidget& window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    MappedWindow mapped;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            mapped = ReadBack(window.winId());
            return KAVLORA_WINDOW_MANAGER == 0 || mapped.framed;
        },
        kSettleMs))
        << "the window manager did not frame the window";
    return mapped;
}

/// Framed(), then waits until the frame is where `placed` says: the window
/// manager's own first place for a window can stand, framed and agreed on,
/// for a moment before the program's placement reaches it.
inline MappedWindow FramedWhere(QWidget& window, const std::function<bool(const QRect&)>& placed) {
    MappedWindow mapped = Framed(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return placed((mapped = ReadBack(window.winId())).frame); }, kSettleMs))
        << "frame " << Shown(mapped.frame) << " not where the program places it";
    return mapped;
}

class DesktopTest : public BrowserFixture {
protected:
    std::unique_ptr<QWidget> taskBars;
    std::unique_ptr<TFrmMenu> menu;

    void SetUp() override {
        BrowserFixture::SetUp();
        if (KAVLORA_WINDOW_MANAGER != 0) {
            taskBars = ReserveEdges(kTaskBars);
            ASSERT_EQ(WorkArea(), Area());
        }
        menu = std::make_unique<TFrmMenu>(DatabaseLocation{"", "", store.name()}, Credentials{});
    }

    void TearDown() override {
        DestroyRecordNotice();
        menu.reset();
        BrowserFixture::TearDown();
    }

    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

}  // namespace kavlora::testing
