#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "BrowserFixture.h"
#include "Conversions.h"
#include "FrmMenu.h"
#include "RecordNotice.h"
#include "XSession.h"

namespace kavlora::testing {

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->availableGeometry() == expected; }, 5000))
        << "work area stayed " << screen->availableGeometry().x() << ',' << screen->availableGeometry().y();
    return bar;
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
        5000);
    EXPECT_TRUE(settled) << "no frame, or Qt and the window manager disagree about it";
    return *mapped;
}

/// Framed(), then waits until the frame lies inside the work area: the
/// window manager's own first place for a window can stand, framed and
/// agreed on, for a moment before the program's placement reaches it.
inline MappedWindow FramedInside(QWidget& window) {
    MappedWindow mapped = Framed(window);
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return workArea.contains((mapped = ReadBack(window.winId())).frame); }, 5000))
        << "frame " << mapped.frame.x() << ',' << mapped.frame.y() << ' ' << mapped.frame.width() << 'x'
        << mapped.frame.height() << " outside the work area";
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
