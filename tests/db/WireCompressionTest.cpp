// The WireCompression key: which attachments ask for compression, and that the server sees it.

#include "DbTestSupport.h"
#include "WireCompression.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using WireCompression::Setting;

// WireCompression::parse ignores letter case and surrounding blanks, takes empty or blank text as
// Auto, and gives no setting (nullopt) for any other word, even close ones such as "yes", "1" or
// "Automatic".
TEST(WireCompressionRule, ReadsTheKeyAndFindsTheServersHost)
{
    const struct {
        const char* value;
        std::optional<Setting> setting;
    } values[] = {{"True", Setting::On},   {" true ", Setting::On},    {"FALSE", Setting::Off},
                  {"Auto", Setting::Auto}, {"", Setting::Auto},        {"  ", Setting::Auto},
                  {"yes", std::nullopt},   {"1", std::nullopt},        {"Automatic", std::nullopt}};
    for (const auto& v : values)
        EXPECT_EQ(WireCompression::parse(v.value), v.setting) << '"' << v.value << '"';

    const struct {
        const char* database;
        const char* host;
    } databases[] = {
        {"127.0.0.1:/var/lib/firebird/3.0/data/POSDATA.GDB", "127.0.0.1"},
        {" shop.example.com/3051:/data/POSDATA.GDB ", "shop.example.com"},
        {"[::1]:/data/POSDATA.GDB", "::1"},
        {"[fe80::1]/3051:/data/x.fdb", "fe80::1"},
        {"inet://10.1.2.3/data/x.fdb", "10.1.2.3"},
        {"inet://10.1.2.3:3051/data/x.fdb", "10.1.2.3"},
        {"inet6://[2001:db8::5]:3050/data/x.fdb", "2001:db8::5"},
        {"xnet://POSDATA", ""},
        {"/var/lib/cust_prod/POSDATA.GDB", ""},
        {"/data/odd:name.fdb", ""},
        {"POSDATA.GDB", ""},
        {"C:/data/POSDATA.GDB", ""},
        {"", ""},
    };
    for (const auto& d : databases)
        EXPECT_EQ(WireCompression::serverHost(d.database), d.host) << d.database;
}

TEST(WireCompressionRule, AutoCompressesOnlyForAServerElsewhere)
{
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the name stays
    // zero-terminated even if it is cut short.
    char own[256]{};
    ASSERT_EQ(gethostname(own, sizeof own - 1), 0);
    // Loopback names and addresses count as this machine whatever their letter case, and so does
    // the machine's own host name.
    for (const std::string& host : std::vector<std::string>{"localhost", "127.0.0.1", "127.0.1.1", "::1", "LOCALHOST", own})
        EXPECT_TRUE(WireCompression::isThisMachine(host)) << host;
    // Addresses of the documentation ranges belong to no machine here.
    for (const char* host : {"192.0.2.10", "2001:db8::5"})
        EXPECT_FALSE(WireCompression::isThisMachine(host)) << host;

    // wanted gives nullopt when the database names no server host, even with On; Auto asks for
    // compression only for a host that is not this machine, On asks for it even on loopback, and
    // Off never does.
    const struct {
        Setting setting;
        const char* database;
        std::optional<bool> wanted;
    } cases[] = {
        {Setting::Auto, "127.0.0.1:/data/x.fdb", false}, {Setting::Auto, "localhost/3050:/data/x.fdb", false},
        {Setting::Auto, "192.0.2.10:/data/x.fdb", true}, {Setting::On, "127.0.0.1:/data/x.fdb", true},
        {Setting::Off, "192.0.2.10:/data/x.fdb", false}, {Setting::On, "/data/x.fdb", std::nullopt},
        {Setting::Auto, "x.fdb", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WireCompression::wanted(c.setting, c.database), c.wanted) << c.database << " " << static_cast<int>(c.setting);
}

// The attachment as the server sees it (Firebird 3's SYSTEM context variable WIRE_COMPRESSED):
// the key's value, and Auto off on loopback.
TEST(WireCompressionServer, TheServerSeesWhatTheKeySays)
{
    // The test is skipped when no test server is found, so it runs only where the server info file
    // exists.
    if (!findTestServer())
        GTEST_SKIP() << "no Firebird test server: " << testServerInfoFile() << " is missing";
    DbTestEnvironment env;
    const std::string database = env.createDatabase(Engine::Server, "wire.fdb");
    // An empty line and an unparseable value such as "maybe" both still attach, and the server
    // reports no compression, the same as Auto on loopback.
    const struct {
        const char* line;
        const char* compressed;
    } cases[] = {{"", "FALSE"}, {"WireCompression=Auto", "FALSE"}, {"WireCompression= True ", "TRUE"},
                 {"WireCompression=False", "FALSE"}, {"WireCompression=maybe", "FALSE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto connection = env.connect(database, Engine::Server, c.line);
        // The server gives the context variable as the text TRUE or FALSE, so the single row is
        // compared as a string.
        const DataPacket rows =
            connection->query("SELECT RDB$GET_CONTEXT('SYSTEM', 'WIRE_COMPRESSED') FROM RDB$DATABASE", {});
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.rows[0][0].asString(), c.compressed);
    }
}
