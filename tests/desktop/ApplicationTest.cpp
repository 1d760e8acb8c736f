/*
 * Tests the desktop error path. ErrorReport formats handler messages, full-width addresses and the
 * startup-failure report, and it describes and locates thrown exceptions. dispatch and guarded run
 * a callable, catch whatever it throws and show it through MessageBox. TApplication::startup turns
 * a failing start into a box and exit code 1. RecordedBoxes installs a MessageBox::ScopedHandler
 * for its lifetime, so boxes are recorded and answered Ok instead of shown, and it must exist
 * before the code that raises them runs.
 */
#include "Application.h"
#include "ErrorReport.h"
#include "Exception.h"
#include "MessageBox.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <vector>

namespace {

// Answers every message box and keeps what it was shown.
struct RecordedBoxes {
    std::vector<MessageBox::Request> shown;
    // The handler lives as long as the struct and captures this, so a RecordedBoxes must not be
    // copied or moved while it is in use.
    MessageBox::ScopedHandler handler{[this](const MessageBox::Request& r) {
        shown.push_back(r);
        return QMessageBox::Ok;
    }};
};

}

// A period is added only when the last character sorts after '.'; '!' and '-' sort before it and
// are kept as they are, and an empty message stays empty.
TEST(ErrorReport, HandlerPeriodRule)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"abc", "abc."},
        {"abc.", "abc."},
        {"abc!", "abc!"},     // '!' sorts before '.'
        {"abc-", "abc-"},     // so does '-'
        {"abc/", "abc/."},    // '/' sorts after '.'
        {"value 5", "value 5."},
        {"'x' is not a valid date", "'x' is not a valid date."},
        {"查無資料", "查無資料."},  // any non-ASCII character sorts after '.'
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(ErrorReport::withHandlerPeriod(message), shown) << message;
}

TEST(ErrorReport, StartupTextFormatAndPeriodRule)
{
    // formatAddress pads to two hex digits per pointer byte; 0x4A1B2 has five digits, so a 64-bit
    // build puts 16 - 5 = 11 zeros before it.
    const std::string pad = std::string(2 * sizeof(void*) - 5, '0');
    struct Case {
        std::string message;
        std::string text;
    };
    // startupFailureText adds a period unless the message already ends in one, so an empty message
    // becomes "."; the header and the message line each end with CRLF.
    const std::vector<Case> cases{
        {"Connection name missing", "Connection name missing."},
        {"Done.", "Done."},
        {"What!", "What!."},  // unlike the handlers' rule, only a period counts
        {"", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorReport::startupFailureText("EDatabaseError", "cust_prod", 0x4A1B2, c.message),
                  "Exception EDatabaseError in module cust_prod at " + pad + "4A1B2.\r\n" + c.text + "\r\n");
}

TEST(ErrorReport, AddressesAreFullWidthUpperCaseHex)
{
    EXPECT_EQ(ErrorReport::formatAddress(0), std::string(2 * sizeof(void*), '0'));
    // Only the last six digits carry 0xabcdef, in upper case; the rest are leading zeros.
    EXPECT_EQ(ErrorReport::formatAddress(0xabcdef).substr(2 * sizeof(void*) - 6), "ABCDEF");
    EXPECT_EQ(ErrorReport::formatAddress(0xabcdef).size(), 2 * sizeof(void*));
}

TEST(ErrorReport, LocatesTheModuleOfARaisedException)
{
    std::exception_ptr error;
    try {
        throw EConvertError("bad");
    } catch (...) {
        error = std::current_exception();
    }
    // describe reads the class name, message and throw address from the exception_ptr; locate then
    // maps that address to a module file name and an offset.
    const ErrorReport::ErrorInfo info = ErrorReport::describe(error);
    EXPECT_EQ(info.className, "EConvertError");
    EXPECT_EQ(info.message, "bad");
    ASSERT_NE(info.address, nullptr);
    const ErrorReport::CodeLocation where = ErrorReport::locate(info.address);
    // The exception was built in this test executable (the runtime is linked statically).
    EXPECT_EQ(where.moduleFileName, "desktop_tests");
    // The offset is counted within the module, so it is smaller than the raw address.
    EXPECT_LT(where.offset, reinterpret_cast<std::uintptr_t>(info.address));

    // An unknown address falls back to the executable's name.
    EXPECT_EQ(ErrorReport::locate(nullptr).moduleFileName, "desktop_tests");
    // A null address gives offset 0 along with the executable's name.
    EXPECT_EQ(ErrorReport::locate(nullptr).offset, 0u);
}

TEST(ErrorReport, DescribesEveryKindOfException)
{
    // Generic over the thrower; a callable that does not throw gives a default ErrorInfo.
    auto describeThrown = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return ErrorReport::describe(std::current_exception());
        }
        return ErrorReport::ErrorInfo{};
    };
    // EAbort is marked silent, which is why dispatch shows no box for it.
    auto abort = describeThrown([] { throw EAbort("Operation aborted"); });
    EXPECT_TRUE(abort.silent);
    auto standard = describeThrown([] { throw std::runtime_error("disk full"); });
    EXPECT_EQ(standard.className, "std::runtime_error");
    EXPECT_EQ(standard.message, "disk full");
    EXPECT_FALSE(standard.silent);
    // A thrown value that is not an exception class is reported as "Exception" with some non-empty
    // message.
    auto unknown = describeThrown([] { throw 42; });
    EXPECT_EQ(unknown.className, "Exception");
    EXPECT_FALSE(unknown.message.empty());
}

