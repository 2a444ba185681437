#!/usr/bin/python3
"""Writes the fuzz targets' seed corpus into OUT/<target>/.

    make_seeds.py OUT SAMPLES MARC_FILE... [--isbn-list FILE]

MARC files (generated ones, and SAMPLES/marc/* when that folder exists) give
whole-file heads to the scanner and single records to the record reader; the
ISBN list gives one code per seed. Small workbooks written here with xlwt and
openpyxl (and SAMPLES/xls/* when present) seed the .xls reader and, as their
worksheet and shared-strings parts, the .xlsx reader. A few grid cell files
seed the grid cell file reader.
"""
import datetime
import glob
import io
import os
import sys
import zipfile

import openpyxl
import xlwt

HEAD = 4096  # the longest input the MARC and ISBN targets are given


def write(out, target, name, data):
    os.makedirs(os.path.join(out, target), exist_ok=True)
    with open(os.path.join(out, target, name), 'wb') as f:
        f.write(data)


def marc_seeds(out, paths):
    for n, path in enumerate(paths):
        data = open(path, 'rb').read()
        write(out, 'scanner', f'{n}', data[:HEAD])
        for k, record in enumerate(data.split(b'\x1d')[:40]):
            record = record.lstrip(b'\r\n')
            if record:
                write(out, 'record', f'{n}-{k}', record[:HEAD - 1] + b'\x1d')


ROWS = [
    ['ISBN', '书名', '定价', '日期'],
    ['978-7-111-54742-6', '计算机网络', 59.0, datetime.date(2020, 5, 1)],
    ['7-5366-6458-0', 'Tab\there, "quoted"', 12.5, None],
    [9787020002207, '', -3, datetime.datetime(1999, 12, 31, 23, 59)],
]


def xls_book():
    book = xlwt.Workbook(encoding='utf-8')
    for name in ('清单', 'Second'):
        sheet = book.add_sheet(name)
        dates = xlwt.easyxf(num_format_str='yyyy-mm-dd')
        for r, row in enumerate(ROWS):
            for c, value in enumerate(row):
                if value is None:
                    continue
                if isinstance(value, datetime.date):
                    sheet.write(r, c, value, dates)
                else:
                    sheet.write(r, c, value)
        sheet.write_merge(5, 6, 0, 1, 'merged')
    data = io.BytesIO()
    book.save(data)
    return data.getvalue()


def xlsx_book():
    book = openpyxl.Workbook()
    sheet = book.active
    for row in ROWS:
        sheet.append(row)
    sheet.merge_cells('A6:B7')
    data = io.BytesIO()
    book.save(data)
    return data.getvalue()


def xlsx_parts(data):
    """The first worksheet, a NUL, the shared strings: the .xlsx target's input."""
    with zipfile.ZipFile(io.BytesIO(data)) as package:
        names = package.namelist()
        sheets = sorted(n for n in names if n.startswith('xl/worksheets/sheet'))
        if not sheets:
            return None
        sheet = package.read(sheets[0])
        strings = (package.read('xl/sharedStrings.xml')
                   if 'xl/sharedStrings.xml' in names else b'')
        return sheet + b'\0' + strings


GRID_FILES = [
    b'2,3\r\ncw 0,80\r\ncw 1,120\r\n0,0,\xd7\xd6\xb6\xce\r\n1,0,ISBN\r\n'
    b'0,1,200a\r\n1,1,a,b,c\r\n0,2,line\ttwo\x08three\r\n',
    b'1,1\r\ncw 0,64\r\n',
    b'3,2\r\n2,1,x\r\n9,9,outside\r\nnot a cell\r\n',
]


def main(argv):
    out, samples, rest = argv[1], argv[2], argv[3:]
    isbn_list = None
    if '--isbn-list' in rest:
        at = rest.index('--isbn-list')
        isbn_list = rest[at + 1]
        del rest[at:at + 2]
    marc = rest + sorted(glob.glob(os.path.join(samples, 'marc', '*')))
    marc_seeds(out, marc)
    if isbn_list:
        for n, line in enumerate(open(isbn_list, 'rb').read().splitlines()):
            write(out, 'isbn', f'{n}', line)
    write(out, 'xls_reader', 'generated.xls', xls_book())
    write(out, 'xlsx_reader', 'generated', xlsx_parts(xlsx_book()))
    for path in sorted(glob.glob(os.path.join(samples, 'xls', '*'))):
        data = open(path, 'rb').read()
        name = os.path.basename(path)
        if path.endswith('.xls'):
            write(out, 'xls_reader', name, data)
        elif path.endswith('.xlsx'):
            try:
                parts = xlsx_parts(data)
            except zipfile.BadZipFile:
                parts = None
            if parts:
                write(out, 'xlsx_reader', name, parts)
    for n, data in enumerate(GRID_FILES):
        write(out, 'grid_cell_file', f'{n}', data)


if __name__ == '__main__':
    main(sys.argv)
