// The program against a Firebird 4 server, through its own Firebird 3 client library: the
// newer types arrive in their Firebird 3 forms, and failures are told by their codes. Runs
// where a Firebird 4 server answers (docs/database.md says how to get one) and skips with the
// reason elsewhere. CUSTPROD_FB4_SERVER ("host/port", default 127.0.0.1/3064),
// CUSTPROD_FB4_PASSWORD (SYSDBA's, default fb4sysdba) and CUSTPROD_FB4_DATA (a directory the
// server may create files in, default /var/lib/firebird/4.0/data) say where it is.

#include "DbTestSupport.h"
#include "Exception.h"
#include "SQLQuery.h"
#include "ServerError.h"
#include "ServerProblems.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// The major version of the client library the driver loaded, from its version text
// ("LI-V6.3.11.33637 Firebird 3.0": the number after "Firebird"; the "V6" is the old
// compatible numbering); 0 where it cannot be told.
int clientMajorVersion()
{
    void* library = ::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return 0;
    using Version = void (*)(char*);
    const auto version = reinterpret_cast<Version>(::dlsym(library, "isc_get_client_version"));
    char text[256] = {};
    if (version)
        version(text);
    ::dlclose(library);
    const char* product = std::strstr(text, "Firebird ");
    return product ? std::atoi(product + std::strlen("Firebird ")) : 0;
}

std::string setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

class Firebird4 : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = setting("CUSTPROD_FB4_SERVER", "127.0.0.1/3064");
        password_ = setting("CUSTPROD_FB4_PASSWORD", "fb4sysdba");
        database_ = server_ + ":" + setting("CUSTPROD_FB4_DATA", "/var/lib/firebird/4.0/data") + "/custprod-"
            + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".fdb";
        try {
            createDatabaseFile(database_, "SYSDBA", password_);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no Firebird 4 server at " << server_ << " (see docs/database.md): " << e.what();
        }
        env_.writeDrivers(DbTestEnvironment::driverLibrary());
        env_.writeConnection(database_, "SYSDBA", password_);
        db_ = env_.makeConnection();
        db_->open();
        const DataPacket version
            = db_->query("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE", {});
        if (std::atoi(version.rows.at(0).at(0).asString().c_str()) < 4)
            GTEST_SKIP() << "the server at " << server_ << " is version " << version.rows.at(0).at(0).asString();
    }

    std::string server_, password_, database_;
    DbTestEnvironment env_;
    std::unique_ptr<TSQLConnection> db_;
};

}

// NUMERIC(38,2) is a 128-bit integer, DECFLOAT a decimal float, and the SUM of a NUMERIC column
// is NUMERIC(38) on this server: the Firebird 3 client could describe none of them ("Data type
// unknown") had the connection not asked for their older forms. SELECT * reads them all.
TEST_F(Firebird4, NewerTypesArriveInTheirFirebird3Forms)
{
    db_->execute("CREATE TABLE CUSTOMER (CUST_ID VARCHAR(10), BIG NUMERIC(38,2), DF DECFLOAT(34), DF16 DECFLOAT(16),"
                 " SEEN TIMESTAMP WITH TIME ZONE, AT_TIME TIME WITH TIME ZONE, AMOUNT NUMERIC(15,2))",
                 {});
    db_->execute("INSERT INTO CUSTOMER VALUES ('C1', 12345678901.35, 0.35, -2.5, TIMESTAMP '2024-03-05 18:00:00',"
                 " TIME '06:00:00', 0.35)",
                 {});
    db_->execute("INSERT INTO CUSTOMER (CUST_ID, AMOUNT) VALUES ('C2', 1.10)", {});
    TSQLQuery query;
    query.setSQLConnection(db_.get());
    query.sql().add("SELECT * FROM CUSTOMER WHERE CUST_ID = 'C1'");
    query.open();
    EXPECT_EQ(query.fieldValue("BIG").asDouble(), 12345678901.35);
    EXPECT_EQ(query.fieldValue("DF").asDouble(), 0.35);
    EXPECT_EQ(query.fieldValue("DF16").asDouble(), -2.5);
    EXPECT_DOUBLE_EQ(query.fieldValue("SEEN").asDouble(), 45356.75);  // in the session's time zone
    EXPECT_DOUBLE_EQ(query.fieldValue("AT_TIME").asDouble(), 0.25);
    query.close();
    query.sql().clear();
    query.sql().add("SELECT SUM(AMOUNT) AS TOTAL, SUM(BIG) AS BIG_TOTAL FROM CUSTOMER");
    query.open();
    EXPECT_EQ(query.fieldValue("TOTAL").asDouble(), 1.45);
    EXPECT_EQ(query.fieldValue("BIG_TOTAL").asDouble(), 12345678901.35);
}

