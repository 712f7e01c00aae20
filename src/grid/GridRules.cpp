/*
 * Computes the grid's text fitting, hint decisions, title and column sizes, column navigation,
 * search keys and line colour. Results depend on the arguments alone, so the functions can be
 * called in any order. The navigation functions skip columns of width 0 and return the column they
 * were given when there is nowhere to go. Scrolling by whole columns reuses the Home and Left
 * searches with different bounds.
 */
#include "GridRules.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "GridColors.h"

namespace kavlora {

std::optional<EllipsisStrip> EllipsisFor(const QRect& cell, int textWidth, int dotsWidth) {
    if (textWidth <= cell.width() || dotsWidth >= cell.width() + 2) return std::nullopt;
    // One pixel is left on each side of the dots: a cell at x 10, 50 wide, with dots of 9 gets a
    // strip of 11 at x 49 and the text at x 50.
    const int stripWidth = dotsWidth + 2;
    const QRect strip(cell.x() + cell.width() - stripWidth, cell.y(), stripWidth, cell.height());
    return EllipsisStrip{strip, QPoint(strip.x() + 1, strip.y() + 2)};
}

bool CellHintNeeded(int columnWidth, int visibleWidth, int textWidth, bool leftAligned) {
    if (visibleWidth >= columnWidth && textWidth < columnWidth) return false;
    // With a column of 100, 60 of it in view and a text of 40, a left-aligned text is wholly
    // visible, but a right-aligned one may start at the hidden edge.
    if (textWidth >= visibleWidth) return true;
    // Partly scrolled out: a centred or right-aligned text may lie in the hidden part.
    return !leftAligned;
}

QString TitleHintText(const QString& columnHint, const QString& caption, int captionWidth,
                      int columnWidth) {
    if (!columnHint.isEmpty()) return columnHint;
    return captionWidth >= columnWidth ? caption : QString();
}

QString ShortenTitle(const QString& text, const std::function<bool(const QString&)>& fits) {
    QString shown = text;
    const qsizetype length = text.size();
    // The first step already drops two characters: "Customer" becomes "Custom...", then
    // "Custo...". If nothing fits, the loop ends with "..." alone, which is returned although it
    // does not fit.
    for (qsizetype i = 1; !fits(shown) && i <= length; ++i)
        shown = text.left(std::max<qsizetype>(0, length - i - 1)) + QStringLiteral("...");
    return shown;
}

Qt::Alignment TitleTextAlignment(const QString& text, int textWidth, int cellWidth,
                                 Qt::Alignment alignment) {
    // Only the horizontal flags are replaced; the vertical ones stay.
    if (textWidth > cellWidth && !text.contains(QLatin1Char(' ')))
        return (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    return alignment;
}

int WrappedTextHeight(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), Qt::TextWordWrap, text)
        .height();
}

int WidestWordWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

int TitleRowHeight(std::span<const int> wrappedCaptionHeights, int gridLineWidth,
                   int defaultRowHeight) {
    // Captions of 13 and 26 with a line width of 1 and a default of 17 give 30.
    int height = defaultRowHeight;
    for (int caption : wrappedCaptionHeights)
        height = std::max(height, caption + 4 * gridLineWidth);
    return height;
}

TitleFontSource TitleFontFor(bool ownColumnClass, bool titleFontSet, bool multiCaption) {
    if (ownColumnClass && titleFontSet) return TitleFontSource::Column;
    return multiCaption ? TitleFontSource::GridFont : TitleFontSource::GridTitleFont;
}

int FitColumnWidth(std::span<const int> textWidths, int titleWidth) {
    // Texts of 40 and 55 beside a title of 50 give 57, and 63 with the margin.
    int widest = titleWidth;
    for (int text : textWidths) widest = std::max(widest, text + 2);
    return widest + 6;
}

int ScrollLeftTarget(std::span<const int> widths, int leftColumn) {
    return LeftColumnTarget(widths, 0, leftColumn);
}

int ScrollRightTarget(std::span<const int> widths, int leftColumn, int viewportWidth) {
    const int count = static_cast<int>(widths.size());
    if (leftColumn < 0 || leftColumn >= count) return leftColumn;
    // Widths 50, 60, 70 in a viewport of 150 move from column 0 to 1, as 180 does not fit; from 1
    // the remaining 130 does, so it stays.
    int rest = 0;
    for (int column = leftColumn; column < count; ++column) rest += widths[static_cast<std::size_t>(column)];
    if (rest <= viewportWidth) return leftColumn;
    return HomeColumnTarget(widths, leftColumn + 1, leftColumn);
}

int HomeColumnTarget(std::span<const int> widths, int fixedCols, int current) {
    for (int column = std::max(fixedCols, 0); column < static_cast<int>(widths.size()); ++column)
        if (widths[static_cast<std::size_t>(column)] > 0) return column;
    return current;
}

int LeftColumnTarget(std::span<const int> widths, int fixedCols, int current) {
    // A current index past the end is clamped first, so the search starts at the last column.
    for (int column = std::min<int>(current, static_cast<int>(widths.size())) - 1;
         column >= std::max(fixedCols, 0); --column)
        if (widths[static_cast<std::size_t>(column)] > 0) return column;
    return current;
}

bool IsSearchStartKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    // Keypad digits share these key codes and pass here too; the operators below count only with
    // the keypad modifier.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return true;
    if (!(modifiers & Qt::KeypadModifier)) return false;
    switch (key) {
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Period:
    case Qt::Key_Comma:
    case Qt::Key_Slash:
        return true;
    default:
        return false;
    }
}

QColor RowLineColor(const QColor& gridColor) {
    // rgb() leaves out alpha, so a translucent silver still matches.
    return gridColor.rgb() == clSilver.rgb() ? clGray : clSilver;
}

}  // namespace kavlora
