// The clerk's first line in front of the common failures' messages: which failures get one,
// what it tells the clerk to do, and that the original message follows unchanged.
#include "ClerkMessages.h"
#include "ServerProblems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    std::string message;
    // Words the clerk's line must hold: what happened and who or what to turn to.
    std::vector<std::string> words;
    // The server's codes behind the message (its status vector; -errno for a system error);
    // none for the system's and the program's own messages.
    std::vector<long> codes = {};
};

const std::vector<Case>& failures()
{
    static const std::vector<Case> cases{
        {"server unreachable",
         "Unable to complete network request to host \"192.168.1.20\".\nFailed to establish a connection.\n"
         "Connection refused",
         {"無法連線", "網路", "系統管理員"},
         {335544721, 335544722, -111}},
        {"login refused",
         "Your user name and password are not defined. Ask your database administrator to set up a Firebird "
         "login.",
         {"密碼", "系統管理員"},
         {335544472}},
        {"database file not permitted",
         "I/O error during \"open\" operation for file \"/srv/pos/POSDATA.GDB\"\nError while trying to open file\n"
         "Permission denied",
         {"權限", "系統管理員"},
         {335544344, 335544734, -13}},
        {"hand-off file not permitted", "Cannot create file \"/opt/cust_prod/temp.cds\". Permission denied",
         {"權限", "系統管理員"}},
        {"lock time-out", "lock time-out on wait transaction\nobject TMP_101500_4021 is in use",
         {"其他使用者", "稍後再試"}, {335544510, 335544663}},
        {"deadlock after waiting", "deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 97",
         {"其他使用者", "稍後再試"}, {335544336, 335544451, 335544878}},
        {"a date that is none", "'2026/02/30' is not a valid date.", {"日期不正確", "F4"}, {}},
        {"connection lost while reading", "Error reading data from the connection.", {"連線中斷", "網路", "系統管理員"},
         {335544726}},
        {"connection lost while writing", "Error writing data to the connection.", {"連線中斷", "網路"}, {335544727}},
        {"server disk full",
         "I/O error during \"write\" operation for file \"/srv/pos/POSDATA.GDB\"\nError while trying to write to "
         "file\nNo space left on device",
         {"磁碟空間", "清出"},
         {335544344, 335544737, -28}},
        {"local disk full", "Cannot create file \"/home/clerk/.local/share/cust_prod/temp.cds\". No space left on device",
         {"磁碟空間", "清出"}},
        // The full disk is the cause the clerk can act on, not the directory.
        {"work directory on a full disk",
         "Cannot create the work directory \"/home/clerk/.local/share/cust_prod\". No space left on device",
         {"磁碟空間", "清出"}},
        {"work directory refused",
         "Cannot create the work directory \"/home/clerk/.local/share/cust_prod\". Permission denied",
         {"工作目錄", "系統管理員"}},
        {"work directory under a file",
         "Cannot create the work directory \"/home/clerk/.local/share/cust_prod\". Not a directory",
         {"工作目錄", "系統管理員"}},
        {"database file missing",
         "I/O error during \"open\" operation for file \"/srv/pos/POSDATA.GDB\"\nError while trying to open file\n"
         "No such file or directory",
         {"資料庫檔案", "系統管理員"},
         {335544344, 335544734, -2}},
        {"Firebird 4 refusing a client without wire encryption",
         "Client attempted to attach unencrypted but wire encryption is required", {"加密", "系統管理員"}, {335545065}},
        {"wire encryption levels that exclude each other",
         "Incompatible wire encryption levels requested on client and server", {"加密", "系統管理員"}, {335545064}},
    };
    return cases;
}

}

