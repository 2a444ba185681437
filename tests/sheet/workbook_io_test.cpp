/*
 * Tests WorkbookIo for both .xls and .xlsx, with the format chosen by the file name. A sample
 * workbook is written, read back and compared cell by cell, and also dumped by separate Python
 * readers (xlrd, openpyxl) to match ExpectedDump. Files made by xlwt and openpyxl are read, and
 * hand-built broken files must raise WorkbookError naming the path; some are raw OLE2 streams
 * written through libgsf, with BIFF records assembled byte by byte. Other tests cover per-format
 * size limits, writing sheets into existing workbooks and moving grids in and out. RunPython needs
 * /usr/bin/python3 with those modules installed.
 */
#include "sheet/workbook_io.h"

#include <gsf/gsf.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-stdio.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <tuple>

#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using Cells = std::vector<std::tuple<uint32_t, uint32_t, std::string>>;

// Keeps the order in which ForEachCell visits the cells, so two lists only compare equal when both
// sheets visit in the same order.
Cells CellsOf(const Sheet& sheet) {
  Cells cells;
  sheet.ForEachCell([&](uint32_t r, uint32_t c, std::string_view text) {
    cells.emplace_back(r, c, std::string(text));
  });
  return cells;
}

// Repeat("中", 5000) is 15000 bytes of UTF-8, since each of these characters takes 3 bytes.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Two sheets, the second active; texts that stress the encodings: Chinese,
// commas, CR LF, markup characters, a text that looks like an escape, one
// longer than a BIFF record, and enough strings to split the string table.
Workbook SampleBook() {
  Workbook book;
  book.sheets.emplace_back("说明");
  book.sheets[0].SetCell(0, 0, "首页");
  Sheet& data = book.sheets.emplace_back("数据 2024");
  data.SetCell(0, 0, "ISBN");
  data.SetCell(0, 1, "书名");
  data.SetCell(1, 0, "9787500637721");
  data.SetCell(1, 1, "红楼梦, 上");
  data.SetCell(2, 1, "两行\r\n文本");
  data.SetCell(3, 0, Repeat("中", 5000));
  data.SetCell(4, 3, "a & <b> \"c\" _x0041_ \ttab");
  // Rows 10 to 2009 give 2000 distinct strings.
  for (uint32_t r = 10; r < 2010; ++r) data.SetCell(r, 2, "行" + std::to_string(r));
  book.active = 1;
  return book;
}

// Compares by position and reports only the first differing cell of each sheet, cut to 60 bytes. A
// sheet-count mismatch returns at once, because of ASSERT_EQ.
void ExpectSameBook(const Workbook& a, const Workbook& b) {
  ASSERT_EQ(a.sheets.size(), b.sheets.size());
  EXPECT_EQ(a.active, b.active);
  for (size_t i = 0; i < a.sheets.size(); ++i) {
    EXPECT_EQ(a.sheets[i].name(), b.sheets[i].name());
    Cells x = CellsOf(a.sheets[i]), y = CellsOf(b.sheets[i]);
    EXPECT_EQ(x.size(), y.size());
    // Stops at the shorter list, so a size mismatch is reported by the check above without reading
    // past either list.
    for (size_t k = 0; k < std::min(x.size(), y.size()); ++k) {
      if (x[k] == y[k]) continue;
      ADD_FAILURE() << "cell " << std::get<0>(x[k]) << "," << std::get<1>(x[k])
                    << ": " << std::get<2>(x[k]).substr(0, 60) << " | "
                    << std::get<0>(y[k]) << "," << std::get<1>(y[k]) << ": "
                    << std::get<2>(y[k]).substr(0, 60);
      break;
    }
  }
}

// Writes the script into a fresh folder, runs it with the file as its one argument, and returns
// what it printed on stdout. A nonzero exit fails the test and shows that output. If popen fails,
// the returned text cannot equal any expected dump.
std::string RunPython(const std::string& script, const std::string& file) {
  TempDir dir;
  WriteFile(dir.Path("s.py"), script);
  std::string command = "/usr/bin/python3 " + dir.Path("s.py") + " '" + file + "'";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "popen failed";
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << out;
  return out;
}

// Both readers print: the sheet names, the active sheet, then
// row<TAB>column<TAB>repr(text) for every cell of the active sheet.
constexpr char kXlrdDump[] = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
print("|".join(book.sheet_names()))
active = [i for i in range(book.nsheets) if book.sheet_by_index(i).sheet_selected]
print(active[0] if active else -1)
sheet = book.sheet_by_index(active[0])
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        v = sheet.cell_value(r, c)
        if v != "": print("%d\t%d\t%r" % (r, c, v))
)";

