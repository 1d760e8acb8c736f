#pragma once
// The administrator's command prints its results one line each, in Traditional Chinese (the
// shop's language), to standard output; a failure's advice and the server's own message follow
// on indented lines.

#include <string>

namespace AdminOutput {

void line(const std::string& text);
void passed(const std::string& subject, const std::string& text);
void failed(const std::string& subject, const std::string& text, const std::string& advice,
            const std::string& serverMessage = {});
void skipped(const std::string& subject, const std::string& reason);

}
