#!/usr/bin/env python3
"""Hand-off files of a made-up result, of any length, for the exports without a database.

    python3 bench/report/synthetic_result.py DIR CUSTOMERS ROWS_PER_CUSTOMER [--template FILE]

Writes DIR/temp.cds (the result's seven columns, CUSTOMERS customers of ROWS_PER_CUSTOMER rows),
DIR/temp2.cds (the header record) and DIR/rpttemp.ini naming them and the template (default:
rtm/cust_prod.rtm of this source tree), in the dataset file format of
docs/dataset-file-format.md. Then `rptrender --ini DIR/rpttemp.ini --xlsx OUT` exports it.

The workbook of such a report has 6 rows above the table (four title lines, a blank, the
captions), CUSTOMERS x (ROWS_PER_CUSTOMER + 2) rows for the customers and one for the total:
5,433 customers of 191 rows fill a sheet's 1,048,576 rows exactly; 104,857 customers of 8 rows
need 1,048,577, one more than a sheet holds.
"""

import argparse
import os
import struct

MAGIC = b"CPDS\r\n\x1a\n"
STRING, FLOAT = 1, 4


def field(name, code, size):
    raw = name.encode("ascii")
    return struct.pack("<H", len(raw)) + raw + struct.pack("<BBI", code, 0, size)


def text(value):
    return struct.pack("<I", len(value)) + value


def write_result(path, customers, per_customer):
    fields = [("CUST_ID", STRING, 10), ("CUST_NAME", STRING, 50), ("PROD_ID", STRING, 20), ("PROD_NAME", STRING, 60),
              ("U_PRICE", FLOAT, 0), ("QTY", FLOAT, 0), ("AMT", FLOAT, 0)]
    rows = customers * per_customer
    with open(path, "wb") as f:
        f.write(MAGIC + struct.pack("<HHII", 1, 0, len(fields), rows))
        for name, code, size in fields:
            f.write(field(name, code, size))
        name = "客戶".encode("big5")
        product = "高山烏龍茶 300g".encode("big5")
        block = []
        for c in range(customers):
            cust = b"C%07d" % c
            for p in range(per_customer):
                price, qty = 100.0 + p, 1.0 + (c % 5)
                block.append(b"\x00" + text(cust) + text(name) + text(b"P%05d" % p) + text(product)
                             + struct.pack("<ddd", price, qty, price * qty))
            if len(block) > 10000:
                f.write(b"".join(block))
                block = []
        f.write(b"".join(block))


def write_header(path):
    values = [b""] * 14
    values[0] = "客戶區間商品數量表".encode("big5")
    values[1] = "查詢年月: 2024/01/01".encode("big5") + b"\xa1\xe3" + b"2024/12/31"  # the full-width tilde
    values[12] = "測試商行".encode("big5")
    values[13] = "合成資料".encode("big5")
    with open(path, "wb") as f:
        f.write(MAGIC + struct.pack("<HHII", 1, 0, 14, 1))
        for i in range(14):
            f.write(field(f"Field{i}", STRING, 200 if i == 13 else 50))
        f.write(b"\x00\x00" + b"".join(text(v) for v in values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("customers", type=int)
    parser.add_argument("per_customer", type=int)
    parser.add_argument("--template", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                           "rtm", "cust_prod.rtm"))
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    write_result(os.path.join(args.dir, "temp.cds"), args.customers, args.per_customer)
    write_header(os.path.join(args.dir, "temp2.cds"))
    with open(os.path.join(args.dir, "rpttemp.ini"), "w") as f:
        f.write(f"[rpttemp]\npath={os.path.abspath(args.template)}\ntempfile={os.path.abspath(args.dir)}/temp.cds\n"
                f"tempfile2={os.path.abspath(args.dir)}/temp2.cds\n")


if __name__ == "__main__":
    main()
