/*
 * Splits the report's body into pages. Entries yields the body bands one at a time with their row,
 * group and a keep-with-next flag; Paginator takes them in order, measures each through the
 * BandHeight callback, and starts a new page when a band together with the bands kept with it
 * would cross the top of the page footer. Each page opens with the title (first page only) and the
 * page header, a group header can be repeated on a page that begins inside its group, and the page
 * footer is added to every page at the end at one fixed position.
 */
#include "ReportPaginator.h"

#include <algorithm>

namespace {

// Tolerance for rounding in summed millimetres, so a band ending exactly at the footer's top still
// fits.
constexpr double epsilon = 1e-6;

struct Entry {
    const ReportBand* band;
    int row;
    int group;
    bool keepWithNext;
};

// The body's bands in print order, one at a time: group header, detail lines, group footer
// per group, then the summary. Made as they are needed rather than listed beforehand, which
// for a result of a million lines would be a second copy of the report as large as its pages.
class Entries {
public:
    Entries(const ReportTemplate& tmpl, const std::vector<GroupRange>& groups)
        : groups_(groups), header_(tmpl.band(BandKind::GroupHeader)), detail_(tmpl.band(BandKind::Detail)),
          footer_(tmpl.band(BandKind::GroupFooter)), summary_(tmpl.band(BandKind::Summary))
    {
        settle();
    }

    bool atEnd() const { return end_; }
    const Entry& current() const { return entry_; }
    void next()
    {
        ++step_;
        settle();
    }

private:
    // Steps within a group: 0 the header, 1..rows the detail lines, rows + 1 the footer.
    void settle()
    {
        // Each turn of the loop is one group, and step_ resets to 0 on moving on. Missing bands
        // are skipped by moving step_ past them, e.g. with no group header step_ goes straight
        // from 0 to 1.
        for (; group_ < groups_.size(); ++group_, step_ = 0) {
            const GroupRange& range = groups_[group_];
            const int rows = range.endRow - range.firstRow;
            const int group = static_cast<int>(group_);
            if (step_ == 0) {
                if (header_) {
                    entry_ = {header_, range.firstRow, group, true};
                    return;
                }
                step_ = 1;
            }
            if (step_ <= rows) {
                if (detail_) {
                    const int row = range.firstRow + step_ - 1;
                    // The last detail line of a group is kept with the group footer, so the two
                    // move to a new page together.
                    entry_ = {detail_, row, group, row == range.endRow - 1 && footer_};
                    return;
                }
                step_ = rows + 1;
            }
            if (step_ == rows + 1 && footer_) {
                entry_ = {footer_, range.firstRow, group, group_ + 1 == groups_.size() && summary_};
                return;
            }
        }
        // The summary comes once, after the last group, with no row or group.
        if (summary_ && !summaryGiven_) {
            entry_ = {summary_, -1, -1, false};
            summaryGiven_ = true;
            return;
        }
        end_ = true;
    }

    const std::vector<GroupRange>& groups_;
    const ReportBand* header_;
    const ReportBand* detail_;
    const ReportBand* footer_;
    const ReportBand* summary_;
    size_t group_ = 0;
    int step_ = 0;
    bool summaryGiven_ = false;
    bool end_ = false;
    Entry entry_{};
};

class Paginator {
public:
    Paginator(const ReportTemplate& tmpl, const std::vector<GroupRange>& groups, const ReportPaginator::BandHeight& height)
        : tmpl_(tmpl), groups_(groups), height_(height)
    {
        QSizeF page = tmpl.page.sizeMm();
        pageHeight_ = page.height();
        const ReportBand* footer = tmpl.band(BandKind::PageFooter);
        // The footer is measured once with no row or group, so every page's footer has the same
        // height and body bands must end above footerTop_.
        footerTop_ = pageHeight_ - tmpl.page.marginBottom - (footer ? height_(*footer, -1, -1) : 0);
    }

