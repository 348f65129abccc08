#!/usr/bin/python3
"""Builds the link reference workbook (Excel 97-2003) from tab-separated text.

Each input line is: Cat, SubCat, WebsiteName, WebsiteLink, CountryName, separated by tabs. Blank lines
and lines starting with "#" are skipped. Every category becomes one worksheet named after it, holding
its sites in input order under the header row; the sixth, unnamed column numbers the rows.

    make-linkref.py [--columns A,B,C,D,E,] OUTPUT INPUT...
"""
import argparse
import sys

import xlwt

HEADER = ["WebsiteName", "WebsiteLink", "CountryName", "Cat", "SubCat", ""]
# xlwt refuses longer sheet names, as the file format does.
MAX_SHEET_NAME = 31


def read_rows(paths):
    sheets = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\r\n")
                if not line.strip() or line.startswith("#"):
                    continue
                fields = line.split("\t")
                if len(fields) != 5:
                    sys.exit(f"{path}:{number}: expected 5 tab-separated fields, found {len(fields)}")
                cat, sub, name, link, country = fields
                if not cat or not name or not link:
                    sys.exit(f"{path}:{number}: category, name and link must not be empty")
                if len(cat) > MAX_SHEET_NAME:
                    sys.exit(f"{path}:{number}: category name longer than {MAX_SHEET_NAME} characters")
                sheets.setdefault(cat, []).append((name, link, country, cat, sub))
    return sheets


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--columns", help="header row, comma-separated (for test workbooks)")
    parser.add_argument("output")
    parser.add_argument("inputs", nargs="+")
    args = parser.parse_args()

    header = args.columns.split(",") if args.columns is not None else HEADER
    sheets = read_rows(args.inputs)
    if not sheets:
        sys.exit("no sites in " + ", ".join(args.inputs))
    book = xlwt.Workbook(encoding="utf-8")
    for cat, rows in sheets.items():
        sheet = book.add_sheet(cat)
        for column, title in enumerate(header):
            if title:
                sheet.write(0, column, title)
        for index, row in enumerate(rows, 1):
            for column, value in enumerate(row):
                if value:
                    sheet.write(index, column, value)
            sheet.write(index, 5, index)
    book.save(args.output)


if __name__ == "__main__":
    main()