TEST(Application, TitleIsTheExecutablesName)
{
    EXPECT_EQ(TApplication::instance().title(), QStringLiteral("desktop_tests"));
    TApplication::instance().setTitle("other");
    EXPECT_EQ(TApplication::instance().title(), QStringLiteral("other"));
    // An empty title falls back to the executable's name again.
    TApplication::instance().setTitle(QString());
    EXPECT_EQ(TApplication::instance().title(), QStringLiteral("desktop_tests"));
}

TEST(Application, DispatchCatchesEverythingAndReportsAllButTheSilentAbort)
{
    RecordedBoxes boxes;
    bool after = false;
    // dispatch stops the callable at the throw, so the assignment after it never runs.
    dispatch([&] {
        throw EConvertError("'2005/02/30' is not a valid date");
        after = true;
    });
    EXPECT_FALSE(after);
    dispatch([] { throw EAbort("Operation aborted"); });
    dispatch([] { throw std::runtime_error("plain standard error"); });
    dispatch([] { throw 1; });
    dispatch([] {});

    // Five dispatches give three boxes: the silent EAbort and the callable that throws nothing
    // show none, and throw 1 gives the third.
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("desktop_tests"));
    // The clerk's line first, the message unchanged below it.
    const QStringList dateBox = boxes.shown[0].text.split(QLatin1Char('\n'));
    // An EConvertError box has two lines, a fixed line for the clerk and then the message with the
    // handler period.
    ASSERT_EQ(dateBox.size(), 2);
    EXPECT_TRUE(dateBox[0].startsWith(QStringLiteral("日期不正確"))) << dateBox[0].toStdString();
    EXPECT_EQ(dateBox[1], QStringLiteral("'2005/02/30' is not a valid date."));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("plain standard error."));
}

TEST(Application, GuardedHandlersPassTheirArgumentsAndCatch)
{
    RecordedBoxes boxes;
    int received = 0;
    // guarded wraps the callable into a handler that forwards its arguments and catches what it
    // throws, as dispatch does.
    auto handler = guarded([&](int value) {
        received = value;
        throw EDatabaseError("Table unknown");
    });
    handler(7);
    EXPECT_EQ(received, 7);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Table unknown."));
}

TEST(Application, StartupFailureShowsApplicationErrorAndExitsWithOne)
{
    RecordedBoxes boxes;
    // A startup callable that returns normally gives exit code 0 and shows no box.
    EXPECT_EQ(TApplication::instance().startup([] {}), 0);
    EXPECT_TRUE(boxes.shown.empty());

    // A failure gives exit code 1 and an "Application Error" box holding StartupFailureAdvice,
    // then the startupFailureText report for this module.
    const int code = TApplication::instance().startup(
        [] { throw EDatabaseError("Driver/Connection Registry File '/x/dbxconnections.ini' not found"); });
    EXPECT_EQ(code, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Application Error"));
    const std::string text = boxes.shown[0].text.toStdString();
    // The clerk's line first, the report for the administrator below.
    const std::regex format(std::string(ErrorReport::StartupFailureAdvice) + "\r\nException EDatabaseError in module desktop_tests at [0-9A-F]{"
                            + std::to_string(2 * sizeof(void*))
                            + "}\\.\r\nDriver/Connection Registry File '/x/dbxconnections.ini' not found\\.\r\n");
    // The regex fixes only the width and hex digits of the address, because the real throw address
    // differs from run to run.
    EXPECT_TRUE(std::regex_match(text, format)) << text;
}

TEST(MessageBox, UnansweredBoxesReturnTheDefaultWithoutBlocking)
{
    // No handler, and no QApplication or the offscreen platform: nothing is shown, nothing waits.
    EXPECT_EQ(MessageBox::show("t", "text", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No),
              QMessageBox::Yes);
    EXPECT_EQ(MessageBox::show("t", "text", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No),
              QMessageBox::No);
    // An installed handler's answer is returned in place of any default.
    MessageBox::ScopedHandler answer([](const MessageBox::Request&) { return QMessageBox::Cancel; });
    EXPECT_EQ(MessageBox::show("t", "text", QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::Cancel);
}
