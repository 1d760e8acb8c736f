/*
 * Builds the modal preview dialog around a ReportDocument: a toolbar, a thumbnail list and a
 * PageView side by side in a splitter, and a status label below. Navigation from the toolbar, the
 * page spin box or the thumbnail list all goes through showPage, which moves the PageView and then
 * calls refreshState to bring the spin box, thumbnail selection, zoom label and accessible
 * description back in line with the page the view shows. The syncing_ flag is set while
 * refreshState writes those widgets, so their change signals do not call showPage again. Printing
 * and the three exports read the same document; the exports share exportTo and the remembered
 * folder.
 */
#include "PreviewWindow.h"

#include "CsvExport.h"
#include "ErrorBox.h"
#include "Exception.h"
#include "PageView.h"
#include "PdfExport.h"
#include "SaveFailure.h"
#include "ThumbnailModel.h"
#include "XlsxExport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Zoom in multiplies the view's zoom by this and zoom out divides by it, so one step each way
// returns to the same zoom.
constexpr double zoomStep = 1.25;

// The folder of the last file exported while the program runs: the next save dialog starts
// there, since a clerk keeps the reports of a day together.
QString& lastExportFolder()
{
    // A function-local static, so one folder is shared by every preview window for the whole run;
    // it stays empty until the first export succeeds.
    static QString folder;
    return folder;
}

// Creates an action owned by `owner` and adds it to both the owner widget and the toolbar.
// SP_CustomBase means a text-only action with no icon. The tooltip names only the first key
// sequence, so zoom in shows Ctrl++ although Ctrl+= works too.
QAction* addToolAction(QToolBar* bar, QWidget* owner, QStyle::StandardPixmap icon, const QString& text,
                   const QList<QKeySequence>& keys)
{
    QAction* action = icon == QStyle::SP_CustomBase ? new QAction(text, owner)
                                                    : new QAction(owner->style()->standardIcon(icon), text, owner);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    if (!keys.isEmpty())
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, keys.front().toString(QKeySequence::NativeText)));
    owner->addAction(action);
    bar->addAction(action);
    return action;
}

}

// The window title falls back to a fixed label when the header record gives no caption.
PreviewWindow::PreviewWindow(const ReportDocument& document, QWidget* parent)
    : QDialog(parent), document_(document)
{
    setObjectName(QStringLiteral("RptPreviewWindow"));
    QString caption = document.caption();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("報表預覽") : caption);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    thumbnails_ = new QListView(splitter);
    thumbnails_->setAccessibleName(QStringLiteral("頁面縮圖"));
    thumbnails_->setObjectName(QStringLiteral("thumbnails"));
    auto* model = new ThumbnailModel(document, QSize(96, 136), thumbnails_);
    thumbnails_->setModel(model);
    thumbnails_->setIconSize(model->thumbnailSize());
    thumbnails_->setViewMode(QListView::IconMode);
    thumbnails_->setFlow(QListView::TopToBottom);
    thumbnails_->setWrapping(false);
    thumbnails_->setMovement(QListView::Static);
    thumbnails_->setUniformItemSizes(true);
    thumbnails_->setSpacing(6);
    thumbnails_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is held between 40 and 60 pixels wider than one 96-pixel thumbnail, i.e. 136 to 156
    // pixels.
    thumbnails_->setMinimumWidth(model->thumbnailSize().width() + 40);
    thumbnails_->setMaximumWidth(model->thumbnailSize().width() + 60);
    view_ = new PageView(document, splitter);
    view_->setAccessibleName(QStringLiteral("報表頁面"));
    view_->setFit(PageView::Fit::Width); // kept as the window gets its size
    splitter->addWidget(thumbnails_);
    splitter->addWidget(view_);
    // Only the page view (index 1) takes extra width when the splitter grows; the thumbnail column
    // keeps its size.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    status_ = new QLabel(this);
    status_->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(status_);

    // buildToolBar creates pageBox_ and zoomLabel_, which refreshState writes, so it must run
    // before the zoom callback is installed and before the first refreshState.
    buildToolBar(bar);
    // Whatever the view does to its zoom is reported back here, so the zoom label and page widgets
    // are refreshed.
    view_->setZoomChanged([this] { refreshState(); });

    // Picking a thumbnail moves the view; the syncing_ test drops the currentChanged that
    // refreshState itself causes when it selects the current page's thumbnail.
    connect(thumbnails_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && !syncing_)
                    showPage(current.row());
            });

    // At most 1100 pixels or 90% of the available width, whichever is less, and 90% of the
    // available height; e.g. an available 1920×1040 gives 1100×936.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect available = screen->availableGeometry();
        resize(std::min(1100, available.width() * 9 / 10), available.height() * 9 / 10);
    } else {
        resize(1000, 800);
    }
    view_->setFocus();
    // Fills the spin box, thumbnail selection, zoom label and description for the page the view
    // starts on.
    refreshState();
}