TEST(ClerkMessages, CommonFailuresGetALineThatSaysWhatToDoAboveTheUnchangedMessage)
{
    for (const Case& c : failures()) {
        const std::string line = ClerkMessages::advice(c.message, c.codes);
        ASSERT_FALSE(line.empty()) << c.what;
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
        EXPECT_TRUE(ClerkMessages::beginsInChinese(line)) << c.what;
        for (const std::string& word : c.words)
            EXPECT_NE(line.find(word), std::string::npos) << c.what << ": " << line << " lacks " << word;
        EXPECT_EQ(ClerkMessages::withAdvice(c.message, c.codes), line + "\n" + c.message) << c.what;
    }
}

TEST(ClerkMessages, OtherMessagesAndMessagesAlreadyInChineseStayAsTheyAre)
{
    const std::vector<std::string> unchanged{
        "Table unknown\nTMP_101500_4021",
        "Unable to Load DLL",
        "",
        // Written for the clerk already, by the start-up check of the connection file.
        "無法讀取連線設定檔：請洽系統管理員。\nDriver/Connection Registry File '/etc/cust_prod/dbxconnections.ini' not "
        "found",
        "查無符合資料,請重新查詢...",
    };
    for (const std::string& message : unchanged)
        EXPECT_EQ(ClerkMessages::withAdvice(message), message) << message;

    // A message passed on twice gets one line.
    for (const Case& c : failures()) {
        const std::string once = ClerkMessages::withAdvice(c.message, c.codes);
        EXPECT_EQ(ClerkMessages::withAdvice(once, c.codes), once) << c.what;
    }
}

// Failures are told by the server's codes, which both server versions share, not by their
// words: Firebird 3 and 4 word a missing CREATE TABLE privilege differently, and words quoted
// from the data mean nothing.
TEST(ServerProblems, ServerFailuresAreToldByTheirCodes)
{
    struct Case {
        std::vector<long> codes;
        std::string message;
        ServerProblem expected;
    };
    const Case cases[] = {
        {{335544351, 335545094}, "unsuccessful metadata update\nThere is no privilege for this operation",
         ServerProblem::NoPrivilege},
        {{335544351, 335545264}, "unsuccessful metadata update\nNo permission for CREATE TABLE operation",
         ServerProblem::NoPrivilege},
        {{335544351, 335545264}, "unknown ISC error 335545264", ServerProblem::NoPrivilege},  // an older client's words
        {{335544352}, "no permission for SELECT access to TABLE SAL_MASTER", ServerProblem::NoSelect},
        {{335544569, 335544436, 335544580}, "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nSAL_MASTER",
         ServerProblem::TableUnknown},
        {{335544569, 335544436, 335544578}, "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nACC_DATE",
         ServerProblem::ColumnUnknown},
        {{335544334}, "conversion error from string \"Unable to complete network request to host\"", ServerProblem::None},
        {{335544344, 335544734, -13}, "I/O error ...\nPermission denied", ServerProblem::FileDenied},
        {{335544344, 335544734, -2}, "I/O error ...\nNo such file or directory", ServerProblem::FileMissing},
        {{335545065}, "Client attempted to attach unencrypted but wire encryption is required",
         ServerProblem::WireEncryptionRequired},
        {{335545064}, "Incompatible wire encryption levels requested on client and server",
         ServerProblem::WireEncryptionIncompatible},
        {{}, "Cannot create file \"/tmp/x\". No space left on device", ServerProblem::DiskFull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyFailure(c.codes, c.message), c.expected) << c.message;
}

TEST(ClerkMessages, OnlyALeadingChineseCharacterCounts)
{
    EXPECT_TRUE(ClerkMessages::beginsInChinese("磁碟"));
    EXPECT_TRUE(ClerkMessages::beginsInChinese("「報表」"));
    EXPECT_TRUE(ClerkMessages::beginsInChinese("（注意）"));
    EXPECT_FALSE(ClerkMessages::beginsInChinese("conversion error from string \"一千\""));
    EXPECT_FALSE(ClerkMessages::beginsInChinese("'一千' is not a valid date"));
    EXPECT_FALSE(ClerkMessages::beginsInChinese(""));
    EXPECT_FALSE(ClerkMessages::beginsInChinese("\xE4\xB8"));  // a cut sequence
}
