#include "ReportServerBlocks.h"

#include "ReportRules.h"
#include "SqlLiteral.h"

namespace ReportSql {

StatementLines createMarkedTable(const std::string& prefix)
{
    // The CREATE TABLE text as the run has always sent it, with the name put in by the server:
    // split where the name goes, each side a string literal of its own.
    ReportValues named;
    named.TMPTABLE = std::string(1, '\0');
    const std::string text = commandText(createTable(named));
    const size_t at = text.find('\0');
    const std::string before = text.substr(0, at);
    std::string after = text.substr(at + 1);
    after.resize(after.size() - 2); // the last line's CR LF
    return {
        "EXECUTE BLOCK RETURNS (TMPTABLE VARCHAR(31)) AS",
        "BEGIN",
        "  TMPTABLE = '" + sqlLiteral(prefix) + "' || CURRENT_TRANSACTION;",
        "  EXECUTE STATEMENT '" + sqlLiteral(before) + "' || TMPTABLE || '" + sqlLiteral(after) + "';",
        "  EXECUTE STATEMENT 'COMMENT ON TABLE ' || TMPTABLE || ' IS ''" + sqlLiteral(sqlLiteral(TableMark))
            + "' || CURRENT_CONNECTION || '''';",
        "  SUSPEND;",
        "END",
    };
}

StatementLines makeSharedTable()
{
    ReportValues shared;
    shared.TMPTABLE = SharedTableName;
    std::string table = commandText(createSharedTable());
    table.resize(table.size() - 2); // the last line's CR LF
    std::string index = commandText(createIndex(shared));
    index.resize(index.size() - 2);
    return {
        "EXECUTE BLOCK AS",
        "BEGIN",
        "  EXECUTE STATEMENT '" + sqlLiteral(table) + "';",
        "  EXECUTE STATEMENT '" + sqlLiteral(index) + "';",
        "END",
    };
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

// The lines of one kind of document (sales or returns) in the period and customer range, as
// the statements select them, without the product table.
std::string documentLines(const std::string& master, const std::string& sub, const ReportValues& v)
{
    std::string text = "FROM " + master + " A JOIN " + sub + " B ON A.MASTERBILLID = B.MASTERBILLID"
        " WHERE A.ACC_DATE BETWEEN '" + v.DATEFROM + "' AND '" + v.DATETO + "'";
    if (!ReportRules::isBlank(v.CUSTFROM))
        text += " AND A.CUST_ID BETWEEN '" + sqlLiteral(v.CUSTFROM) + "' AND '" + sqlLiteral(v.CUSTTO) + "'";
    return text;
}

const char* const noProduct = " AND NOT EXISTS (SELECT 1 FROM PROD_ITEM C WHERE C.PD_ITEMID = B.PD_ITEMID)";

// The lines whose product the product table does not list: the statements' join leaves them
// out. They are counted, and the first few codes (in code order) kept for the message.
StatementLines countLinesWithoutProduct(const ReportValues& v)
{
    const std::string sales = documentLines("SAL_MASTER", "SAL_SUB", v) + noProduct;
    const std::string returns = documentLines("SALBK_MASTER", "SALBK_SUB", v) + noProduct;
    return {
        "  SELECT COUNT(*) " + sales + " INTO :MISSING_LINES;",
        "  SELECT COUNT(*) " + returns + " INTO :N;",
        "  MISSING_LINES = :MISSING_LINES + :N;",
        "  IF (:MISSING_LINES > 0) THEN",
        "  BEGIN",
        "    MISSING_CODES = '';",
        "    FOR SELECT FIRST " + std::to_string(MissingCodesShown + 1) + " P FROM (",
        "      SELECT B.PD_ITEMID AS P " + sales,
        "      UNION SELECT B.PD_ITEMID " + returns + ") M ORDER BY 1 INTO :CODE DO",
        "      MISSING_CODES = :MISSING_CODES || COALESCE(SUBSTRING(:CODE FROM 1 FOR 60), '') || ASCII_CHAR(10);",
        "  END",
    };
}

// The document (MASTERBILLID) of a return-total row that holds a null: the first line of the
// period and range with the row's codes and price (the null ones as null).
StatementLines documentOfNullRow(const ReportValues& v)
{
    return {
        "    SELECT FIRST 1 A.MASTERBILLID " + documentLines("SALBK_MASTER", "SALBK_SUB", v),
        "      AND A.CUST_ID IS NOT DISTINCT FROM :CUST_ID AND B.PD_ITEMID IS NOT DISTINCT FROM :PROD_ID",
        "      AND A.CUST_NAME IS NOT DISTINCT FROM :CUST_NAME AND B.U_PRICE IS NOT DISTINCT FROM :U_PRICE",
        std::string("      ORDER BY A.MASTERBILLID INTO :") + NullDocument + ";",
    };
}

}

StatementLines mergeReturns(const ReportValues& v)
{
    StatementLines lines{
        std::string("EXECUTE BLOCK RETURNS (") + NullReadAs + " VARCHAR(6), " + NullDocument
            + " VARCHAR(200) CHARACTER SET NONE, " + NullField + " VARCHAR(11), " + MissingLines + " INTEGER, "
            + MissingCodes + " VARCHAR(2000) CHARACTER SET NONE) AS",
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
        "DECLARE VARIABLE N INTEGER;",
        textVariable("CODE"),
        "BEGIN",
    };
    append(lines, countLinesWithoutProduct(v));
    append(lines, {
        "  BEGIN",
        "    FOR",
    });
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
    append(lines, insertRow(v));
    append(lines, {
        "        ;",
        "        IN_INSERT = 0;",
        "      END",
        "      IF (:NULL_READ_AS IS NOT NULL) THEN LEAVE;",
        "    END",
        "    IF (:NULL_READ_AS IS NOT NULL) THEN",
        "    BEGIN",
        std::string("      ") + NullField + " = CASE WHEN :CUST_ID IS NULL THEN 'CUST_ID'",
        "        WHEN :NULL_READ_AS = 'Double' THEN IIF(:U_PRICE IS NULL, 'U_PRICE', 'V_QTY')",
        "        WHEN :CUST_NAME IS NULL THEN 'CUST_NAME' ELSE 'PD_ITEMNAME' END;",
    });
    append(lines, documentOfNullRow(v));
    append(lines, {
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
        "  IF (:NULL_READ_AS IS NOT NULL OR :MISSING_LINES > 0) THEN SUSPEND;",
        "END",
    });
    return lines;
}

StatementLines removeCustomersUnderMinimum(const ReportValues& v)
{
    StatementLines lines{
        std::string("EXECUTE BLOCK RETURNS (") + NullReadAs + " VARCHAR(6), " + NullDocument
            + " VARCHAR(200) CHARACTER SET NONE, " + NullField + " VARCHAR(11)) AS",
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
        std::string("        ") + NullField + " = 'CUST_ID';",
        "        SELECT FIRST 1 A.MASTERBILLID FROM (SELECT A.MASTERBILLID " + documentLines("SAL_MASTER", "SAL_SUB", v)
            + " AND A.CUST_ID IS NULL UNION SELECT A.MASTERBILLID " + documentLines("SALBK_MASTER", "SALBK_SUB", v)
            + " AND A.CUST_ID IS NULL) A ORDER BY 1 INTO :" + NullDocument + ";",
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

StatementLines productsNotListed(const ReportValues& v)
{
    return {
        "SELECT P, COUNT(*) FROM (",
        "  SELECT B.PD_ITEMID AS P " + documentLines("SAL_MASTER", "SAL_SUB", v) + noProduct,
        "  UNION ALL SELECT B.PD_ITEMID " + documentLines("SALBK_MASTER", "SALBK_SUB", v) + noProduct + ") M",
        "GROUP BY 1 ORDER BY 1",
    };
}

StatementLines anyCustomerLeft(const ReportValues& v)
{
    StatementLines lines{"SELECT 1 FROM RDB$DATABASE WHERE EXISTS ("};
    append(lines, finalCheck(v));
    lines.push_back(")");
    return lines;
}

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
        "    EXECUTE STATEMENT '" + sqlLiteral(drop) + "';",
        "END",
    });
    return lines;
}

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

}
