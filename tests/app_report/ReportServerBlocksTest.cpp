// The requests the server does as one unit, run on a database of the embedded engine: what
// they leave in it. The merge and the minimum amount are compared with the row-by-row rules in
// ReportMergeTest; these are the table's creation, the final check and the clean-up.

#include "DbTestSupport.h"
#include "ReportServerBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ReportServerBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        env_ = std::make_unique<DbTestEnvironment>();
        db_ = env_->connect(env_->createDatabase(Engine::Embedded, "blocks.fdb"), Engine::Embedded);
    }

    std::string firstText(const std::string& sql, const std::string& param = {})
    {
        const DataPacket rows = db_->query(sql, param.empty() ? DbxParams{} : DbxParams{DbxParam::fromText(param)});
        return rows.rows.empty() ? "(no row)" : rows.rows.at(0).at(0).asString();
    }

    // Name, type, length, scale and null flag of each column, in the table's order.
    std::string columnsOf(const std::string& table)
    {
        const DataPacket rows = db_->query(
            "SELECT TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE || ' ' || F.RDB$FIELD_LENGTH || ' ' || "
            "COALESCE(F.RDB$FIELD_SCALE, 0) || ' ' || COALESCE(RF.RDB$NULL_FLAG, 0) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION",
            {DbxParam::fromText(table)});
        std::string columns;
        for (const DataRow& row : rows.rows)
            columns += row.at(0).asString() + "\n";
        return columns;
    }

    bool tableExists(const std::string& table)
    {
        return firstText("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", table) != "0";
    }

    std::unique_ptr<DbTestEnvironment> env_;
    std::unique_ptr<TSQLConnection> db_;
};

// The request names the table after the prefix and its transaction, makes it with the columns
// of the run's CREATE TABLE and marks it with the attachment that made it.
TEST_F(ReportServerBlocks, CreateMarkedTableMakesTheRunsTableMarkedWithItsAttachment)
{
    ReportValues reference;
    reference.TMPTABLE = "REF_TABLE";
    db_->execute(ReportSql::commandText(ReportSql::createTable(reference)), {});

    const std::string name = firstText(ReportSql::commandText(ReportSql::createMarkedTable("TMP_143005_")));
    const std::string transaction = name.substr(std::string("TMP_143005_").size());
    EXPECT_EQ(name.rfind("TMP_143005_", 0), 0u) << name;
    EXPECT_FALSE(transaction.empty()) << name;
    EXPECT_EQ(transaction.find_first_not_of("0123456789"), std::string::npos) << name;
    ASSERT_TRUE(tableExists(name)) << name;
    EXPECT_EQ(columnsOf(name), columnsOf("REF_TABLE"));
    EXPECT_NE(columnsOf(name), "");
    EXPECT_EQ(firstText("SELECT RDB$DESCRIPTION FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", name),
              std::string(ReportSql::TableMark) + firstText("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));

    // The next run's request, in another transaction, gets another name.
    const std::string second = firstText(ReportSql::commandText(ReportSql::createMarkedTable("TMP_143005_")));
    EXPECT_NE(second, name);
    EXPECT_TRUE(tableExists(second));
}

// The final check answers whether any customer is left, and the clean-up drops the table when
// it is there and does nothing when it is not.
TEST_F(ReportServerBlocks, FinalCheckAndCleanUp)
{
    ReportValues v;
    v.TMPTABLE = "TMP_143005_9";
    db_->execute(ReportSql::commandText(ReportSql::createTable(v)), {});
    const std::string anyLeft = ReportSql::commandText(ReportSql::anyCustomerLeft(v));
    EXPECT_EQ(db_->query(anyLeft, {}).rows.size(), 0u) << "an empty table";

    db_->execute("INSERT INTO TMP_143005_9 VALUES ('O''NEIL', 'N', 'P1', 'Pen', 2.5, 4)", {});
    db_->execute("INSERT INTO TMP_143005_9 VALUES ('A001', 'A', 'P1', 'Pen', 1.0, -3)", {});
    EXPECT_EQ(db_->query(anyLeft, {}).rows.size(), 1u) << "one answer, however many customers";

    const std::string cleanUp = ReportSql::commandText(ReportSql::dropTableIfListed(v));
    db_->execute(cleanUp, {});
    EXPECT_FALSE(tableExists(v.TMPTABLE));
    EXPECT_NO_THROW(db_->execute(cleanUp, {})) << "a table already gone is no error";
}

}