// openpyxl leaves OOXML's "_xHHHH_" escape in inline strings undecoded; the
// dump decodes it as a spreadsheet does.
constexpr char kOpenpyxlDump[] = R"(
import re, sys, openpyxl
def decode(v):
    if not isinstance(v, str): return v
    return re.sub("_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), v)
book = openpyxl.load_workbook(sys.argv[1])
print("|".join(book.sheetnames))
print(book.sheetnames.index(book.active.title))
for row in book.active.iter_rows():
    for cell in row:
        if cell.value is not None and cell.value != "":
            print("%d\t%d\t%r" % (cell.row - 1, cell.column - 1, decode(cell.value)))
)";

// Only CR, LF and tab need escaping here. The sample texts hold no single quote or backslash, and
// Python 3 prints non-ASCII characters as they are, so "两行\r\n文本" becomes '两行\r\n文本' with literal
// backslashes.
std::string PythonRepr(const std::string& text) {
  // The texts of SampleBook() as Python prints them.
  std::string out = "'";
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out.push_back(c);
  }
  return out + "'";
}

// Mirrors the dump format: names joined by "|", the active index, then one line per cell of the
// active sheet. The match relies on ForEachCell going row by row, as the Python loops do.
std::string ExpectedDump(const Workbook& book) {
  std::string out;
  for (size_t i = 0; i < book.sheets.size(); ++i) {
    out += (i ? "|" : "") + book.sheets[i].name();
  }
  out += "\n" + std::to_string(book.active) + "\n";
  book.active_sheet()->ForEachCell([&](uint32_t r, uint32_t c, std::string_view text) {
    out += std::to_string(r) + "\t" + std::to_string(c) + "\t" +
           PythonRepr(std::string(text)) + "\n";
  });
  return out;
}

TEST(WorkbookIoTest, RoundTripsAndIndependentReadersAgree) {
  TempDir dir;
  Workbook book = SampleBook();
  // The upper-case extension tests that choosing the format by name does not depend on case.
  for (const char* name : {"out.xls", "out.XLSX"}) {
    std::string path = dir.Path(name);
    WriteWorkbook(book, path);
    ExpectSameBook(ReadWorkbook(path), book);
    // Uses xlrd for the binary format and openpyxl otherwise, so each file is checked by a reader
    // independent of WorkbookIo.
    std::string dump = RunPython(
        FormatForName(path) == WorkbookFormat::kXls ? kXlrdDump : kOpenpyxlDump,
        path);
    EXPECT_EQ(dump, ExpectedDump(book)) << name;
  }
}

TEST(WorkbookIoTest, ReadsWhatIndependentWritersWrote) {
  TempDir dir;
  // Both writers put the same values at 0-based rows 2 to 4 and columns 1 to 4: a large integer, a
  // date with a yyyy-mm-dd format, floats, and CR LF text. Sheet 1 is active.
  RunPython(R"(
import sys, datetime, xlwt, openpyxl
folder = sys.argv[1]
def fill(put):
    put(2, 1, "ISBN"); put(2, 2, "书名"); put(2, 3, "日期"); put(2, 4, "价格")
    put(3, 1, 9787500637721); put(3, 2, "红楼梦,上")
    put(3, 3, datetime.date(2023, 3, 15)); put(3, 4, 12.5)
    put(4, 2, "两行\r\n文本"); put(4, 4, 0.1 + 0.2)
x = xlwt.Workbook(encoding="utf-8")
x.add_sheet("说明").write(0, 0, "首页")
s = x.add_sheet("数据")
date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
fill(lambda r, c, v: s.write(r, c, v, date) if isinstance(v, datetime.date) else s.write(r, c, v))
x.set_active_sheet(1)
x.save(folder + "/w.xls")
o = openpyxl.Workbook()
o.active.title = "说明"; o.active["A1"] = "首页"
t = o.create_sheet("数据")
fill(lambda r, c, v: t.cell(row=r + 1, column=c + 1, value=v))
o.active = 1
o.save(folder + "/w.xlsx")
)", dir.Path(""));
  for (const char* name : {"w.xls", "w.xlsx"}) {
    Workbook book = ReadWorkbook(dir.Path(name));
    ASSERT_EQ(book.sheets.size(), 2u) << name;
    EXPECT_EQ(book.sheets[0].name(), "说明");
    EXPECT_EQ(book.active, 1u) << name;
    const Sheet& data = *book.active_sheet();
    // 0-based cells (2,1) to (4,4) give the used range $B$3:$E$5.
    EXPECT_EQ(UsedRangeAddress(data.used()), "$B$3:$E$5") << name;
    // ReadCell takes 1-based row and column on the active sheet, so (4, 2) is 0-based (3, 1). The
    // number must come back as plain digits, not in exponent form.
    EXPECT_EQ(ReadCell(book, 4, 2), "9787500637721") << name;
    EXPECT_EQ(ReadCell(book, 4, 3), "红楼梦,上") << name;
    EXPECT_EQ(ReadCell(book, 4, 4), "2023-03-15") << name;
    EXPECT_EQ(ReadCell(book, 4, 5), "12.5") << name;
    EXPECT_EQ(ReadCell(book, 5, 3), "两行\r\n文本") << name;
    // The stored double is 0.30000000000000004, which is read back as "0.3".
    EXPECT_EQ(ReadCell(book, 5, 5), "0.3") << name;
  }
}

