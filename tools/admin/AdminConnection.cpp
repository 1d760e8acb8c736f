/*
 * Builds the command's TSQLConnection with the same connection name, driver and client libraries
 * as the main window and loads its parameters from the ini files; the caller opens it.
 */
#include "AdminConnection.h"

std::unique_ptr<TSQLConnection> configuredConnection(const std::optional<AdminCommandLine::Login>& login)
{
    // As the main window's form data sets it up.
    auto connection = std::make_unique<TSQLConnection>();
    connection->setConnectionName("Dulmar");
    connection->setDriverName("Interbase");
    connection->setGetDriverFunc("getSQLDriverINTERBASE");
    connection->setLibraryName("libdbxfb.so");
    connection->setVendorLib("libfbclient.so.2");
    connection->setLoadParamsOnConnect(true);
    connection->setLoginPrompt(false);
    connection->loadParamsFromIniFile();
    // Applied after loadParamsFromIniFile so the given login replaces the configured one; with no
    // login the configured user, password and role stand.
    if (login) {
        connection->params().setValue("User_Name", login->user);
        connection->params().setValue("Password", login->password);
        connection->params().setValue("RoleName", login->role);
    }
    return connection;
}
