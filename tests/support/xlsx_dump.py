#!/usr/bin/python3
"""Prints a workbook as JSON for the tests, as a spreadsheet program reads it (openpyxl):
per sheet its name, frozen cell, print title rows, merged ranges, column widths and every
row's cells with value, type ("s" text, "n" number, "d" date), number format and boldness."""
import datetime
import json
import sys

import openpyxl


def cell_json(cell):
    if cell.value is None:
        return None
    value = cell.value
    if isinstance(value, (datetime.date, datetime.datetime)):
        value = value.isoformat()
    fill = cell.fill.fgColor.rgb if cell.fill is not None and cell.fill.fill_type == "solid" else None
    return {"v": value, "t": cell.data_type, "f": cell.number_format, "b": bool(cell.font.b),
            "fill": fill if isinstance(fill, str) else None}


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        rows = [[cell_json(c) for c in row] for row in sheet.iter_rows()]
        widths = {key: dim.width for key, dim in sheet.column_dimensions.items() if dim.customWidth}
        sheets.append({
            "name": sheet.title,
            "freeze": sheet.freeze_panes,
            "printTitleRows": sheet.print_title_rows,
            "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
            "widths": widths,
            "rows": rows,
        })
    json.dump({"title": book.properties.title, "sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