// Lays out the toolbar left to right: page navigation with the page box, zoom and fit modes, print
// and exports, then close.
void PreviewWindow::buildToolBar(QToolBar* bar)
{
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    connect(addToolAction(bar, this, QStyle::SP_MediaSkipBackward, QStringLiteral("第一頁"), {Qt::Key_Home}),
            &QAction::triggered, this, [this] { showPage(0); });
    connect(addToolAction(bar, this, QStyle::SP_MediaSeekBackward, QStringLiteral("上一頁"), {Qt::Key_PageUp}),
            &QAction::triggered, this, [this] { showPage(currentPage() - 1); });

    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("pageBox"));
    // The spin box counts from 1 while pages count from 0; a document with no pages still gets the
    // range 1..1 so the box holds a valid value.
    pageBox_->setRange(1, std::max(1, document_.pageCount()));
    // Without keyboard tracking, typing 12 reports 12 once, on Enter or focus loss, instead of
    // going to page 1 first.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setAccelerated(true);
    bar->addWidget(pageBox_);
    auto* pageCount = new QLabel(QStringLiteral(" / %1 ").arg(document_.pageCount()), bar);
    pageCount->setObjectName(QStringLiteral("pageCount"));
    pageCount->setAccessibleName(QStringLiteral("共 %1 頁").arg(document_.pageCount()));
    bar->addWidget(pageCount);
    pageBox_->setAccessibleName(QStringLiteral("頁碼"));
    // valueChanged carries the 1-based number and showPage takes the 0-based index; the value is
    // ignored while refreshState is setting the box.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!syncing_)
            showPage(value - 1);
    });

    connect(addToolAction(bar, this, QStyle::SP_MediaSeekForward, QStringLiteral("下一頁"), {Qt::Key_PageDown}),
            &QAction::triggered, this, [this] { showPage(currentPage() + 1); });
    connect(addToolAction(bar, this, QStyle::SP_MediaSkipForward, QStringLiteral("最後頁"), {Qt::Key_End}),
            &QAction::triggered, this, [this] { showPage(document_.pageCount() - 1); });
    bar->addSeparator();

    connect(addToolAction(bar, this, QStyle::SP_CustomBase, QStringLiteral("縮小"),
                      {QKeySequence(Qt::CTRL | Qt::Key_Minus)}),
            &QAction::triggered, this, [this] { zoomOut(); });
    zoomLabel_ = new QLabel(bar);
    zoomLabel_->setMinimumWidth(48);
    zoomLabel_->setAccessibleName(QStringLiteral("縮放比例"));
    zoomLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(zoomLabel_);
    // Ctrl+= is accepted as zoom in as well, for keyboards where plus shares the = key.
    connect(addToolAction(bar, this, QStyle::SP_CustomBase, QStringLiteral("放大"),
                      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
            &QAction::triggered, this, [this] { zoomIn(); });
    connect(addToolAction(bar, this, QStyle::SP_CustomBase, QStringLiteral("符合寬度"), {}), &QAction::triggered, this,
            [this] { setFit(PageView::Fit::Width); });
    connect(addToolAction(bar, this, QStyle::SP_CustomBase, QStringLiteral("整頁"), {}), &QAction::triggered, this,
            [this] { setFit(PageView::Fit::Page); });
    bar->addSeparator();

    // The actions that open a modal dialog run once the input that triggered them has been
    // answered: an accessibility client's press waits for its answer, and would otherwise
    // wait for the dialog to close.
    connect(addToolAction(bar, this, QStyle::SP_CustomBase, QStringLiteral("列印"), {QKeySequence(Qt::CTRL | Qt::Key_P)}),
            &QAction::triggered, this, [this] { print(); }, Qt::QueuedConnection);
    connect(addToolAction(bar, this, QStyle::SP_CustomBase, QStringLiteral("匯出 PDF"), {}), &QAction::triggered, this,
            [this] { exportPdf(); }, Qt::QueuedConnection);
    connect(addToolAction(bar, this, QStyle::SP_CustomBase, QStringLiteral("匯出 Excel"), {}), &QAction::triggered, this,
            [this] { exportXlsx(); }, Qt::QueuedConnection);
    connect(addToolAction(bar, this, QStyle::SP_CustomBase, QStringLiteral("匯出 CSV"), {}), &QAction::triggered, this,
            [this] { exportCsv(); }, Qt::QueuedConnection);
    bar->addSeparator();
    // Close rejects the dialog, the same outcome as Esc on a QDialog.
    connect(addToolAction(bar, this, QStyle::SP_DialogCloseButton, QStringLiteral("關閉"), {}), &QAction::triggered, this,
            [this] { reject(); });
}

int PreviewWindow::currentPage() const
{
    return view_->page();
}

double PreviewWindow::zoom() const
{
    return view_->zoom();
}

// The view gets the page first, and refreshState then reads the page back from the view, so the
// spin box and thumbnails show the page actually displayed rather than the number requested.
void PreviewWindow::showPage(int page)
{
    view_->setPage(page);
    refreshState();
}

