#pragma once
// The data objects a report run works with. The main window hands over its own (SQLQuery1,
// CDS, CDS_Param; the merge and the minimum that used SQLQuery2 and SQLQuery3 row by row are
// one request each; the result, which went through ClientDataSet1, streams from the
// connection to where the front end keeps it); ReportDataModule makes a set wired the same
// way for a run without a window.

class TClientDataSet;
class TSQLQuery;

struct ReportDataObjects {
    TSQLQuery* bulk = nullptr;           // the bulk statements and the final check; its connection
                                         // runs the requests the run builds (create, merge,
                                         // minimum, clean-up)
    TClientDataSet* header = nullptr;    // the header record
    TClientDataSet* parameters = nullptr; // the parameter file
};
