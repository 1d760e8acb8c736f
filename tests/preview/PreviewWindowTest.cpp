/*
 * Drives a real PreviewWindow over a document of several pages: keys, the page spin box and the
 * thumbnail list have to stay on the same page, zoom and fit change the scale, Escape hides the
 * window, and the export actions open save dialogs. While a QFileDialog runs its own modal loop,
 * repeating timers find it through activeModalWidget and type into it with WindowInput. A
 * single-shot timer closes any file dialog still open after a while, so a dialog that never takes
 * the keys cannot hang the test.
 */
#include "PageView.h"
#include "PreviewWindow.h"
#include "ReportFixture.h"
#include "ReportLoader.h"
#include "TemplateReader.h"
#include "WindowInput.h"
#include "WorkbookReadBack.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The document is built directly from packets and the shipped template, with no handoff files;
// manyRows(20, 12) gives more than three pages.
std::unique_ptr<ReportDocument> severalPages()
{
    ensureApplication();
    ReportData data{detailPacket(manyRows(20, 12)), headerPacket(QStringLiteral("客戶區間商品數量表"), "P", "T", {}),
                    QStringLiteral("temp.cds"), QStringLiteral("temp2.cds")};
    return std::make_unique<ReportDocument>(TemplateReader::read(shippedTemplatePath()), std::move(data),
                                            QDateTime::currentDateTime());
}

}

TEST(PreviewWindow, KeysPageBoxAndThumbnailsMoveTogether)
{
    auto document = severalPages();
    ASSERT_GT(document->pageCount(), 3);
    // Pages are counted from 0 here but shown from 1 in the spin box.
    int last = document->pageCount() - 1;
    PreviewWindow window(*document);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("客戶區間商品數量表"));
    auto* pageBox = window.findChild<QSpinBox*>(QStringLiteral("pageBox"));
    auto* thumbnails = window.findChild<QListView*>(QStringLiteral("thumbnails"));
    ASSERT_TRUE(pageBox && thumbnails);
    EXPECT_EQ(thumbnails->model()->rowCount(), document->pageCount());

    struct Step {
        QKeySequence key;
        int page;
    };
    // PageDown on the last page and PageUp on the first stay where they are; End and Home jump to
    // the ends.
    for (Step step : {Step{Qt::Key_PageDown, 1}, Step{Qt::Key_PageDown, 2}, Step{Qt::Key_PageUp, 1},
                      Step{Qt::Key_End, last}, Step{Qt::Key_PageDown, last}, Step{Qt::Key_Home, 0},
                      Step{Qt::Key_PageUp, 0}}) {
        QTest::keySequence(window.pageView(), step.key);
        EXPECT_EQ(window.currentPage(), step.page) << step.key.toString().toStdString();
        EXPECT_EQ(pageBox->value(), step.page + 1);
        EXPECT_EQ(thumbnails->currentIndex().row(), step.page);
    }
    // The spin box's value 3 is page index 2: changing the box or the list moves the window too.
    pageBox->setValue(3);
    EXPECT_EQ(window.currentPage(), 2);
    thumbnails->setCurrentIndex(thumbnails->model()->index(1, 0));
    EXPECT_EQ(window.currentPage(), 1);
}