// An OLE2 file holding these streams.
void WriteOle(const std::string& path,
              const std::vector<std::pair<const char*, std::string>>& streams) {
  // libgsf must be initialised before its objects are created.
  gsf_init();
  GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
  GsfOutfile* ole = gsf_outfile_msole_new(sink);
  for (const auto& [name, bytes] : streams) {
    // FALSE makes each child a plain stream rather than a storage.
    GsfOutput* child = gsf_outfile_new_child(ole, name, FALSE);
    gsf_output_write(child, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    gsf_output_close(child);
    g_object_unref(child);
  }
  // Closing the outfile writes the OLE2 directory; each child is closed before it and each object
  // is then released.
  gsf_output_close(GSF_OUTPUT(ole));
  g_object_unref(ole);
  g_object_unref(sink);
}

// A BIFF record: id, size, data (little-endian).
std::string BiffRecord(uint16_t id, const std::string& data) {
  // The 4-byte header is the id then the data length, each low byte first. For example,
  // BiffRecord(0x000A, "") is the bytes 0A 00 00 00.
  std::string out = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8),
                     static_cast<char>(data.size() & 0xFF),
                     static_cast<char>(data.size() >> 8)};
  return out + data;
}

// A BIFF8 workbook stream of one worksheet "S" whose records after its BOF
// are `sheet_records`.
std::string BiffWorkbook(const std::string& sheet_records) {
  auto bof = [](char type) {
    return BiffRecord(0x0809, std::string("\0\6", 2) + type + std::string(13, '\0'));
  };
  std::string eof = BiffRecord(0x000A, "");
  std::string bound_sheet = BiffRecord(0x0085, std::string("\0\0\0\0\0\0\1\0S", 9));
  // The worksheet's first record starts after the globals: 20 + 13 + 4 = 37 bytes.
  size_t sheet_at = bof(5).size() + bound_sheet.size() + eof.size();
  // Writes that offset, low byte first, into the first four data bytes of the sheet record, just
  // after its 4-byte header.
  for (int i = 0; i < 4; ++i) bound_sheet[4 + i] = static_cast<char>(sheet_at >> (8 * i));
  // Layout: the globals (bof, sheet record, eof), then the worksheet's records closed by its own
  // eof.
  return bof(5) + bound_sheet + eof + bof(0x10) + sheet_records + eof;
}

