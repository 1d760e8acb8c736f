/*
 * Builds the report's SQL as lists of lines, which commandText joins with CR LF after each, and
 * also holds the text rules the run applies to typed input. Every table statement embeds TMPTABLE
 * unquoted, so that name must be set before any of them is built. The EXECUTE BLOCK builders reuse
 * the plain statements' lines inside server-side loops. When they meet a null, they undo their
 * changes and return NULL_READ_AS as their only row.
 */
#include "ReportStatements.h"

#include "FormatSettings.h"
#include "TextCodec.h"

namespace {

// Bytes 0 to 32, the control bytes and the space, count as blank, the same set trimmed() strips
// from a QString.
bool isTrimmedByte(unsigned char c)
{
    return c <= 32;
}

// Lines 5 to 10 of the sales fill, which the return totals share.
void appendPeriodAndCustomers(StatementLines& lines, const ReportValues& v)
{
    using ReportRules::literal;
    lines.push_back(" WHERE A.MASTERBILLID = B.MASTERBILLID ");
    lines.push_back(" AND B.PD_ITEMID = C.PD_ITEMID ");
    lines.push_back(" AND A.ACC_DATE BETWEEN '" + v.DATEFROM + "'" + " AND " + "'" + v.DATETO + "'" + " ");
    // The customer test depends on CUSTFROM alone: a blank first code means every customer,
    // whatever the last code holds.
    if (!ReportRules::isBlank(v.CUSTFROM))
        lines.push_back(" AND A.CUST_ID BETWEEN '" + literal(v.CUSTFROM) + "'" + " AND " + "'" + literal(v.CUSTTO)
                        + "'" + " ");
    // Both callers select five plain columns before the sum, so quantities are totalled per
    // customer, customer name, product, product name and price.
    lines.push_back(" GROUP BY 1,2,3,4,5 ");
    lines.push_back(" ORDER BY 1,3 ");
}

}

namespace ReportRules {

// Strips characters up to U+0020 at both ends but keeps inner blanks: "\t C01 \r\n" gives "C01".
// An all-blank text gives an empty string.
QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString& text)
{
    return trimmed(text).isEmpty();
}

