#include "ReportDataModule.h"

#include "ClientDataSet.h"
#include "DataSetProvider.h"
#include "SQLQuery.h"

ReportDataModule::ReportDataModule(TSQLConnection& connection, TComponent* owner) : TComponent(owner)
{
    objects_.bulk = new TSQLQuery(this);
    objects_.bulk->setName("SQLQuery1");
    objects_.bulk->setSQLConnection(&connection);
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
