/*
 * Builds the report's data objects on one shared connection: three queries, a provider over the
 * first query feeding the result client dataset, and two standalone client datasets for the header
 * and the parameters. The module owns them all, and each carries the component name the form data
 * gives it.
 */
#include "ReportDataModule.h"

#include "ClientDataSet.h"
#include "DataSetProvider.h"
#include "SQLQuery.h"

ReportDataModule::ReportDataModule(TSQLConnection& connection, TComponent* owner) : TComponent(owner)
{
    auto query = [&](const char* name) {
        auto* q = new TSQLQuery(this);
        q->setName(name);
        q->setSQLConnection(&connection);
        return q;
    };
    objects_.bulk = query("SQLQuery1");
    objects_.change = query("SQLQuery2");
    objects_.lookUp = query("SQLQuery3");
    provider_ = new TDataSetProvider(this);
    provider_->setName("DataSetProvider1");
    provider_->setOptions(poAllowCommandText);
    provider_->setDataSet(objects_.bulk);
    objects_.result = new TClientDataSet(this);
    objects_.result->setName("ClientDataSet1");
    objects_.result->setProvider(provider_);
    objects_.header = new TClientDataSet(this);
    objects_.header->setName("CDS");
    objects_.parameters = new TClientDataSet(this);
    objects_.parameters->setName("CDS_Param");
}
