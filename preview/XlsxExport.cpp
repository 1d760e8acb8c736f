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
    explicit Workbook(const QString& path) : book_(workbook_new(QFile::encodeName(path).constData()))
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

void writeTitleRow(Workbook& book, lxw_worksheet* sheet, lxw_row_t r, const SheetRow& row, const ReportSheet& layout)
{
    const SheetCell& cell = row.cells.front();
    Style style;
    style.bold = cell.bold;
    style.fontSize = row.fontSize;
    style.wrap = row.wrap;
    lxw_format* format = book.format(style);
    lxw_col_t last = layout.columns.empty() ? 0 : static_cast<lxw_col_t>(layout.columns.size() - 1);
    QByteArray text = cell.text.toUtf8();
    if (last > 0)
        book.check(worksheet_merge_range(sheet, r, 0, r, last, text.constData(), format));
    else
        book.check(worksheet_write_string(sheet, r, 0, text.constData(), format));
    // A merged cell does not grow with its text: the row is made as tall as the lines need.
    double fontSize = row.fontSize > 0 ? row.fontSize : defaultFontSize;
    double lines = 1;
    if (row.wrap) {
        double tableWidth = 0;
        for (double width : layout.widths)
            tableWidth += width;
        lines = std::max(1.0, std::ceil(SheetText::displayWidth(cell.text) * fontSize / defaultFontSize /
                                        std::max(tableWidth, 1.0)));
    }
    if (row.wrap || fontSize > defaultFontSize)
        book.check(worksheet_set_row(sheet, r, lines * fontSize * lineHeightPerPoint, nullptr));
}

void writeSheet(Workbook& book, const ReportSheet& layout)
{
    lxw_doc_properties properties{};
    QByteArray title = layout.caption.toUtf8();
    properties.title = title.data();
    book.check(workbook_set_properties(book.book(), &properties));

    QByteArray name = layout.name.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book.book(), name.constData());
    if (!sheet) {
        lxw_error invalid = workbook_validate_sheet_name(book.book(), name.constData());
        book.check(invalid != LXW_NO_ERROR ? invalid : LXW_ERROR_MEMORY_MALLOC_FAILED);
        return;
    }
    for (size_t c = 0; c < layout.widths.size(); ++c)
        book.check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), layout.widths[c], nullptr));
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        const SheetRow& row = layout.rows[r];
        auto sheetRow = static_cast<lxw_row_t>(r);
        if (row.kind == SheetRowKind::Blank)
            continue;
        if (row.kind == SheetRowKind::Title) {
            writeTitleRow(book, sheet, sheetRow, row, layout);
            continue;
        }
        Style style = rowStyle(row);
        for (size_t c = 0; c < row.cells.size(); ++c)
            writeCell(book, sheet, sheetRow, static_cast<lxw_col_t>(c), row.cells[c], style);
    }
    if (layout.captionRow >= 0) {
        auto captions = static_cast<lxw_row_t>(layout.captionRow);
        worksheet_freeze_panes(sheet, captions + 1, 0);
        book.check(worksheet_repeat_rows(sheet, captions, captions));
    }
    worksheet_set_paper(sheet, paperA4);
    worksheet_set_portrait(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
}

}

namespace XlsxExport {

void writeXlsx(const ReportDocument& document, const QString& path)
{
    ReportSheet layout = ReportSheet::of(document);

    QFileInfo target(path);
    QTemporaryFile aside(QDir(target.absolutePath()).filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!aside.open())
        cannotCreate(path, aside.errorString());
    aside.close();

    {
        Workbook book(aside.fileName());
        if (book.ok())
            writeSheet(book, layout);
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
