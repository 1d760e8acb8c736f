#pragma once
// Failure messages a clerk can act on. The commonest failures reach the program in the words
// of the database server, the client library or the system ("Unable to complete network
// request to host ...", "No space left on device"). For each of them one line in Traditional
// Chinese says what happened and what to do (check the network, free disk space, ask the
// administrator); it goes in front of the message, which follows unchanged on the next lines,
// so that an administrator still reads the original.
//
// Plain functions on UTF-8 text (the messages of the program's exceptions), usable by any
// front end that reports a failure: the window's error boxes, the start-up failure box, the
// command-line tools.
//
//     std::cerr << ClerkMessages::withAdvice(error.message(), serverCodesOf(error)) << '\n';
//
// Which failure a message tells of is ServerProblems' classification: by the server's codes,
// and by the words only for the system's and the program's own messages.

#include <string>
#include <vector>

namespace ClerkMessages {

// The Traditional Chinese line for a message of one of the common failures, without a line
// break; empty when the message is none of them.
std::string advice(const std::string& message, const std::vector<long>& serverCodes = {});

// advice(message) + "\n" + message. The message is returned unchanged when no line fits, and
// when its first line is already Chinese (a message written for the clerk, or one that went
// through here before).
std::string withAdvice(const std::string& message, const std::vector<long>& serverCodes = {});

// True when the message's first character is a CJK character or CJK punctuation (the
// message already speaks to the clerk).
bool beginsInChinese(const std::string& message);

}
