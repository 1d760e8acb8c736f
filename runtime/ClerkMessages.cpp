/*
 * Turns a failure message into one a clerk can act on. classifyFailure decides the ServerProblem
 * from the server's codes and the words. adviceFor maps that problem to a fixed line, and advice
 * falls back to the program's own date message. withAdvice puts the line before the unchanged
 * message, unless the message already begins in Chinese.
 */
#include "ClerkMessages.h"

#include "ServerProblems.h"

namespace ClerkMessages {

namespace {

const char* adviceFor(ServerProblem problem)
{
    switch (problem) {
    case ServerProblem::DiskFull:
        return "磁碟空間已滿：請清出磁碟空間後再試一次，或請系統管理員協助。";
    case ServerProblem::WorkDirectory:
        return "無法建立報表的工作目錄：請系統管理員檢查您個人資料夾的權限。";
    case ServerProblem::Unreachable:
        return "無法連線到資料庫伺服器：請檢查網路連線，或請系統管理員確認伺服器已開啟。";
    case ServerProblem::ConnectionLost:
        return "與資料庫伺服器的連線中斷了：請檢查網路後再試一次；若仍然不行，請洽系統管理員。";
    case ServerProblem::Login:
        return "資料庫的使用者名稱或密碼不正確：請洽系統管理員。";
    case ServerProblem::LockTimeOut:
        return "資料正由其他使用者使用中，等候逾時：請稍後再試；若一直發生，請洽系統管理員。";
    case ServerProblem::FileDenied:
        return "沒有存取檔案的權限：請洽系統管理員。";
    case ServerProblem::FileMissing:
    case ServerProblem::FileUnopened:
        return "無法開啟資料庫檔案：請系統管理員檢查連線設定。";
    case ServerProblem::WireEncryptionRequired:
    case ServerProblem::WireEncryptionIncompatible:
        return "資料庫伺服器與本機的連線加密設定不合，無法連線：請洽系統管理員（cust_prod-admin check 會說明要改哪裡）。";
    // These problems have no line: the nullptr below lets advice go on to its own checks.
    case ServerProblem::None:
    case ServerProblem::NoSelect:
    case ServerProblem::TableUnknown:
    case ServerProblem::ColumnUnknown:
    case ServerProblem::NoPrivilege:
        break;
    }
    return nullptr;
}

// The first code point of UTF-8 text; 0 for empty or malformed text.
char32_t firstCodePoint(const std::string& text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4,
    // and a continuation or 0xF8+ byte gives 0. For example, 0xE4 >> 4 is 0xE, so 3.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > text.size())
        return 0;
    if (length == 1)
        return lead;
    // The mask keeps the lead's payload bits. For "中" (E4 B8 AD): 0xE4 & 0x0F = 0x4, then (0x4 <<
    // 6) | 0x38 = 0x138, then (0x138 << 6) | 0x2D = 0x4E2D.
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        // A following byte that is not 10xxxxxx makes the text malformed, so it counts as not
        // Chinese.
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return value;
}

}

bool beginsInChinese(const std::string& message)
{
    // Empty or malformed text gives 0, which falls in none of the ranges.
    const char32_t c = firstCodePoint(message);
    return (c >= 0x2E80 && c <= 0x9FFF)      // radicals, CJK punctuation, ideographs
        || (c >= 0xF900 && c <= 0xFAFF)      // compatibility ideographs
        || (c >= 0xFF00 && c <= 0xFFEF)      // full-width forms
        || (c >= 0x20000 && c <= 0x3FFFF);   // the supplementary ideographs
}

std::string advice(const std::string& message, const std::vector<long>& serverCodes)
{
    // The server's codes come first, through the shared classification.
    if (const char* line = adviceFor(classifyFailure(serverCodes, message)))
        return line;
    // Not the server's: the program's own date message.
    if (message.find("is not a valid date") != std::string::npos)
        return "日期不正確：請輸入日曆上有的日期（年/月/日），或按 F4 從月曆選取。";
    return {};
}

std::string withAdvice(const std::string& message, const std::vector<long>& serverCodes)
{
    // A message already in Chinese passes through as it is, so text sent here twice gets no second
    // line.
    if (beginsInChinese(message))
        return message;
    const std::string line = advice(message, serverCodes);
    // A message classified as DiskFull becomes its line, a line break, then the original words.
    return line.empty() ? message : line + "\n" + message;
}

}
