#include "XlsxExport.h"

#include "Exception.h"
#include "ExportFile.h"
#include "ReportSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {

constexpr uint8_t paperA4 = 9;
constexpr double defaultFontSize = 11;
constexpr double lineHeightPerPoint = 1.35;

[[noreturn]] void cannotCreate(const QString& path, const QString& reason)
{
    throw EFCreateError(formatMessage(Msg::CannotCreateFile, path.toStdString(), reason.toStdString()));
}

struct Style {
    bool bold = false;
    bool alignRight = false;
    bool wrap = false;
    double fontSize = 0;
    QString numberCode;
    QRgb fill = 0;
    bool filled = false;
    uint8_t top = LXW_BORDER_NONE;
    uint8_t bottom = LXW_BORDER_NONE;

    auto key() const
    {
        return std::make_tuple(bold, alignRight, wrap, fontSize, numberCode, fill, filled, top, bottom);
    }
    bool operator<(const Style& other) const { return key() < other.key(); }
};

// One workbook being written; every call's failure is kept and reported once at the end.
class Workbook {
public:
    // Rows are written to disk as they are finished, in temporary files beside the workbook
    // (not in /tmp, which may be memory or too small); the folder's own disk must hold them.
    explicit Workbook(const QString& path)
        : tmpdir_(QFile::encodeName(QFileInfo(path).absolutePath())), book_(open(path, tmpdir_))
    {
        if (!book_)
            error_ = LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    ~Workbook()
    {
        if (book_)
            workbook_close(book_);
    }

    bool ok() const { return error_ == LXW_NO_ERROR; }
    QString errorText() const { return QString::fromUtf8(lxw_strerror(error_)); }
    void check(lxw_error error)
    {
        if (error_ == LXW_NO_ERROR)
            error_ = error;
    }
    lxw_workbook* book() { return book_; }

    lxw_format* format(const Style& style)
    {
        auto found = formats_.find(style);
        if (found != formats_.end())
            return found->second;
        lxw_format* format = workbook_add_format(book_);
        if (style.bold)
            format_set_bold(format);
        if (style.alignRight)
            format_set_align(format, LXW_ALIGN_RIGHT);
        if (style.wrap) {
            format_set_text_wrap(format);
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        }
        if (style.fontSize > 0)
            format_set_font_size(format, style.fontSize);
        if (!style.numberCode.isEmpty())
            format_set_num_format(format, style.numberCode.toUtf8().constData());
        if (style.filled)
            format_set_bg_color(format, style.fill & 0xFFFFFF);
        if (style.top != LXW_BORDER_NONE)
            format_set_top(format, style.top);
        if (style.bottom != LXW_BORDER_NONE)
            format_set_bottom(format, style.bottom);
        formats_.emplace(style, format);
        return format;
    }

    // Closes the workbook, which writes the file; returns whether everything went well.
    bool close()
    {
        if (book_)
            check(workbook_close(book_));
        book_ = nullptr;
        return ok();
    }

private:
    static lxw_workbook* open(const QString& path, QByteArray& tmpdir)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir.data();
        return workbook_new_opt(QFile::encodeName(path).constData(), &options);
    }

    QByteArray tmpdir_;
    lxw_workbook* book_;
    lxw_error error_ = LXW_NO_ERROR;
    std::map<Style, lxw_format*> formats_;
};

Style rowStyle(const SheetRow& row)
{
    Style style;
    if (row.fill.isValid()) {
        style.filled = true;
        style.fill = row.fill.rgb();
    }
    switch (row.kind) {
    case SheetRowKind::Captions:
        style.top = LXW_BORDER_MEDIUM;
        style.bottom = LXW_BORDER_THIN;
        break;
    case SheetRowKind::GroupFooter:
        style.top = LXW_BORDER_THIN;
        break;
    case SheetRowKind::Summary:
        style.top = LXW_BORDER_DOUBLE;
        break;
    default:
        break;
    }
    return style;
}

