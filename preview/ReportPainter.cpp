/*
 * Paints one page of a laid-out report onto a QPainter, converting template millimetres to device
 * units with a scale read from the paint device. paintPage checks the page index and brackets the
 * work in save/restore. PagePainter::run walks the page's placed bands, clipping each to its own
 * strip. Lines and boxes are drawn as soon as they are met, while text, field and aggregate items
 * become Cells. Once a band's cells are collected, fitNumbers shrinks number cells or takes width
 * from text cells on the same line, and only then are the cells painted, so paintCell sees the
 * final boxes.
 */
#include "ReportPainter.h"

#include "CellRoom.h"
#include "ReportFonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr double shrinkFloor = 0.6; // a shrunk text keeps at least 60 % of its size
// Blank kept beside a number, so that it never touches its neighbour's text.
constexpr double numberGapMm = 1.0;

// A text, field or aggregate item with what it shows, in device units.
struct Cell {
    const ReportItem* item = nullptr;
    QString text;
    bool negative = false;
    bool number = false;
    QRectF box;
    QFont font;
    bool narrowed = false;  // gave room to a number
};

// Holds references to the painter and document for one paintPage call; every millimetre value is
// multiplied by scale_, which is fixed at construction from the device.
class PagePainter {
public:
    PagePainter(QPainter& painter, const ReportDocument& document, int pageIndex)
        : painter_(painter), document_(document), pageIndex_(pageIndex),
          scale_(ReportFonts::pixelsPerMm(*painter.device()))
    {
    }

    void run()
    {
        const ReportPage& page = document_.pages()[pageIndex_];
        // The left margin is the x origin of every band and the band's top is its y origin, so
        // item rects are relative to the band.
        double left = document_.reportTemplate().page.marginLeft;
        for (const PlacedBand& placed : page.bands) {
            // Each band saves and restores the painter, so its clip rect and pen do not carry into
            // the next band. The clip starts at x 0 and spans the page width, so only vertical
            // overflow is cut.
            painter_.save();
            // Overflow of a band (a cut title) stays inside it.
            painter_.setClipRect(toDevice(QRectF(0, placed.top, document_.pageSizeMm().width(), placed.height)));
            QPointF origin(left, placed.top);
            // Cells are gathered per band, so fitNumbers only ever trades width between cells of
            // one band.
            std::vector<Cell> cells;
            for (const ReportItem& item : placed.band->items) {
                if (item.kind == ItemKind::Line || item.kind == ItemKind::Box)
                    paintShape(item, origin);
                else if (std::optional<Cell> cell = makeCell(item, placed, origin))
                    cells.push_back(*cell);
            }
            // This must run before any cell is painted, because it can move the edges of text
            // cells that lie beside a number.
            fitNumbers(cells);
            for (const Cell& cell : cells)
                paintCell(cell);
            painter_.restore();
        }
    }

private:
    // For example, at 4 pixels per mm the rect (10, 20, 30, 5) becomes (40, 80, 120, 20).
    QRectF toDevice(const QRectF& mm) const
    {
        return QRectF(mm.x() * scale_, mm.y() * scale_, mm.width() * scale_, mm.height() * scale_);
    }