TEST(WorkbookIoTest, BadFilesGiveMessagesNamingTheFile) {
  TempDir dir;
  WriteWorkbook(SampleBook(), dir.Path("good.xls"));
  WriteWorkbook(SampleBook(), dir.Path("good.xlsx"));
  std::string xls = ReadFile(dir.Path("good.xls"));
  std::string xlsx = ReadFile(dir.Path("good.xlsx"));
  WriteFile(dir.Path("text.xls"), "ISBN\r\n9787500637721\r\n");
  WriteFile(dir.Path("empty.xlsx"), "");
  // Halving a sound file gives a truncated one of each format.
  WriteFile(dir.Path("cut.xls"), xls.substr(0, xls.size() / 2));
  WriteFile(dir.Path("cut.xlsx"), xlsx.substr(0, xlsx.size() / 2));
  std::string eight = "\1\2\3\4\5\6\7\10";
  // An OLE2 file holding only these two streams, under an .xlsx name, must be reported as password
  // protected.
  WriteOle(dir.Path("locked.xlsx"), {{"EncryptionInfo", eight}, {"EncryptedPackage", eight}});
  // A sheet of one cell that says again that it has a million rows.
  std::string dimension = BiffRecord(0x0200, std::string("\0\0\0\0\1\0\0\0\0\0\1\0\0\0", 14));
  // A second record of the same id follows the first for the one sheet; the file must be refused
  // as damaged.
  std::string resized = BiffRecord(0x0200, std::string("\0\0\0\0\0\0\x10\0\0\0\0\1\0\0", 14));
  WriteOle(dir.Path("resized.xls"), {{"Workbook", BiffWorkbook(dimension + resized)}});
  // A valid zip that holds no workbook parts.
  RunPython("import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').writestr('a.txt', 'x')\n",
            dir.Path("other.xlsx"));
  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{
           {"missing.xls", "找不到"},
           {"text.xls", "不是EXCEL工作簿"},
           {"empty.xlsx", "不是EXCEL工作簿"},
           {"other.xlsx", "不是EXCEL工作簿"},
           {"cut.xls", "已损坏或不完整"},
           {"cut.xlsx", "已损坏或不完整"},
           {"resized.xls", "已损坏或不完整"},
           {"locked.xlsx", "密码保护"},
       }) {
    std::string path = dir.Path(c.name);
    try {
      ReadWorkbook(path);
      ADD_FAILURE() << c.name;
    } catch (const WorkbookError& error) {
      std::string message = error.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      // Besides the kind of problem, every message must contain the full path.
      EXPECT_NE(message.find(path), std::string::npos) << message;
    }
  }
  // Mislabelled but sound: read by content.
  WriteFile(dir.Path("really-xlsx.xls"), xlsx);
  EXPECT_EQ(ReadCell(ReadWorkbook(dir.Path("really-xlsx.xls")), 2, 1),
            "9787500637721");
  // Asking for a sheet name the file lacks is an error, not an empty result.
  EXPECT_THROW(ReadWorkbook(dir.Path("good.xls"), {SheetSelection::kNamed, "无此表"}),
               WorkbookError);
}

