// `cust_prod-admin check` against a fixture database on the loopback server: every line passes
// with a good configuration; each fault fails its own line with the server's message kept, the
// others still checked, and exit status 1.

#include "AdminTestSupport.h"

#include "ExeDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

constexpr int CheckLines = 16;

class CheckCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::make_unique<AdminToolDir>();
        if (!dir_->skipReason().empty())
            GTEST_SKIP() << dir_->skipReason();
    }
    std::unique_ptr<AdminToolDir> dir_;
};

struct Fault {
    const char* name;
    std::function<void(AdminToolDir&)> arrange;
    // The line that fails, and what it must say.
    std::vector<std::string> expected;
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

class CheckFaultTest : public CheckCommandTest, public ::testing::WithParamInterface<Fault> {};

}

TEST_F(CheckCommandTest, GoodConfigurationPassesEveryLineAndLeavesNoTable)
{
    const ToolRun run = dir_->run({"check"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(occurrences(run.out, "[通過]"), CheckLines) << run.out;
    EXPECT_EQ(occurrences(run.out, "[失敗]") + occurrences(run.out, "[略過]"), 0) << run.out;
    EXPECT_NE(run.out.find("[通過] 登入：以 " + dir_->server().user + " 登入"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("報表標題「測試商行」"), std::string::npos) << run.out;
    // Without the shared table the runs make tables of their own: the check says how to switch.
    EXPECT_NE(run.out.find("資料庫還沒有共用暫存表 CUST_PROD_REPORT"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[通過] 線路壓縮：關閉（WireCompression=Auto，伺服器在本機）"), std::string::npos) << run.out;
    const DataPacket left = dir_->owner().query(
        "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'", {});
    EXPECT_EQ(left.rows.at(0).at(0).asInteger(), 0);
}

TEST_P(CheckFaultTest, FailsItsLineWithWhatToDo)
{
    GetParam().arrange(*dir_);
    const ToolRun run = dir_->run({"check"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    for (const std::string& text : GetParam().expected)
        EXPECT_NE(run.out.find(text), std::string::npos) << "expected: " << text << "\n" << run.out;
    EXPECT_NE(run.out.find("處理："), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("項檢查未通過"), std::string::npos) << run.out;
    // The files beside the program are checked whatever the database says.
    EXPECT_NE(run.out.find("[通過] 報表範本"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckFaultTest,
    ::testing::Values(
        Fault{"WrongPassword",
              [](AdminToolDir& d) { d.configureLogin(d.server().user, "not-the-password"); },
              {"[通過] 伺服器", "[失敗] 登入", "Your user name and password are not defined", "[略過] 資料表 SAL_MASTER",
               "[略過] 報表暫存表"}},
        Fault{"ServerUnreachable",
              [](AdminToolDir& d) {
                  // Nothing listens on port 1 of the loopback address.
                  const std::string database = d.database();
                  d.env().writeConnection("127.0.0.1/1" + database.substr(database.find(':')), d.server().user,
                                          d.server().password);
              },
              {"[失敗] 伺服器：連不上 127.0.0.1/1", "Unable to complete network request", "[略過] 登入"}},
        Fault{"WireCompressionNotAValue",
              [](AdminToolDir& d) {
                  d.env().writeConnection(d.database(), d.server().user, d.server().password, "WireCompression=Yes");
              },
              {"[失敗] 線路壓縮：WireCompression=Yes 不是 True、False 或 Auto", "[通過] 登入", "[通過] 資料表 CUSTOMER"}},
        Fault{"MissingTable",
              [](AdminToolDir& d) { d.owner().execute("DROP TABLE SALBK_SUB", {}); },
              {"[通過] 資料表 SALBK_MASTER", "[失敗] 資料表 SALBK_SUB：資料庫中沒有這個資料表", "Table unknown",
               "[通過] 資料表 CUSTOMER", "[通過] 報表暫存表"}},
        Fault{"LinesWithoutAProduct",
              [](AdminToolDir& d) {
                  d.owner().execute("INSERT INTO SAL_MASTER VALUES ('X1', 'A001', 'A', CURRENT_DATE - 3)", {});
                  d.owner().execute("INSERT INTO SAL_SUB VALUES ('X1', 'P98', 1, 2)", {});
                  d.owner().execute("INSERT INTO SAL_SUB VALUES ('X1', 'P99', 1, 2)", {});
                  d.owner().execute("INSERT INTO SALBK_MASTER VALUES ('X2', 'A001', 'A', CURRENT_DATE)", {});
                  d.owner().execute("INSERT INTO SALBK_SUB VALUES ('X2', 'P99', 1, 1)", {});
                  // Older than 30 days: not listed.
                  d.owner().execute("INSERT INTO SAL_MASTER VALUES ('X3', 'A001', 'A', CURRENT_DATE - 31)", {});
                  d.owner().execute("INSERT INTO SAL_SUB VALUES ('X3', 'P97', 1, 2)", {});
              },
              {"[失敗] 商品資料：最近 30 天", "有 3 筆明細的商品編號不在商品資料中，報表不會列入：P98（1 筆）、P99（2 筆）\n",
               "PROD_ITEM", "[通過] 報表暫存表"}},
        Fault{"MissingColumn",
              [](AdminToolDir& d) { d.owner().execute("ALTER TABLE PROD_ITEM DROP PD_ITEMNAME", {}); },
              {"[失敗] 資料表 PROD_ITEM：缺少報表讀取的欄位", "Column unknown"}},
        Fault{"WorkDirectoryCannotBeMade",
              [](AdminToolDir& d) {
                  // An installed copy writes into the user's data directory, here under a
                  // plain file (which stops root too).
                  std::ofstream(d.env().path("cust_prod.installed")) << "installed\n";
                  std::filesystem::create_directories(d.homeDir() + "/.local");
                  std::ofstream(d.homeDir() + "/.local/share") << "a file\n";
              },
              {"[失敗] 工作目錄", "Cannot create the work directory", "[通過] 資料表 CUSTOMER"}},
        Fault{"ParameterFileMissing",
              [](AdminToolDir& d) { std::filesystem::remove(d.env().path("Tarnvik.dat")); },
              {"[失敗] 參數檔", "cdstool param", "[通過] 登入"}},
        Fault{"ConnectionFileMissing",
              [](AdminToolDir& d) { std::filesystem::remove(d.env().path("dbxconnections.ini")); },
              {"[失敗] 設定", "Driver/Connection Registry File", "[略過] 登入"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty login is no login: the check does not log in as the environment's ISC_USER (the
// administrator's, exported for grant and sweep) and pass.
TEST_F(CheckCommandTest, AnEmptyLoginFailsInsteadOfTakingTheEnvironments)
{
    dir_->configureLogin("", "");
    const ToolRun run = dir_->run({"check"}, dir_->adminEnvironment());
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("[失敗] 登入：設定中沒有登入帳號"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("no login configured"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[通過] 登入"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[略過] 資料表 SAL_MASTER"), std::string::npos) << run.out;
}

// The installed program finds its connection file through a link beside it; the check names
// the file the administrator edits, where the link leads.
TEST_F(CheckCommandTest, TheConnectionFileIsNamedWhereTheLinkLeads)
{
    const std::string beside = dir_->env().path("dbxconnections.ini");
    std::filesystem::create_directories(dir_->env().path("etc"));
    std::filesystem::rename(beside, dir_->env().path("etc/dbxconnections.ini"));
    std::filesystem::create_symlink(dir_->env().path("etc/dbxconnections.ini"), beside);
    const std::string edited = std::filesystem::canonical(beside).string();
    dir_->owner().execute("DROP TABLE SALBK_SUB", {});
    const ToolRun run = dir_->run({"check"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("[通過] 設定：連線設定檔 " + edited), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("請確認 " + edited + " 的 Database"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(beside), std::string::npos) << run.out;
}
