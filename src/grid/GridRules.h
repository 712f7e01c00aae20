#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>
#include <functional>
#include <optional>
#include <span>

class QFontMetrics;

namespace kavlora {

// The grid's arithmetic, free of widgets so that it can be checked case by case.

/// The strip that covers the end of a data cell whose text is wider than the
/// cell, and where "..." is written in it.
struct EllipsisStrip {
    QRect strip;    ///< filled with the cell's background
    QPoint textAt;  ///< top-left of the "..." text
};
/// A strip as wide as "..." + 2 at the right end of `cell`, "..." at its left
/// + 1, top + 2; none when the text fits (not wider than the cell) or when
/// "..." is not narrower than the cell width + 2.
std::optional<EllipsisStrip> EllipsisFor(const QRect& cell, int textWidth, int dotsWidth);

/// Whether a data cell shows its whole text as a hint. `columnWidth` W is the
/// column's width, `visibleWidth` V the part of the cell in view, `textWidth`
/// T the width of its text: no hint when V >= W and T < W; a hint when
/// T >= V; otherwise only when the column is not left-aligned.
bool CellHintNeeded(int columnWidth, int visibleWidth, int textWidth, bool leftAligned);

/// The hint over a title: the column's own hint when it has one, else the
/// caption when it is at least as wide as the column, else nothing (empty).
QString TitleHintText(const QString& columnHint, const QString& caption, int captionWidth,
                      int columnWidth);

/// A title shortened until `fits`: for i = 1, 2, ... while it does not fit
/// and i <= its length, the first max(0, length - i - 1) characters of
/// `text` followed by "...". Returns `text` itself when it fits.
QString ShortenTitle(const QString& text, const std::function<bool(const QString&)>& fits);

/// Left alignment for a title without any blank that is wider than its
/// cell (it cannot wrap, so its start stays readable); `alignment` otherwise.
Qt::Alignment TitleTextAlignment(const QString& text, int textWidth, int cellWidth,
                                 Qt::Alignment alignment);

/// The height of `text` wrapped at word boundaries into `width` pixels.
int WrappedTextHeight(const QFontMetrics& metrics, const QString& text, int width);
/// The widest word (split at blanks) of `text`; 0 when it has none.
int WidestWordWidth(const QFontMetrics& metrics, const QString& text);

/// The title row with word-wrapped titles: the highest wrapped caption + 4 ×
/// the grid line width, never below the default row height.
int TitleRowHeight(std::span<const int> wrappedCaptionHeights, int gridLineWidth,
                   int defaultRowHeight);

/// Which font a title is drawn in.
enum class TitleFontSource { Column, GridFont, GridTitleFont };
/// The column's own title font when the columns are the program's own and it
/// was set explicitly; otherwise the grid's data font with word-wrapped
/// titles and the grid's title font without.
TitleFontSource TitleFontFor(bool ownColumnClass, bool titleFontSet, bool multiCaption);

/// The width a double-click on a column's right border gives it: the widest
/// text of the rows in view (+ 2 each) or the title, whichever is wider, + 6.
int FitColumnWidth(std::span<const int> textWidths, int titleWidth);

/// Scrolling by one column with whole-row selection. `widths` are the
/// columns' widths in display order (0 for a hidden one) and `leftColumn`
/// the column at the left edge. Left stops when the first shown column is at
/// the left edge; Right stops when the last column is wholly in view.
int ScrollLeftTarget(std::span<const int> widths, int leftColumn);
int ScrollRightTarget(std::span<const int> widths, int leftColumn, int viewportWidth);

/// Keys with frozen columns (the first `fixedCols` columns) and no row
/// selection. Home: the first unfrozen column of non-zero width (`current`
/// when there is none). Left: the shown column before `current`, but never
/// into the frozen columns (then `current`).
int HomeColumnTarget(std::span<const int> widths, int fixedCols, int current);
int LeftColumnTarget(std::span<const int> widths, int fixedCols, int current);

/// Digit, letter and numeric-pad keys without Shift, Ctrl or Alt: the keys
/// that may start an incremental search.
bool IsSearchStartKey(int key, Qt::KeyboardModifiers modifiers);

/// The colour of the row lines: silver, or gray on a silver grid.
QColor RowLineColor(const QColor& gridColor);

}  // namespace kavlora
