/*
 * Formats each result as one tagged line on standard output and flushes after every line, so each
 * line appears as soon as it is written; a failure adds indented lines for its advice and the
 * server's message.
 */
#include "AdminOutput.h"

#include "ServerMessages.h"

#include <cstdio>

namespace AdminOutput {

namespace {
// Seven spaces of indent for the advice and message lines; the server's message itself gets two
// more.
const std::string Indent = "       ";
}

void line(const std::string& text)
{
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void passed(const std::string& subject, const std::string& text)
{
    line("[通過] " + subject + "：" + text);
}

void failed(const std::string& subject, const std::string& text, const std::string& advice,
            const std::string& serverMessage)
{
    line("[失敗] " + subject + "：" + text);
    if (!advice.empty())
        line(Indent + "處理：" + advice);
    if (!serverMessage.empty()) {
        line(Indent + "訊息：");
        // The server message goes through ServerMessages::indented with two more spaces than its
        // heading, so it sits beneath 訊息：.
        line(ServerMessages::indented(serverMessage, Indent + "  "));
    }
}

void skipped(const std::string& subject, const std::string& reason)
{
    line("[略過] " + subject + "：" + reason);
}

}