    // For each entry, sums its height and those of the following entries while keepWithNext holds,
    // so a group header and its first line break as a unit: with y at 250, the footer top at 270,
    // a header of 8 and a first line of 15, 273 > 270 sends both to the next page. A page with
    // nothing placed yet takes the entry whatever its height, so a chain taller than a page is
    // still placed.
    std::vector<ReportPage> run(Entries entries)
    {
        startPage();
        for (; !entries.atEnd(); entries.next()) {
            const Entry entry = entries.current();
            double chain = 0;
            // A copy of the cursor looks ahead without moving the real one; the heights are
            // measured again when the bands are placed.
            for (Entries ahead = entries; !ahead.atEnd(); ahead.next()) {
                chain += heightOf(ahead.current());
                if (!ahead.current().keepWithNext)
                    break;
            }
            if (contentOnPage_ && y_ + chain > footerTop_ + epsilon)
                startPage();
            // A page that begins inside a group with a band other than that group's header gets
            // the header placed first, when the template asks for repeating.
            if (!contentOnPage_ && entry.group >= 0 && entry.band->kind != BandKind::GroupHeader)
                repeatGroupHeader(entry.group);
            place(entry.band, heightOf(entry), entry.row, entry.group, false);
            contentOnPage_ = true;
        }
        finishPages();
        return std::move(pages_);
    }

private:
    double heightOf(const Entry& entry) { return height_(*entry.band, entry.row, entry.group); }

    void place(const ReportBand* band, double height, int row, int group, bool continued)
    {
        pages_.back().bands.push_back({band, y_, height, row, group, continued});
        y_ += height;
    }

    // Closes the previous page, then starts at the top margin with the title (first page only) and
    // the page header. The title marks the page as having content, so a first body band that does
    // not fit below it can move to the next page; the page header alone does not.
    void startPage()
    {
        bool first = pages_.empty();
        if (!first)
            fitToContent(pages_.back());
        pages_.emplace_back();
        y_ = tmpl_.page.marginTop;
        contentOnPage_ = false;
        const ReportBand* pageHeader = tmpl_.band(BandKind::PageHeader);
        double headerHeight = pageHeader ? height_(*pageHeader, -1, -1) : 0;
        if (first) {
            if (const ReportBand* title = tmpl_.band(BandKind::Title)) {
                // A title taller than the page is cut, never pushed over the page footer.
                double room = std::max(0.0, footerTop_ - y_ - headerHeight);
                place(title, std::min(height_(*title, -1, -1), room), -1, -1, false);
                contentOnPage_ = true;
            }
        }
        if (pageHeader)
            place(pageHeader, headerHeight, -1, -1, false);
    }

    void repeatGroupHeader(int group)
    {
        const ReportBand* header = tmpl_.band(BandKind::GroupHeader);
        if (header && header->repeatOnNewPage) {
            int row = groups_[group].firstRow;
            place(header, height_(*header, row, group), row, group, true);
        }
    }

    // A page's bands without the room their growth left over (a third of them, on average,
    // over thousands of pages), keeping room for the page footer placed at the end.
    void fitToContent(ReportPage& page) const
    {
        std::vector<PlacedBand> exact;
        // The copy is sized for the bands plus one slot for the page footer that finishPages
        // appends, and the swap leaves the old, larger buffer in `exact`, freed on return.
        exact.reserve(page.bands.size() + (tmpl_.band(BandKind::PageFooter) ? 1 : 0));
        exact.assign(page.bands.begin(), page.bands.end());
        page.bands.swap(exact);
    }

    // Each footer sits at footerTop_ with the height left down to the bottom margin, its measured
    // height; e.g. a 297 mm page, a 10 mm margin and a 12 mm footer give top 275 and height 12.
    void finishPages()
    {
        fitToContent(pages_.back());
        const ReportBand* footer = tmpl_.band(BandKind::PageFooter);
        if (!footer)
            return;
        for (ReportPage& page : pages_)
            page.bands.push_back({footer, footerTop_, pageHeight_ - tmpl_.page.marginBottom - footerTop_, -1, -1, false});
    }

    const ReportTemplate& tmpl_;
    const std::vector<GroupRange>& groups_;
    const ReportPaginator::BandHeight& height_;
    std::vector<ReportPage> pages_;
    double pageHeight_ = 0;
    double footerTop_ = 0;
    double y_ = 0;
    bool contentOnPage_ = false;
};

}

namespace ReportPaginator {

std::vector<ReportPage> paginate(const ReportTemplate& tmpl, const std::vector<GroupRange>& groups,
                                 const BandHeight& bandHeight)
{
    return Paginator(tmpl, groups, bandHeight).run(Entries(tmpl, groups));
}

}