void writeCell(Workbook& book, lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const SheetCell& cell, Style style)
{
    style.bold = style.bold || cell.bold;
    style.alignRight = cell.alignRight;
    if (cell.kind == SheetCell::Kind::Number || cell.kind == SheetCell::Kind::Date || cell.kind == SheetCell::Kind::DateTime)
        style.numberCode = cell.numberCode == QStringLiteral("General") ? QString() : cell.numberCode;
    lxw_format* format = book.format(style);
    switch (cell.kind) {
    case SheetCell::Kind::Text:
        book.check(worksheet_write_string(sheet, r, c, cell.text.toUtf8().constData(), format));
        break;
    case SheetCell::Kind::Number:
    case SheetCell::Kind::Date:
    case SheetCell::Kind::DateTime:
        if (std::isfinite(cell.number))
            book.check(worksheet_write_number(sheet, r, c, cell.number, format));
        else
            book.check(worksheet_write_string(sheet, r, c, cell.text.toUtf8().constData(), format));
        break;
    case SheetCell::Kind::Empty:
        // Only rows with a fill or a border need their empty cells written.
        if (style.filled || style.top != LXW_BORDER_NONE || style.bottom != LXW_BORDER_NONE)
            book.check(worksheet_write_blank(sheet, r, c, format));
        break;
    }
}

// The table's width in character widths, and its last column: what a title row spans.
struct TableSpan {
    lxw_col_t lastColumn = 0;
    double width = 0;
};

// The lines a wrapped title text takes across the table.
double titleLines(const SheetRow& row, double tableWidth)
{
    if (!row.wrap)
        return 1;
    const double fontSize = row.fontSize > 0 ? row.fontSize : defaultFontSize;
    return std::max(1.0, std::ceil(SheetText::displayWidth(row.cells.front().text) * fontSize / defaultFontSize /
                                   std::max(tableWidth, 1.0)));
}

void writeTitleRow(Workbook& book, lxw_worksheet* sheet, lxw_row_t r, const SheetRow& row, const TableSpan& span)
{
    const SheetCell& cell = row.cells.front();
    Style style;
    style.bold = cell.bold;
    style.fontSize = row.fontSize;
    style.wrap = row.wrap;
    lxw_format* format = book.format(style);
    // A merged cell does not grow with its text: the row is made as tall as the lines need.
    // The row's height goes first: a row already written cannot be changed.
    const double fontSize = row.fontSize > 0 ? row.fontSize : defaultFontSize;
    if (row.wrap || fontSize > defaultFontSize)
        book.check(worksheet_set_row(sheet, r, titleLines(row, span.width) * fontSize * lineHeightPerPoint, nullptr));
    QByteArray text = cell.text.toUtf8();
    if (span.lastColumn > 0)
        book.check(worksheet_merge_range(sheet, r, 0, r, span.lastColumn, text.constData(), format));
    else
        book.check(worksheet_write_string(sheet, r, 0, text.constData(), format));
}

void writeRow(Workbook& book, lxw_worksheet* sheet, lxw_row_t r, const SheetRow& row, const TableSpan& span)
{
    if (row.kind == SheetRowKind::Blank)
        return;
    if (row.kind == SheetRowKind::Title) {
        writeTitleRow(book, sheet, r, row, span);
        return;
    }
    Style style = rowStyle(row);
    for (size_t c = 0; c < row.cells.size(); ++c)
        writeCell(book, sheet, r, static_cast<lxw_col_t>(c), row.cells[c], style);
}

// The sheets of one workbook, written row by row as the layout hands the rows over. Every
// sheet starts with the rows above the table; a new one is begun when the current one is full.
class SheetWriter {
public:
    SheetWriter(Workbook& book, const ReportSheet& head, const TableSpan& span, int rowsPerSheet)
        : book_(book), head_(head), span_(span), limit_(static_cast<lxw_row_t>(rowsPerSheet))
    {
        QByteArray title = head.caption.toUtf8();
        lxw_doc_properties properties{};
        properties.title = title.data();
        book_.check(workbook_set_properties(book_.book(), &properties));
        beginSheet();
    }

    // A row of the layout; the rows above the table come first and are the head's.
    void add(SheetRow&& row)
    {
        if (headRowsToSkip_ > 0) {
            --headRowsToSkip_;
            return;
        }
        if (!sheet_)
            return;
        switch (row.kind) {
        case SheetRowKind::GroupHeader:
            // A header never ends a sheet without a row of its own below it.
            if (next_ + 1 >= limit_)
                beginSheet();
            write(row);
            groupHeader_ = std::move(row);
            break;
        case SheetRowKind::Detail:
        case SheetRowKind::GroupFooter: {
            if (next_ >= limit_) {
                beginSheet();
                if (groupHeader_)
                    write(*groupHeader_);
            }
            const bool footer = row.kind == SheetRowKind::GroupFooter;
            write(row);
            if (footer)
                groupHeader_.reset();
            break;
        }
        default:
            if (next_ >= limit_)
                beginSheet();
            write(row);
            break;
        }
    }