// A client library of version 4 or later describes the newer types itself; where the session
// sends them as they are (an administrator's SET BIND ... NATIVE, or a server configured so),
// the driver asks the library for their Firebird 3 forms in their place. Needs such a client
// (scripts/firebird4-client-test.sh runs this suite with Firebird 4's own); a Firebird 3
// client cannot describe them at all.
TEST_F(Firebird4, ANewerClientLibraryHandsOverTheNewerTypesInTheirFirebird3Forms)
{
    if (clientMajorVersion() < 4)
        GTEST_SKIP() << "the client library is version " << clientMajorVersion()
                     << "; scripts/firebird4-client-test.sh runs this with a Firebird 4 client";
    db_->execute("CREATE TABLE CUSTOMER (CUST_ID VARCHAR(10), BIG NUMERIC(38,2), DF DECFLOAT(34), DF16 DECFLOAT(16),"
                 " SEEN TIMESTAMP WITH TIME ZONE, AT_TIME TIME WITH TIME ZONE, AMOUNT NUMERIC(15,2))",
                 {});
    db_->execute("INSERT INTO CUSTOMER VALUES ('C1', -12345678901.35, 0.35, -2.5, TIMESTAMP '2024-03-05 18:00:00',"
                 " TIME '06:00:00', 0.35)",
                 {});
    for (const char* bind : {"SET BIND OF INT128 TO NATIVE", "SET BIND OF DECFLOAT TO NATIVE",
                             "SET BIND OF TIME ZONE TO NATIVE"})
        db_->execute(bind, {});
    TSQLQuery query;
    query.setSQLConnection(db_.get());
    query.sql().add("SELECT C.*, (SELECT SUM(AMOUNT) FROM CUSTOMER) AS TOTAL FROM CUSTOMER C");
    query.open();
    EXPECT_EQ(query.fieldValue("BIG").asDouble(), -12345678901.35);
    EXPECT_EQ(query.fieldValue("DF").asDouble(), 0.35);
    EXPECT_EQ(query.fieldValue("DF16").asDouble(), -2.5);
    EXPECT_DOUBLE_EQ(query.fieldValue("SEEN").asDouble(), 45356.75);
    EXPECT_DOUBLE_EQ(query.fieldValue("AT_TIME").asDouble(), 0.25);
    EXPECT_EQ(query.fieldValue("TOTAL").asDouble(), 0.35);
}

// A login without the CREATE TABLE privilege: Firebird 4 words it "No permission for CREATE
// TABLE operation" under a code Firebird 3's client does not know the words of; the code tells
// it all the same.
TEST_F(Firebird4, AMissingCreateTablePrivilegeIsToldByItsCode)
{
    db_->execute("CREATE OR ALTER USER CUSTPROD_NODDL PASSWORD 'noddl1'", {});
    DbTestEnvironment other;
    other.writeDrivers(DbTestEnvironment::driverLibrary());
    other.writeConnection(database_, "CUSTPROD_NODDL", "noddl1");
    std::vector<long> codes;
    std::string message;
    {
        auto clerk = other.makeConnection();
        clerk->open();
        try {
            clerk->execute("CREATE TABLE TMP_NODDL (A INTEGER)", {});
            ADD_FAILURE() << "created";
        } catch (const Exception& e) {
            codes = serverCodesOf(e);
            message = e.message();
        }
    }
    db_->execute("DROP USER CUSTPROD_NODDL", {});
    EXPECT_EQ(classifyFailure(codes, message), ServerProblem::NoPrivilege) << message;
}