TEST(PreviewWindow, ZoomAndFitAndEscape)
{
    auto document = severalPages();
    PreviewWindow window(*document);
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    double start = window.zoom();
    // The window starts fitted to its width, so at 900 pixels wide the zoom is above 0.6.
    EXPECT_GT(start, 0.6); // fitted to the width the window really got
    QTest::keySequence(window.pageView(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_GT(window.zoom(), start);
    QTest::keySequence(window.pageView(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QTest::keySequence(window.pageView(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_LT(window.zoom(), start);
    // Fit to page then fit to width: for a portrait page the page fit is limited by the height and
    // so is smaller.
    window.setFit(PageView::Fit::Page);
    double page = window.zoom();
    window.setFit(PageView::Fit::Width);
    EXPECT_GT(window.zoom(), page); // a portrait page fits in height before it fills the width
    // The short wait lets the paint event run before hasPainted is checked.
    QTest::qWait(50);
    EXPECT_TRUE(window.pageView()->hasPainted());
    QTest::keyClick(window.pageView(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The tool bar's "匯出 Excel" clicked, the file name typed into the save dialog and Enter:
// the workbook is written there and the status line says so.
TEST(PreviewWindow, ExcelButtonWritesTheWorkbookNamedInTheDialog)
{
    auto document = severalPages();
    PreviewWindow window(*document);
    // Narrower windows move some tool buttons into the overflow menu, where they could not be
    // clicked.
    window.resize(1600, 800); // wide enough for every tool button outside the overflow menu
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolButton* excel = nullptr;
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == QStringLiteral("匯出 Excel"))
            excel = button;
    ASSERT_TRUE(excel && excel->isVisible());

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("report"));
    bool typed = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // typed makes the path go in only once; the dialog also has to be shown and focused, or
        // the keys would go elsewhere.
        if (typed || !dialog || !dialog->isVisible() || !QApplication::focusWindow())
            return;
        typed = true;
        // Ctrl+A selects the proposed file name, so the typed path replaces it instead of being
        // added to it.
        WindowInput::keyClick(Qt::Key_A, Qt::ControlModifier);
        WindowInput::keyClicks(path);
        WindowInput::keyClick(Qt::Key_Return);
    });
    driver.start(20);
    // After 10 seconds, any file dialog still open is closed so the wait below can end.
    QTimer::singleShot(10000, [] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && qobject_cast<QFileDialog*>(modal))
            modal->close();
    });
    WindowInput::click(excel);
    QString written = path + QStringLiteral(".xlsx"); // the suffix is added when not typed
    // The dialog opens once the click has been handled, and the export runs when it closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return typed && QFileInfo::exists(written); }, 15000));
    driver.stop();

    ASSERT_TRUE(typed) << "no save dialog came up";
    Workbook book;
    QString error;
    ASSERT_TRUE(readWorkbook(written, book, error)) << error.toStdString();
    // The workbook has one sheet, named after the report's caption.
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets.front().name, QStringLiteral("客戶區間商品數量表"));
    bool reported = false;
    // One of the window's labels must show the full path that was written.
    for (QLabel* label : window.findChildren<QLabel*>())
        reported = reported || label->text() == QStringLiteral("已匯出 Excel：%1").arg(written);
    EXPECT_TRUE(reported);
}

// Two exports in a row: the second save dialog opens in the folder the first file went to,
// not in the process's current folder.
TEST(PreviewWindow, TheSaveDialogStartsInTheLastFolderUsed)
{
    auto document = severalPages();
    PreviewWindow window(*document);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // startedIn collects the folder of each dialog's proposed file, one entry per dialog that was
    // answered.
    QStringList startedIn;
    QString typeName;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // An empty typeName means that the current dialog has already been answered.
        if (!dialog || !dialog->isVisible() || !QApplication::focusWindow() || typeName.isEmpty())
            return;
        // The folder of the first selected file is where the dialog opened.
        startedIn << QFileInfo(dialog->selectedFiles().value(0)).absolutePath();
        WindowInput::keyClick(Qt::Key_A, Qt::ControlModifier);
        WindowInput::keyClicks(typeName);
        typeName.clear();
        WindowInput::keyClick(Qt::Key_Return);
    });
    driver.start(20);
    QTimer::singleShot(20000, [] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && qobject_cast<QFileDialog*>(modal))
            modal->close();
    });
    typeName = QDir(folder).filePath(QStringLiteral("first"));
    // typeName is replaced right after this call, so the test relies on exportCsv returning only
    // after its dialog has closed.
    window.exportCsv();
    typeName = QStringLiteral("second");
    window.exportCsv();
    driver.stop();

    ASSERT_EQ(startedIn.size(), 2);
    EXPECT_NE(startedIn[0], folder) << "the first dialog cannot know the folder yet";
    EXPECT_EQ(startedIn[1], folder);
    // A bare name typed there lands there too.
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("second.csv"))));
}

// A press of an export through the accessibility interface is answered before the save
// dialog opens: the client that asked (a screen reader) is not left waiting for the dialog.
TEST(PreviewWindow, AnAccessiblePressOnAnExportIsAnsweredBeforeTheDialogOpens)
{
    auto document = severalPages();
    PreviewWindow window(*document);
    window.resize(1600, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolButton* pdf = nullptr;
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == QStringLiteral("匯出 PDF"))
            pdf = button;
    ASSERT_NE(pdf, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pdf);
    ASSERT_EQ(iface->text(QAccessible::Name), QStringLiteral("匯出 PDF"));
    ASSERT_NE(iface->actionInterface(), nullptr);

    bool answered = false;
    bool openedBeforeTheAnswer = false;
    bool opened = false;
    QTimer closer;
    // Each file dialog that shows up is rejected at once, and the timer records whether it came up
    // while doAction had not yet returned.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        opened = true;
        openedBeforeTheAnswer = openedBeforeTheAnswer || !answered;
        dialog->reject();
    });
    closer.start(20);
    // If doAction ran the dialog inside the call, the timer would see answered still false.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    answered = true;
    // The dialog has to open later, from the event loop that qWaitFor keeps running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 10000)) << "the press opened no save dialog";
    closer.stop();
    EXPECT_FALSE(openedBeforeTheAnswer);
}
