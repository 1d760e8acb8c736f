/*
 * Holds the fixed list of the six source tables and the columns read from each. The function-local
 * static is built once, on the first call, and returned by reference.
 */
#include "ReportTables.h"

const std::array<ReportSourceTable, 6>& reportSourceTables()
{
    static const std::array<ReportSourceTable, 6> tables{{
        {"SAL_MASTER", {"MASTERBILLID", "CUST_ID", "CUST_NAME", "ACC_DATE"}},
        {"SAL_SUB", {"MASTERBILLID", "PD_ITEMID", "U_PRICE", "V_QTY"}},
        {"SALBK_MASTER", {"MASTERBILLID", "CUST_ID", "CUST_NAME", "ACC_DATE"}},
        {"SALBK_SUB", {"MASTERBILLID", "PD_ITEMID", "U_PRICE", "V_QTY"}},
        {"PROD_ITEM", {"PD_ITEMID", "PD_ITEMNAME"}},
        {"CUSTOMER", {"CUST_ID", "CUST_NAME"}},
    }};
    return tables;
}