    QPen pen(const ReportItem& item) const
    {
        QPen pen(item.color);
        // The width is at least one device unit, so a hairline stays visible: 0.1 mm at 4 px/mm
        // gives 0.4, which becomes 1.
        pen.setWidthF(std::max(item.lineWidth * scale_, 1.0));
        // Flat caps keep a line from reaching past its end points.
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    void paintShape(const ReportItem& item, QPointF origin)
    {
        QRectF rect = item.rect.translated(origin);
        switch (item.kind) {
        case ItemKind::Line:
            // A line of zero width is not drawn at all, while a box with zero width is still
            // filled.
            if (item.lineWidth > 0) {
                painter_.setPen(pen(item));
                // The line runs from the rect's top-left to its bottom-right, so a horizontal line
                // has a rect of zero height.
                painter_.drawLine(QPointF(rect.left() * scale_, rect.top() * scale_),
                                  QPointF(rect.right() * scale_, rect.bottom() * scale_));
            }
            return;
        case ItemKind::Box:
            painter_.setPen(item.lineWidth > 0 ? pen(item) : QPen(Qt::NoPen));
            // An invalid fill colour leaves the box transparent.
            painter_.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter_.drawRect(toDevice(rect));
            return;
        default:
            break;
        }
    }

    std::optional<Cell> makeCell(const ReportItem& item, const PlacedBand& placed, QPointF origin) const
    {
        Cell cell;
        cell.item = &item;
        try {
            const ReportDocument::ItemValue value = document_.value(item, placed, pageIndex_);
            cell.text = value.text;
            cell.negative = value.negative;
            cell.number = value.number;
        } catch (const std::exception&) {
            // A value of the wrong kind in a column: mark the cell rather than fail the page.
            cell.text = QStringLiteral("#?");
        }
        // An empty value yields no cell, so nothing is drawn for it and it takes no part in
        // fitting. The "#?" marker is not empty, so error cells are still shown.
        if (cell.text.isEmpty())
            return std::nullopt;
        cell.font = ReportFonts::font(item.font);
        cell.box = toDevice(item.rect.translated(origin));
        // The box is only ever extended down to the band's bottom, never shrunk.
        if (item.wrap) {
            // A grown band gives its wrapped texts the extra height.
            cell.box.setBottom(std::max(cell.box.bottom(), (placed.top + placed.height) * scale_));
        }
        return cell;
    }

    // Every number printed whole: a smaller font down to the floor first; what still does not
    // fit takes room from the text cells on its line (cells whose heights overlap).
    void fitNumbers(std::vector<Cell>& cells) const
    {
        // The gap is added to every measurement, so a number needs its text width plus 1 mm of
        // room.
        const double gap = numberGapMm * scale_;
        bool anyWider = false;
        std::vector<double> needed(cells.size(), 0);
        for (size_t i = 0; i < cells.size(); ++i) {
            Cell& cell = cells[i];
            // Wrapped numbers are left alone; only single-line numbers are fitted.
            if (!cell.number || cell.item->wrap)
                continue;
            const double pointSize = cell.item->font.pointSize;
            double advance = QFontMetricsF(cell.font, painter_.device()).horizontalAdvance(cell.text) + gap;
            if (advance <= cell.box.width())
                continue;
            // Worked example: a 10 pt number measuring 100 in an 80-wide box becomes 8 pt. If it
            // measured 200, the 4 pt result is raised to the 6 pt floor.
            const double size = std::max(pointSize * cell.box.width() / advance, pointSize * shrinkFloor);
            cell.font.setPointSizeF(size);
            // The text is measured again at the new size; when the floor applies it can still be
            // too wide.
            advance = QFontMetricsF(cell.font, painter_.device()).horizontalAdvance(cell.text) + gap;
            if (advance > cell.box.width()) {
                // needed holds the full width the number requires; 0 means the number fits.
                needed[i] = advance;
                anyWider = true;
            }
        }
        if (!anyWider)
            return;
        // done keeps a line from being laid out twice when it holds several numbers that are too
        // wide.
        std::vector<bool> done(cells.size(), false);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (done[i] || needed[i] == 0)
                continue;
            // The line of this number: the single-line cells beside it.
            std::vector<size_t> line;
            // A line is every single-line cell whose vertical extent overlaps cell i, including
            // cell i itself. The comparisons are strict, so cells that merely touch edges are on
            // different lines.
            for (size_t j = 0; j < cells.size(); ++j)
                if (!cells[j].item->wrap && cells[j].box.top() < cells[i].box.bottom()
                    && cells[j].box.bottom() > cells[i].box.top())
                    line.push_back(j);
            std::vector<CellSpan> spans;
            for (size_t j : line)
                spans.push_back({cells[j].box.left(), cells[j].box.right(), cells[j].number, needed[j]});
            makeRoomForNumbers(spans);
            for (size_t k = 0; k < line.size(); ++k) {
                Cell& cell = cells[line[k]];
                // narrowed is set only for text cells that lost width, and it makes paintCell
                // elide them.
                cell.narrowed = !cell.number && spans[k].right - spans[k].left < cell.box.width();
                cell.box.setLeft(spans[k].left);
                cell.box.setRight(spans[k].right);
                done[line[k]] = true;
            }
        }
    }

    void paintCell(const Cell& cell)
    {
        const ReportItem& item = *cell.item;
        // The negative colour is used only when the value is negative and a valid colour is set.
        painter_.setPen(cell.negative && item.negativeColor.isValid() ? item.negativeColor : item.color);
        QFont font = cell.font;
        const QRectF box = cell.box;
        if (item.wrap) {
            painter_.setFont(font);
            // Wrapped text keeps its horizontal alignment but always starts at the top of its box.
            painter_.drawText(box, int(item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap,
                              cell.text);
            return;
        }
        painter_.setFont(font);
        QString text = cell.text;
        if (cell.number) {
            // Fitted by fitNumbers; never cut.
            painter_.drawText(box, int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip, text);
            return;
        }
        // Uses the same proportional shrink with a floor as fitNumbers. The shrink is skipped for
        // a box of zero width.
        if (item.fit == TextFit::Shrink && box.width() > 0) {
            QFontMetricsF metrics(font, painter_.device());
            double advance = metrics.horizontalAdvance(text);
            if (advance > box.width()) {
                double size = std::max(item.font.pointSize * box.width() / advance, item.font.pointSize * shrinkFloor);
                font.setPointSizeF(size);
                painter_.setFont(font);
            }
        }
        if (item.fit == TextFit::Shrink || cell.narrowed) {
            QFontMetricsF metrics(font, painter_.device());
            // The text is cut with a trailing ellipsis to the box width. If nothing is left after
            // cutting, nothing is drawn.
            text = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, box.width()));
            if (text.isEmpty())
                return;
        }
        int flags = int(item.alignment) | Qt::TextSingleLine;
        if (item.fit == TextFit::Shrink || cell.narrowed)
            flags |= Qt::TextDontClip; // already fitted; never cut a glyph's edge
        painter_.drawText(box, flags, text);
    }

    QPainter& painter_;
    const ReportDocument& document_;
    int pageIndex_;
    double scale_;
};

}

namespace ReportPainter {

void paintPage(QPainter& painter, const ReportDocument& document, int pageIndex)
{
    // An out-of-range page index paints nothing.
    if (pageIndex < 0 || pageIndex >= document.pageCount())
        return;
    painter.save();
    // The render hints are set inside save/restore, so the caller's hints come back afterwards.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PagePainter(painter, document, pageIndex).run();
    painter.restore();
}

}
