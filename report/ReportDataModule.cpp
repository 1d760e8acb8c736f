/*
 * Creates the run's query and two datasets, owned by this component and named as the main window's
 * are; only the query is attached to the connection.
 */
#include "ReportDataModule.h"

#include "ClientDataSet.h"
#include "SQLQuery.h"

ReportDataModule::ReportDataModule(TSQLConnection& connection, TComponent* owner) : TComponent(owner)
{
    objects_.bulk = new TSQLQuery(this);
    objects_.bulk->setName("SQLQuery1");
    objects_.bulk->setSQLConnection(&connection);
    objects_.header = new TClientDataSet(this);
    objects_.header->setName("CDS");
    objects_.parameters = new TClientDataSet(this);
    objects_.parameters->setName("CDS_Param");
}
