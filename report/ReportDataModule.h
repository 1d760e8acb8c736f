#pragma once
// A set of report data objects of its own on a connection, wired as the main window's are:
// the query object, the header and parameter datasets. For a report made without the window
// (the batch command, tests).

#include "Component.h"
#include "ReportDataObjects.h"

class TSQLConnection;

class ReportDataModule : public TComponent {
public:
    explicit ReportDataModule(TSQLConnection& connection, TComponent* owner = nullptr);
    const char* className() const noexcept override { return "ReportDataModule"; }

    const ReportDataObjects& objects() const { return objects_; }

private:
    ReportDataObjects objects_;
};
