/*
 * Builds each SQL statement of a run as a list of lines, with the run's ReportValues written into
 * the text. Customer codes and the minimum amount go through sqlLiteral; the dates and the table
 * name are inserted as they stand. The :NAME parameters are left for the caller or the merge block
 * to fill. commandText joins the lines into the text sent to the server.
 */
#include "ReportStatements.h"

#include "ReportRules.h"
#include "SqlLiteral.h"

namespace {

// Lines 5 to 10 of the sales fill, which the return totals share.
void appendPeriodAndCustomers(StatementLines& lines, const ReportValues& v)
{
    // The old-style comma joins are tied together here: document to its lines, then line to its
    // product. A line whose product is missing from PROD_ITEM is therefore dropped.
    lines.push_back(" WHERE A.MASTERBILLID = B.MASTERBILLID ");
    lines.push_back(" AND B.PD_ITEMID = C.PD_ITEMID ");
    lines.push_back(" AND A.ACC_DATE BETWEEN '" + v.DATEFROM + "'" + " AND " + "'" + v.DATETO + "'" + " ");
    // The customer test depends on CUSTFROM alone: a blank first code means every customer,
    // whatever the last code holds.
    if (!ReportRules::isBlank(v.CUSTFROM))
        lines.push_back(" AND A.CUST_ID BETWEEN '" + sqlLiteral(v.CUSTFROM) + "'" + " AND " + "'" + sqlLiteral(v.CUSTTO)
                        + "'" + " ");
    // Grouping by position on the five key columns leaves the sixth column as the only aggregate:
    // one row per customer, name, product, product name and price.
    lines.push_back(" GROUP BY 1,2,3,4,5 ");
    lines.push_back(" ORDER BY 1,3 ");
}

}

namespace ReportSql {

StatementLines createTable(const ReportValues& v)
{
    return {
        "CREATE TABLE " + v.TMPTABLE + " ( ",
        "CUST_ID     VARCHAR(15),",
        "CUST_NAME   VARCHAR(60),",
        "PROD_ID     VARCHAR(15),",
        "PROD_NAME   VARCHAR(60),",
        "U_PRICE     DOUBLE PRECISION,",
        "QTY         DOUBLE PRECISION",
        ")",
    };
}

StatementLines fillSales(const ReportValues& v)
{
    StatementLines lines{
        "INSERT INTO " + v.TMPTABLE + " ( ",
        "CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY) ",
        "SELECT A.CUST_ID,A.CUST_NAME,B.PD_ITEMID,C.PD_ITEMNAME,B.U_PRICE,SUM(B.V_QTY) ",
        "FROM SAL_MASTER A,SAL_SUB B,PROD_ITEM C ",
    };
    appendPeriodAndCustomers(lines, v);
    return lines;
}

StatementLines createIndex(const ReportValues& v)
{
    // The index covers the three columns that lookUpRow and updateRow match on.
    return {"CREATE INDEX " + v.TMPTABLE + "_K ON " + v.TMPTABLE + " (CUST_ID, PROD_ID, U_PRICE)"};
}

StatementLines returnTotals(const ReportValues& v)
{
    StatementLines lines{
        "SELECT A.CUST_ID,A.CUST_NAME,B.PD_ITEMID,C.PD_ITEMNAME,B.U_PRICE,SUM(B.V_QTY * -1) AS QTY ",
        "FROM SALBK_MASTER A,SALBK_SUB B,PROD_ITEM C ",
    };
    appendPeriodAndCustomers(lines, v);
    return lines;
}

StatementLines lookUpRow(const ReportValues& v)
{
    return {
        "SELECT * FROM " + v.TMPTABLE + " ",
        "WHERE CUST_ID = :CUST_ID",
        "AND PROD_ID = :PROD_ID",
        "AND U_PRICE = :U_PRICE",
    };
}

StatementLines insertRow(const ReportValues& v)
{
    return {
        "INSERT INTO " + v.TMPTABLE + " ( ",
        "CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY) ",
        " VALUES ",
        " (:CUST_ID,:CUST_NAME,:PROD_ID,:PROD_NAME,:U_PRICE,:QTY) ",
    };
}

StatementLines updateRow(const ReportValues& v)
{
    return {
        "UPDATE " + v.TMPTABLE + " ",
        "SET QTY  = QTY + :QTY ",
        "WHERE CUST_ID = :CUST_ID ",
        "AND PROD_ID = :PROD_ID ",
        "AND U_PRICE = :U_PRICE ",
    };
}

StatementLines customersUnderMinimum(const ReportValues& v)
{
    return {
        "SELECT CUST_ID,SUM(U_PRICE * QTY) AS AMT FROM " + v.TMPTABLE + " ",
        "GROUP BY 1",
        "HAVING SUM(U_PRICE * QTY) < '" + sqlLiteral(v.MINAMOUNT) + "'" + " ",
    };
}

StatementLines deleteCustomer(const ReportValues& v)
{
    return {
        "DELETE FROM " + v.TMPTABLE + " ",
        "WHERE CUST_ID = :CUST_ID ",
    };
}

StatementLines finalCheck(const ReportValues& v)
{
    return {
        "SELECT CUST_ID,SUM(U_PRICE * QTY) AS AMT FROM " + v.TMPTABLE + " ",
        "GROUP BY 1",
    };
}

StatementLines result(const ReportValues& v)
{
    // Grouping on all six columns merges rows that are identical in every column, and AMT sums
    // their U_PRICE * QTY.
    return {
        "select CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY,SUM(U_PRICE * QTY) AS AMT ",
        "from " + v.TMPTABLE,
        " group by 1,2,3,4,5,6 ",
        " order by 1,3",
    };
}

StatementLines tableExists(const ReportValues& v)
{
    return {"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + v.TMPTABLE + "' "};
}

StatementLines dropTable(const ReportValues& v)
{
    return {"drop table " + v.TMPTABLE};
}

StatementLines createSharedTable()
{
    ReportValues shared;
    shared.TMPTABLE = SharedTableName;
    StatementLines lines = createTable(shared);
    // Only the first and last lines are swapped, so the column list keeps one definition shared
    // with createTable. ON COMMIT PRESERVE ROWS keeps the rows after a commit.
    lines.front() = "CREATE GLOBAL TEMPORARY TABLE " + shared.TMPTABLE + " ( ";
    lines.back() = ") ON COMMIT PRESERVE ROWS";
    return lines;
}

StatementLines sharedTableKind()
{
    return {"SELECT RDB$RELATION_TYPE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + std::string(SharedTableName)
            + "'"};
}

StatementLines clearRows(const ReportValues& v)
{
    // Only the rows are deleted; the table and its index stay in place.
    return {"DELETE FROM " + v.TMPTABLE};
}

std::string commandText(const StatementLines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}
