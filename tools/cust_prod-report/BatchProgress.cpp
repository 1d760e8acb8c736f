/*
 * Turns each phase of the report run into a timestamped line on standard error, only when progress
 * was enabled at construction; phaseStarted maps the phase to its Traditional Chinese text and
 * hands it to note, which the command also calls for its own lines.
 */
#include "BatchProgress.h"

#include "Clock.h"

#include <cstdio>

namespace {

const char* phaseText(ReportPhase phase)
{
    switch (phase) {
    case ReportPhase::Prepare: return "讀取設定與查詢條件";
    case ReportPhase::CreateTable: return "建立暫存資料表";
    case ReportPhase::FillSales: return "彙總期間銷貨";
    case ReportPhase::CreateIndex: return "建立暫存資料表索引";
    case ReportPhase::MergeReturns: return "合併期間退貨";
    case ReportPhase::Minimum: return "刪除低於最低金額的客戶";
    case ReportPhase::FinalCheck: return "檢查是否有資料";
    case ReportPhase::ResultFetch: return "讀取報表資料";
    case ReportPhase::Files: return "寫出報表檔案";
    case ReportPhase::Preview: return "預覽";
    case ReportPhase::CleanUp: return "刪除暫存資料表";
    case ReportPhase::Finished: return "完成";
    }
    // A value outside the enumeration gives an empty text, so its line shows only the time.
    return "";
}

}

void BatchProgress::phaseStarted(ReportPhase phase)
{
    note(QString::fromUtf8(phaseText(phase)));
}

void BatchProgress::note(const QString& line) const
{
    if (!enabled_)
        return;
    const QByteArray text = (Clock::now().toString(u"HH:mm:ss") + u' ' + line + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    // Flushed at once, so each line appears as its phase begins.
    std::fflush(stderr);
}