    // The columns' widths go on every sheet once they are known.
    void finish(const std::vector<double>& widths)
    {
        for (lxw_worksheet* sheet : sheets_)
            for (size_t c = 0; c < widths.size(); ++c)
                book_.check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr));
    }

private:
    void write(const SheetRow& row)
    {
        writeRow(book_, sheet_, next_++, row, span_);
    }

    QString nextSheetName() const
    {
        if (sheets_.empty())
            return head_.name;
        for (int number = static_cast<int>(sheets_.size()) + 1;; ++number) {
            QString name = QStringLiteral("報表 (%1)").arg(number);
            if (name != head_.name)
                return name;
        }
    }

    void beginSheet()
    {
        sheet_ = nullptr;
        QByteArray name = nextSheetName().toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(book_.book(), name.constData());
        if (!sheet) {
            lxw_error invalid = workbook_validate_sheet_name(book_.book(), name.constData());
            book_.check(invalid != LXW_NO_ERROR ? invalid : LXW_ERROR_MEMORY_MALLOC_FAILED);
            return;
        }
        sheet_ = sheet;
        sheets_.push_back(sheet);
        next_ = 0;
        for (const SheetRow& row : head_.rows)
            write(row);
        if (head_.captionRow >= 0) {
            auto captions = static_cast<lxw_row_t>(head_.captionRow);
            worksheet_freeze_panes(sheet, captions + 1, 0);
            book_.check(worksheet_repeat_rows(sheet, captions, captions));
        }
        worksheet_set_paper(sheet, paperA4);
        worksheet_set_portrait(sheet);
        worksheet_fit_to_pages(sheet, 1, 0);
    }

    Workbook& book_;
    const ReportSheet& head_;
    TableSpan span_;
    lxw_row_t limit_;
    size_t headRowsToSkip_ = head_.rows.size();
    std::vector<lxw_worksheet*> sheets_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_row_t next_ = 0;
    // The header of the customer whose rows are being written, repeated on a new sheet.
    std::optional<SheetRow> groupHeader_;
};

// Whether a wrapped title line may need more than one line at the table's least width: only
// then must the whole table be measured before the first row is written.
bool titleNeedsTableWidth(const ReportSheet& head)
{
    double least = 0;
    for (double width : head.widths)
        least += width;
    for (const SheetRow& row : head.rows)
        if (row.kind == SheetRowKind::Title && titleLines(row, least) > 1)
            return true;
    return false;
}

void writeSheets(Workbook& book, const ReportDocument& document, int rowsPerSheet)
{
    const ReportSheet head = ReportSheet::head(document);
    if (rowsPerSheet < static_cast<int>(head.rows.size()) + 2 || rowsPerSheet > XlsxExport::sheetRowLimit)
        throw EInvalidOp("The rows per worksheet leave no room for the report's rows");

    TableSpan span;
    span.lastColumn = head.columns.empty() ? 0 : static_cast<lxw_col_t>(head.columns.size() - 1);
    SheetColumnWidths widths(head.columns.size());
    if (titleNeedsTableWidth(head)) {
        // A long wrapped title (the remark) is as tall as the table's width makes it.
        ReportSheet::stream(document, [&widths](SheetRow&& row) { widths.measure(row); });
        for (double width : widths.widths())
            span.width += width;
    }
    SheetWriter writer(book, head, span, rowsPerSheet);
    ReportSheet::stream(document, [&](SheetRow&& row) {
        widths.measure(row);
        writer.add(std::move(row));
    });
    writer.finish(widths.widths());
}

}

namespace XlsxExport {

void writeXlsx(const ReportDocument& document, const QString& path, int rowsPerSheet)
{
    QFileInfo target(path);
    QTemporaryFile aside(QDir(target.absolutePath()).filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!aside.open())
        cannotCreate(path, aside.errorString());
    aside.close();

    {
        Workbook book(aside.fileName());
        if (book.ok())
            writeSheets(book, document, rowsPerSheet);
        if (!book.ok()) {
            QString reason = book.errorText();
            book.close();
            cannotCreate(path, reason);
        }
        if (!book.close())
            cannotCreate(path, book.errorText());
    }
    ExportFile::moveOver(aside.fileName(), path);
}

}