bool isBlank(const std::string& bytes)
{
    for (char c : bytes)
        if (!isTrimmedByte(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Joins "TMP_", the moment formatted by the format settings with the pattern HHNNSS, an underscore
// and runNumber. With an empty runNumber this is the prefix the server completes.
std::string tableName(const QDateTime& moment, const std::string& runNumber)
{
    return "TMP_" + FormatSettings::instance().formatDateTime(QStringLiteral("HHNNSS"), moment).toStdString() + "_"
        + runNumber;
}

std::string tableNamePrefix(const QDateTime& moment)
{
    return tableName(moment, std::string());
}

std::string periodDate(const QString& text)
{
    const FormatSettings& settings = FormatSettings::instance();
    return settings.formatDate(QStringLiteral("yyyy/mm/dd"), settings.strToDate(text)).toStdString();
}

// A blank first code leaves CUSTFROM empty, which drops the customer test. A blank last code
// repeats the first, so C001 and a blank select only C001. Codes that are not blank are converted
// whole, blanks included.
void customerRange(const QString& cust1, const QString& cust2, ReportValues& values)
{
    values.CUSTFROM = isBlank(cust1) ? std::string() : TextCodec::toCp950(cust1);
    values.CUSTTO = isBlank(cust2) ? values.CUSTFROM : TextCodec::toCp950(cust2);
}

std::string literal(const std::string& value)
{
    // A quote byte never occurs inside a Big5 character (trail bytes start at 0x40), so
    // doubling bytes is doubling characters.
    std::string out;
    out.reserve(value.size());
    // Every quote byte is followed by a second one, so O'K becomes O''K and can sit inside a
    // quoted literal.
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string periodText(const ReportValues& values)
{
    static const std::string label = TextCodec::utf8ToCp950("查詢年月: ");
    static const std::string tilde = "\xA1\xE3";
    return label + values.DATEFROM + tilde + values.DATETO;
}

}

namespace ReportSql {

using ReportRules::literal;

// This column layout is what every later statement relies on: codes and names as VARCHAR, price
// and quantity as DOUBLE PRECISION.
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

StatementLines createMarkedTable(const std::string& prefix)
{
    // The CREATE TABLE text as the run has always sent it, with the name put in by the server:
    // split where the name goes, each side a string literal of its own.
    ReportValues named;
    // A NUL marks where the name goes because no template line holds one, so the first NUL found
    // is the split point.
    named.TMPTABLE = std::string(1, '\0');
    const std::string text = commandText(createTable(named));
    const size_t at = text.find('\0');
    const std::string before = text.substr(0, at);
    std::string after = text.substr(at + 1);
    after.resize(after.size() - 2); // the last line's CR LF
    // The block builds the name as prefix || CURRENT_TRANSACTION, creates the table through
    // EXECUTE STATEMENT, comments it with TableMark followed by the connection number, and returns
    // the name as its only row. TableMark is quoted twice, once for the COMMENT literal and once
    // for the block literal around it, so one quote in it becomes four.
    return {
        "EXECUTE BLOCK RETURNS (TMPTABLE VARCHAR(31)) AS",
        "BEGIN",
        "  TMPTABLE = '" + literal(prefix) + "' || CURRENT_TRANSACTION;",
        "  EXECUTE STATEMENT '" + literal(before) + "' || TMPTABLE || '" + literal(after) + "';",
        "  EXECUTE STATEMENT 'COMMENT ON TABLE ' || TMPTABLE || ' IS ''" + literal(literal(TableMark))
            + "' || CURRENT_CONNECTION || '''';",
        "  SUSPEND;",
        "END",
    };
}

// The customer test is appended only when the first code is not blank.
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

// Indexes exactly the three columns that lookUpRow and updateRow match on, under the table name
// followed by _K.
StatementLines createIndex(const ReportValues& v)
{
    return {"CREATE INDEX " + v.TMPTABLE + "_K ON " + v.TMPTABLE + " (CUST_ID, PROD_ID, U_PRICE)"};
}

// Quantities are negated so that adding them to the sales rows subtracts returns: 2 returned give
// QTY -2.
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

// The parameter is added to the stored quantity, so a negative return total lowers it.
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

// The minimum goes in as a quoted text that the server converts for the comparison, after literal
// has doubled any quote in it.
StatementLines customersUnderMinimum(const ReportValues& v)
{
    return {
        "SELECT CUST_ID,SUM(U_PRICE * QTY) AS AMT FROM " + v.TMPTABLE + " ",
        "GROUP BY 1",
        "HAVING SUM(U_PRICE * QTY) < '" + literal(v.MINAMOUNT) + "'" + " ",
    };
}

StatementLines deleteCustomer(const ReportValues& v)
{
    return {
        "DELETE FROM " + v.TMPTABLE + " ",
        "WHERE CUST_ID = :CUST_ID ",
    };
}

// Gives one row per customer still in the table. An empty result means there is nothing to report.
StatementLines finalCheck(const ReportValues& v)
{
    return {
        "SELECT CUST_ID,SUM(U_PRICE * QTY) AS AMT FROM " + v.TMPTABLE + " ",
        "GROUP BY 1",
    };
}

// Grouping by all six stored columns makes AMT each row's price times quantity, summed over
// identical rows. Rows are ordered by customer, then product.
StatementLines result(const ReportValues& v)
{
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

namespace {

void append(StatementLines& lines, const StatementLines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// The blocks' text variables take any text a column can hold, as bytes: no character set,
// like the text parameters of the row-by-row statements, so that comparisons and stored values
// are what those gave, trailing blanks and Big5 bytes included.
std::string textVariable(const std::string& name)
{
    return "DECLARE VARIABLE " + name + " VARCHAR(32765) CHARACTER SET NONE;";
}

// What a block does when its loop left at a null: an error of its own making, caught by the
// block's own handler, so that the server undoes every change the block made (a handler
// undoes its block's changes; leaving the loop alone would keep them).
const char* const undoAfterNull = "    IF (:NULL_READ_AS IS NOT NULL) THEN UNDO = 1 / 0;";

}

// Runs ReportEngine::mergeReturns as one block, using the same selection, lookup, update and
// insert texts. A null where the row-by-row code reads a value sets NULL_READ_AS to 'String' or
// 'Double', checked in the order those reads occur, and leaves the loop. The block then undoes its
// work and returns that word as its only row. Without a null it returns nothing.
StatementLines mergeReturns(const ReportValues& v)
{
    StatementLines lines{
        std::string("EXECUTE BLOCK RETURNS (") + NullReadAs + " VARCHAR(6)) AS",
        textVariable("CUST_ID"),
        textVariable("CUST_NAME"),
        textVariable("PROD_ID"),
        textVariable("PROD_NAME"),
        "DECLARE VARIABLE U_PRICE DOUBLE PRECISION;",
        "DECLARE VARIABLE QTY DOUBLE PRECISION;",
        "DECLARE VARIABLE WHOLE_CUST_ID BLOB SUB_TYPE TEXT CHARACTER SET NONE;",
        "DECLARE VARIABLE WHOLE_CUST_NAME BLOB SUB_TYPE TEXT CHARACTER SET NONE;",
        "DECLARE VARIABLE WHOLE_PROD_ID BLOB SUB_TYPE TEXT CHARACTER SET NONE;",
        "DECLARE VARIABLE WHOLE_PROD_NAME BLOB SUB_TYPE TEXT CHARACTER SET NONE;",
        "DECLARE VARIABLE IN_INSERT SMALLINT = 0;",
        "DECLARE VARIABLE UNDO SMALLINT;",
        "BEGIN",
        "  BEGIN",
        "    FOR",
    };
    append(lines, returnTotals(v));
    append(lines, {
        "    INTO :CUST_ID, :CUST_NAME, :PROD_ID, :PROD_NAME, :U_PRICE, :QTY",
        "    DO",
        "    BEGIN",
        "      IF (:CUST_ID IS NULL OR :PROD_ID IS NULL) THEN NULL_READ_AS = 'String';",
        "      ELSE IF (:U_PRICE IS NULL) THEN NULL_READ_AS = 'Double';",
        "      ELSE IF (EXISTS (",
    });
    append(lines, lookUpRow(v));
    append(lines, {
        "      )) THEN",
        "      BEGIN",
        "        IF (:QTY IS NULL) THEN NULL_READ_AS = 'Double';",
        "        ELSE",
        "        BEGIN",
    });
    // Inside the block, the update's parameters resolve to the block variables of the same names.
    // The line after it ends the statement.
    append(lines, updateRow(v));
    append(lines, {
        "        ;",
        "        END",
        "      END",
        "      ELSE IF (:CUST_NAME IS NULL OR :PROD_NAME IS NULL) THEN NULL_READ_AS = 'String';",
        "      ELSE IF (:QTY IS NULL) THEN NULL_READ_AS = 'Double';",
        "      ELSE",
        "      BEGIN",
        "        IN_INSERT = 1;",
    });
    // IN_INSERT is 1 only around the insert, which tells the arith_except handler that the error
    // came from the insert.
    append(lines, insertRow(v));
    append(lines, {
        "        ;",
        "        IN_INSERT = 0;",
        "      END",
        "      IF (:NULL_READ_AS IS NOT NULL) THEN LEAVE;",
        "    END",
        undoAfterNull,
        // An insert that failed on a value too long for its column is made once more with the
        // row's texts as blobs: the server's message then gives the value's own length, as it
        // did for a text parameter, not the size of the variable. Either way the request fails.
        "  WHEN GDSCODE arith_except DO",
        "  BEGIN",
        "    IF (:NULL_READ_AS IS NULL) THEN",
        "    BEGIN",
        "      IF (:IN_INSERT = 1) THEN",
        "      BEGIN",
        "        WHOLE_CUST_ID = :CUST_ID;",
        "        WHOLE_CUST_NAME = :CUST_NAME;",
        "        WHOLE_PROD_ID = :PROD_ID;",
        "        WHOLE_PROD_NAME = :PROD_NAME;",
        "        INSERT INTO " + v.TMPTABLE + " (CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY)",
        "        VALUES (:WHOLE_CUST_ID,:WHOLE_CUST_NAME,:WHOLE_PROD_ID,:WHOLE_PROD_NAME,:U_PRICE,:QTY);",
        "      END",
        "      EXCEPTION;",
        "    END",
        "  END",
        "  WHEN ANY DO",
        "    IF (:NULL_READ_AS IS NULL) THEN EXCEPTION;",
        "  END",
        "  IF (:NULL_READ_AS IS NOT NULL) THEN SUSPEND;",
        "END",
    });
    return lines;
}

// Uses the same scheme for the minimum. Each customer listed is deleted, and a null CUST_ID is
// reported as 'String' after undoing the deletions made so far.
StatementLines removeCustomersUnderMinimum(const ReportValues& v)
{
    StatementLines lines{
        std::string("EXECUTE BLOCK RETURNS (") + NullReadAs + " VARCHAR(6)) AS",
        textVariable("CUST_ID"),
        "DECLARE VARIABLE AMT DOUBLE PRECISION;",
        "DECLARE VARIABLE UNDO SMALLINT;",
        "BEGIN",
        "  BEGIN",
        "    FOR",
    };
    append(lines, customersUnderMinimum(v));
    append(lines, {
        "    INTO :CUST_ID, :AMT",
        "    DO",
        "    BEGIN",
        "      IF (:CUST_ID IS NULL) THEN",
        "      BEGIN",
        "        NULL_READ_AS = 'String';",
        "        LEAVE;",
        "      END",
    });
    append(lines, deleteCustomer(v));
    append(lines, {
        "      ;",
        "    END",
        undoAfterNull,
        "  WHEN ANY DO",
        "    IF (:NULL_READ_AS IS NULL) THEN EXCEPTION;",
        "  END",
        "  IF (:NULL_READ_AS IS NOT NULL) THEN SUSPEND;",
        "END",
    });
    return lines;
}

// Returns one row when any customer is left and none otherwise, without fetching the per-customer
// totals.
StatementLines anyCustomerLeft(const ReportValues& v)
{
    StatementLines lines{"SELECT 1 FROM RDB$DATABASE WHERE EXISTS ("};
    append(lines, finalCheck(v));
    lines.push_back(")");
    return lines;
}

// Checks the catalogue and drops in one request. The drop is DDL, so it runs through EXECUTE
// STATEMENT as a literal with its quotes doubled.
StatementLines dropTableIfListed(const ReportValues& v)
{
    StatementLines lines{
        "EXECUTE BLOCK AS",
        "BEGIN",
        "  IF (EXISTS (",
    };
    append(lines, tableExists(v));
    std::string drop = commandText(dropTable(v));
    drop.resize(drop.size() - 2); // the last line's CR LF
    append(lines, {
        "  )) THEN",
        "    EXECUTE STATEMENT '" + literal(drop) + "';",
        "END",
    });
    return lines;
}

// Removes every line beginning with "At block line: " and joins the rest with single newlines:
// "x\nAt block line: 3, col: 5\ny" gives "x\ny". Because the loop also reads past a final newline,
// "a\n" stays "a\n".
std::string withoutBlockPositions(const std::string& message)
{
    std::string kept;
    size_t start = 0;
    while (start <= message.size()) {
        size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        const std::string line = message.substr(start, end - start);
        if (line.rfind("At block line: ", 0) != 0) {
            if (!kept.empty())
                kept += '\n';
            kept += line;
        }
        start = end + 1;
    }
    return kept;
}

// Every line ends with CR LF, the last one included: {"a","b"} gives "a\r\nb\r\n". The builders
// that embed this text cut those two final bytes.
std::string commandText(const StatementLines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}