// Repeated presses grow geometrically: 100%, 125%, 156%, 195% (1.25 cubed is 1.953, rounded in the
// label).
void PreviewWindow::zoomIn()
{
    view_->setZoom(view_->zoom() * zoomStep);
}

void PreviewWindow::zoomOut()
{
    view_->setZoom(view_->zoom() / zoomStep);
}

void PreviewWindow::setFit(PageView::Fit fit)
{
    view_->setFit(fit);
}

// The spin box's valueChanged and the selection model's currentChanged are emitted synchronously
// by these setters, so syncing_ must stay set until every widget is written. The zoom shows as a
// whole percent, e.g. 0.8333 shows as 83%.
void PreviewWindow::refreshState()
{
    syncing_ = true;
    int page = view_->page();
    pageBox_->setValue(page + 1);
    QModelIndex index = thumbnails_->model()->index(page, 0);
    thumbnails_->setCurrentIndex(index);
    thumbnails_->scrollTo(index);
    zoomLabel_->setText(QStringLiteral("%1%").arg(std::lround(view_->zoom() * 100)));
    // What a screen reader says of the page shown.
    view_->setAccessibleDescription(
        QStringLiteral("第 %1 頁，共 %2 頁").arg(page + 1).arg(document_.pageCount()));
    syncing_ = false;
}

// Default save path: the remembered folder, else Documents, else the home folder; the file name is
// the caption with characters Windows forbids in names removed (or "report" when nothing is left),
// an underscore, the print time and the suffix, e.g. caption "A/B sales" printed at 14:05:09 gives
// "AB sales_<yyyyMMdd>_140509.pdf".
QString PreviewWindow::suggestedPath(const QString& suffix) const
{
    QString dir = lastExportFolder();
    // A remembered folder that no longer exists is dropped.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    QString name = document_.caption();
    name.remove(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")));
    if (name.isEmpty())
        name = QStringLiteral("report");
    return QDir(dir).filePath(name + QStringLiteral("_") + document_.printedAt().toString(u"yyyyMMdd_HHmmss") + suffix);
}

// Prints with the same page layout and painting as the PDF export. The printer starts with every
// page selected and the dialog is limited to 1..pageCount.
void PreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    PdfExport::applyPageLayout(printer, document_);
    // Full-page mode puts the printer's origin at the paper corner, so the template's own margins
    // place the bands.
    printer.setFullPage(true);
    printer.setDocName(windowTitle());
    printer.setFromTo(1, document_.pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, document_.pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Cancelling prints nothing and leaves the status line as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // All pages (and any other range mode) prints 0 to pageCount − 1; a range of 3 to 5 in the
    // dialog gives first 2 and last 4; the current-page option prints only the page the view
    // shows.
    int first = 0, last = document_.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = currentPage();
    }
    // On a failure the error box shows the exception's message and the status line keeps its
    // previous text.
    try {
        PdfExport::paintPages(printer, document_, first, last);
        status_->setText(QStringLiteral("已送出列印：第 %1 至 %2 頁").arg(first + 1).arg(last + 1));
    } catch (const Exception& e) {
        ErrorBox::show(this, QStringLiteral("無法列印。\n\n%1").arg(QString::fromStdString(e.message())));
    }
}

// Each export passes a kind for messages, the suffix forced onto the name, the dialog filter and
// the writer to run.
void PreviewWindow::exportPdf()
{
    exportTo(QStringLiteral("PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"),
             [this](const QString& path) { PdfExport::writePdf(document_, path); });
}

void PreviewWindow::exportCsv()
{
    exportTo(QStringLiteral("CSV"), QStringLiteral(".csv"), QStringLiteral("CSV (*.csv)"),
             [this](const QString& path) { CsvExport::writeCsv(document_, path); });
}

void PreviewWindow::exportXlsx()
{
    exportTo(QStringLiteral("Excel"), QStringLiteral(".xlsx"), QStringLiteral("Excel 活頁簿 (*.xlsx)"),
             [this](const QString& path) { XlsxExport::writeXlsx(document_, path); });
}

void PreviewWindow::exportTo(const QString& kind, const QString& suffix, const QString& filter,
                             const std::function<void(const QString&)>& write)
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("匯出 ") + kind, suggestedPath(suffix), filter);
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return;
    // The check ignores case, so "sales" becomes "sales.pdf" while "sales.PDF" is kept as typed.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    try {
        write(path);
        // Only a folder that took the file is offered again.
        lastExportFolder() = QFileInfo(path).absolutePath();
        status_->setText(QStringLiteral("已匯出 %1：%2").arg(kind, QDir::toNativeSeparators(path)));
    } catch (const Exception& e) {
        // The message is built by SaveFailure from the kind and the exception's text; the status
        // line keeps its previous text.
        ErrorBox::show(this, SaveFailure::text(kind, QString::fromStdString(e.message())));
    }
}