TEST(WorkbookIoTest, SheetSizeLimitsPerFormat) {
  TempDir dir;
  Workbook book;
  book.sheets.emplace_back("Sheet1");
  // 65535,255 is the last cell an .xls sheet holds; one row more must be refused.
  book.sheets[0].SetCell(65535, 255, "last xls cell");
  WriteWorkbook(book, dir.Path("edge.xls"));
  EXPECT_EQ(ReadWorkbook(dir.Path("edge.xls")).sheets[0].Cell(65535, 255),
            "last xls cell");
  book.sheets[0].SetCell(65536, 0, "one row more");
  try {
    WriteWorkbook(book, dir.Path("big.xls"));
    ADD_FAILURE();
  } catch (const WorkbookError& error) {
    EXPECT_NE(std::string(error.what()).find(".xlsx"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("big.xls")));
  WriteWorkbook(book, dir.Path("big.xlsx"));
  EXPECT_EQ(ReadWorkbook(dir.Path("big.xlsx")).sheets[0].Cell(65536, 0),
            "one row more");
  EXPECT_EQ(MaxRecords(WorkbookFormat::kXls), 65000u);
  EXPECT_EQ(MaxRecords(WorkbookFormat::kXlsx), 1048575u);
}

Sheet ResultSheet(const std::string& name) {
  Sheet sheet(name);
  sheet.SetCell(0, 0, "新");
  sheet.SetCell(1, 1, "值");
  return sheet;
}

TEST(WorkbookIoTest, WritingIntoAnXlsxKeepsTheOtherSheetsAndTheirFormatting) {
  TempDir dir;
  std::string path = dir.Path("user.xlsx");
  RunPython(R"(
import sys, openpyxl
from openpyxl.styles import Font
book = openpyxl.Workbook()
kept = book.active; kept.title = "格式"
kept["A1"] = "粗体"; kept["A1"].font = Font(bold=True)
kept.column_dimensions["A"].width = 30
old = book.create_sheet("数据"); old["C5"] = "旧"
book.save(sys.argv[1])
)", path);
  // The existing sheet 数据 ends with only the new cells (its old C5 is gone), while 结果 is added
  // after it. The 格式 sheet keeps its bold font and its column width of 30.
  SheetWriteResult result =
      WriteSheetsIntoWorkbook(path, {ResultSheet("数据"), ResultSheet("结果")});
  EXPECT_FALSE(result.original_copy);
  EXPECT_EQ(RunPython(R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(book.sheetnames, book["格式"]["A1"].value, book["格式"]["A1"].font.b,
      book["格式"].column_dimensions["A"].width)
for name in ("数据", "结果"):
    print([(c.coordinate, c.value) for row in book[name].iter_rows() for c in row if c.value])
)", path),
            "['格式', '数据', '结果'] 粗体 True 30.0\n"
            "[('A1', '新'), ('B2', '值')]\n"
            "[('A1', '新'), ('B2', '值')]\n");
  Workbook book = ReadWorkbook(path);
  EXPECT_EQ(CellsOf(book.sheets[2]), CellsOf(ResultSheet("结果")));
}

TEST(WorkbookIoTest, WritingIntoAnXlsKeepsTheOriginalBesideIt) {
  TempDir dir;
  std::string path = dir.Path("user.xls");
  WriteWorkbook(SampleBook(), path);
  std::string original = ReadFile(path);
  // Before each write into an .xls, the file is copied beside itself: user.orig.xls first, then
  // user.orig2.xls, so an earlier copy is not overwritten.
  SheetWriteResult first = WriteSheetsIntoWorkbook(path, {ResultSheet("说明")});
  EXPECT_EQ(first.original_copy, dir.Path("user.orig.xls"));
  EXPECT_EQ(ReadFile(dir.Path("user.orig.xls")), original);
  Workbook book = ReadWorkbook(path);
  EXPECT_EQ(CellsOf(book.sheets[0]), CellsOf(ResultSheet("说明")));
  // The replaced sheet takes the new cells, the other sheet is untouched, and the active index
  // stays 1.
  EXPECT_EQ(CellsOf(book.sheets[1]), CellsOf(SampleBook().sheets[1]));
  EXPECT_EQ(book.active, 1u);
  SheetWriteResult second = WriteSheetsIntoWorkbook(path, {ResultSheet("新表")});
  EXPECT_EQ(second.original_copy, dir.Path("user.orig2.xls"));
  EXPECT_EQ(ReadWorkbook(path).sheets.size(), 3u);
  // A failed write leaves the file and makes no copy.
  std::string before = ReadFile(path);
  // A sheet name containing "/" is refused before anything changes: the bytes are the same and no
  // third copy exists.
  EXPECT_THROW(WriteSheetsIntoWorkbook(path, {ResultSheet("a/b")}), WorkbookError);
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("user.orig3.xls")));
}

TEST(WorkbookIoTest, GridsFromAndToWorkbooks) {
  TempDir dir;
  // Grid takes columns then rows, and SetCell takes column then row: grid cell (2, 1) is sheet
  // cell row 1, column 2.
  Grid grid(3, 2);
  grid.SetCell(0, 0, "输出的MARC字段");
  grid.SetCell(2, 1, "200a");
  for (const char* name : {"g.xls", "g.xlsx"}) {
    std::string path = dir.Path(name);
    SaveGridToWorkbook(grid, path);
    EXPECT_EQ(ReadWorkbook(path).sheets[0].name(), "Sheet1");
    EXPECT_EQ(LoadGridFromWorkbook(path), grid) << name;
    // Saving to an existing file with a sheet name adds that sheet instead of replacing the file.
    SaveGridToWorkbook(grid, path, "第二");
    Workbook book = ReadWorkbook(path);
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[1].Cell(1, 2), "200a");
  }
  // The used block, wherever it starts, lands at grid row and column 0.
  Workbook book;
  book.sheets.emplace_back("s");
  book.sheets[0].SetCell(2, 1, "B3");
  book.sheets[0].SetCell(3, 3, "D4");
  WriteWorkbook(book, dir.Path("offset.xlsx"));
  // The used block starts at row 2, column 1, so it spans 3 columns and 2 rows; D4 (row 3, column
  // 3) becomes grid column 2, row 1.
  Grid loaded = LoadGridFromWorkbook(dir.Path("offset.xlsx"));
  EXPECT_EQ(loaded.columns(), 3);
  EXPECT_EQ(loaded.rows(), 2);
  EXPECT_EQ(loaded.Cell(0, 0), "B3");
  EXPECT_EQ(loaded.Cell(2, 1), "D4");
}

}  // namespace
}  // namespace veltrane
