/*
 * Builds, edits and writes ISO 2709 MARC records held as a vector of fields whose first entry,
 * with an empty tag, carries the leader. Create() parses the directory and data into fields and
 * sorts them; the editing methods find fields by three-byte tag and change whole fields or single
 * subfields, and all but DeleteValue() sort again. GetIsoText() sorts, lays out the leader and
 * directory as blanks, appends each field's data, and fills in the directory entry after each
 * field and the leader numbers at the end. Sort order is tag bytes, then Seq, so the leader's
 * blank tag comes first.
 */
#include "marc/record.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "marc/accession.h"
#include "marc/subfield_mark.h"
#include "util/text.h"

namespace veltrane {
namespace {

constexpr size_t kLeaderLength = 24;
constexpr size_t kEntryLength = 12;

// Field order: tag (three blanks for a shorter tag, i.e. the leader), then
// Seq in decimal with at least three digits, compared as byte strings.
struct OrderKey {
  char bytes[3 + 12];
  size_t size;

  // Example: tag "200" with Seq 7 gives "200007"; Seq 1234 gives "2001234", so as bytes Seq 1000
  // sorts before Seq 999.
  explicit OrderKey(const TMarcFieldClass& field) {
    if (field.Tag.size() >= 3) {
      std::copy_n(field.Tag.data(), 3, bytes);
    } else {
      std::fill_n(bytes, 3, ' ');
    }
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, field.Seq).ptr;
    size_t n = static_cast<size_t>(end - digits);
    size_t pad = n < 3 ? 3 - n : 0;
    std::fill_n(bytes + 3, pad, '0');
    std::copy_n(digits, n, bytes + 3 + pad);
    size = 3 + pad + n;
  }

  std::string_view view() const { return std::string_view(bytes, size); }
};

// The first three bytes of a tag, three blanks for a shorter one (the
// leader), as one number whose order is that of the bytes.
uint32_t TagKey(const std::string& tag) {
  // Three blanks (0x20) sort below every digit, so the leader comes before any numbered tag.
  if (tag.size() < 3) return 0x202020;
  return static_cast<uint32_t>(static_cast<unsigned char>(tag[0])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
         static_cast<unsigned char>(tag[2]);
}

bool FieldBefore(const TMarcFieldClass& a, const TMarcFieldClass& b) {
  const uint32_t ta = TagKey(a.Tag);
  const uint32_t tb = TagKey(b.Tag);
  if (ta != tb) return ta < tb;
  // Below 1000 both keys are zero-padded to three digits and byte order equals numeric order, so
  // no key needs building.
  if (a.Seq < 1000 && b.Seq < 1000) return a.Seq < b.Seq;
  return OrderKey(a).view() < OrderKey(b).view();
}

// Tag equality without a library call: tags are a few bytes.
bool SameTag(const std::string& tag, std::string_view other) {
  if (tag.size() != other.size()) return false;
  for (size_t i = 0; i < tag.size(); ++i) {
    if (tag[i] != other[i]) return false;
  }
  return true;
}

// The number of `digits` (all ASCII digits).
size_t DigitsValue(std::string_view digits) {
  size_t value = 0;
  // The caller guarantees digits; each byte adds c - '0' at the next decimal place, so "0123"
  // gives 123.
  for (char c : digits) value = value * 10 + static_cast<size_t>(c - '0');
  return value;
}

// Writes `value` as exactly `width` digits, zero-padded (it fits).
void PutDigits(char* at, size_t value, size_t width) {
  // Digits are written from the right; a value wider than `width` would lose its high digits, so
  // callers check the limits first.
  for (size_t i = width; i-- > 0;) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

bool IsValidTagByte(char c) { return IsAsciiDigit(c) || c == '-'; }

// Offset of the first delimiter followed by `code`, or npos.
size_t FindSubfield(std::string_view data, char code) {
  for (size_t i = data.find(kSubfieldDelimiter); i != std::string_view::npos;
       i = data.find(kSubfieldDelimiter, i + 1)) {
    // Only a delimiter directly followed by `code` counts; a delimiter at the very end never
    // matches.
    if (i + 1 < data.size() && data[i + 1] == code) return i;
  }
  return std::string_view::npos;
}

// Replaces the value of the subfield at `at` by `value`, keeping everything
// from the next delimiter on.
std::string ReplaceSubfieldValue(std::string_view data, size_t at,
                                 std::string_view value) {
  // The search starts at at + 2, past the delimiter and code; with no later delimiter, the new
  // value runs to the end of the data.
  size_t next = data.find(kSubfieldDelimiter, at + 2);
  std::string out(data.substr(0, at + 2));
  out.append(value);
  if (next != std::string_view::npos) out.append(data.substr(next));
  return out;
}

std::string CutSubfield(std::string_view data, size_t at) {
  // The subfield is removed from its delimiter up to the next delimiter, or to the end of the data
  // when it is the last one.
  size_t next = data.find(kSubfieldDelimiter, at + 2);
  std::string out(data.substr(0, at));
  if (next != std::string_view::npos) out.append(data.substr(next));
  return out;
}

// "0x1F + code + value" for a value typed by a person.
std::string TypedSubfield(char code, std::string_view value) {
  std::string out(1, kSubfieldDelimiter);
  out.push_back(code);
  out.append(MarksToDelimiters(value));
  return out;
}

// Data without the blanks around it, delimiters kept.
std::string_view TrimData(std::string_view data) {
  // The subfield delimiter is never trimmed, even if IsBlankByte() counts it, so an empty last
  // subfield keeps its mark.
  auto blank = [](char c) { return IsBlankByte(c) && c != kSubfieldDelimiter; };
  size_t begin = 0;
  while (begin < data.size() && blank(data[begin])) ++begin;
  size_t end = data.size();
  while (end > begin && blank(data[end - 1])) --end;
  return data.substr(begin, end - begin);
}

// "yyyymmddhhnnss.0" of now, cached for the current second.
std::string CurrentStamp005() {
  // Both values are thread_local, so each thread formats at most once per second without locks.
  thread_local std::time_t cached_second = -1;
  thread_local char cached[17];
  std::time_t now = std::time(nullptr);
  if (now != cached_second) {
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 16 characters plus the terminating null, which fills the 17-byte buffer
    // exactly.
    std::strftime(cached, sizeof cached, "%Y%m%d%H%M%S.0", &local);
    cached_second = now;
  }
  return std::string(cached, 16);
}

}  // namespace

// Three digits not starting "00" are a data field: "010" yes, "005" no. Other tags count when
// ParseInteger() reads them as 10 or more.
bool IsDataFieldTag(std::string_view tag) {
  if (tag.size() == 3 && IsAsciiDigit(tag[0]) && IsAsciiDigit(tag[1]) &&
      IsAsciiDigit(tag[2])) {
    return tag[0] != '0' || tag[1] != '0';
  }
  std::optional<int64_t> number = ParseInteger(tag);
  return number && *number >= 10;
}

bool IsDirectoryEntry(std::string_view entry) {
  if (entry.size() < kEntryLength) return false;
  // Only bytes 3 to 11 (length and start) must be digits; the tag bytes are not checked.
  for (size_t i = 3; i < kEntryLength; ++i) {
    if (!IsAsciiDigit(entry[i])) return false;
  }
  return true;
}

std::string ExtractSubfield(char code, std::string_view text) {
  for (size_t i = text.find(kSubfieldDelimiter); i != std::string_view::npos;
       i = text.find(kSubfieldDelimiter, i + 1)) {
    if (i + 1 < text.size() && text[i + 1] == code) {
      std::string_view rest = text.substr(i + 2);
      size_t end = rest.find(kSubfieldDelimiter);
      // Without a following delimiter, the value ends at the field terminator, or at the end of
      // the text when there is none.
      if (end == std::string_view::npos) end = rest.find(kFieldTerminator);
      return std::string(rest.substr(0, end));
    }
  }
  return std::string();
}

// Inserts before the first subfield whose delimiter-and-code key is not below the new one, keeping
// codes in byte order: $b goes between $a and $c, and ahead of an existing $b.
std::string InsertSubfield(std::string_view data, std::string_view subfield) {
  if (subfield.size() < 2 || subfield[0] != kSubfieldDelimiter) {
    return std::string(data);
  }
  std::string_view new_key = subfield.substr(0, 2);
  for (size_t p = data.find(kSubfieldDelimiter); p != std::string_view::npos;
       p = data.find(kSubfieldDelimiter, p + 1)) {
    // A delimiter in the last byte has no code to compare; the new subfield is appended at the
    // end.
    if (p + 2 > data.size()) break;
    if (new_key <= data.substr(p, 2)) {
      std::string out(data.substr(0, p));
      out.append(subfield);
      out.append(data.substr(p));
      return out;
    }
  }
  std::string out(data);
  out.append(subfield);
  return out;
}

TMarcRecord TMarcRecord::Create(std::string_view text) {
  TMarcRecord record;
  if (text.empty()) return record;

  // Leader bytes 12 to 16 hold the base address of the data; a text shorter than 17 bytes or a
  // non-numeric base throws.
  std::optional<int64_t> base =
      text.size() >= 17 ? ParseInteger(text.substr(12, 5)) : std::nullopt;
  if (!base) {
    throw MarcFormatError("记录的数据基地址不是数字");
  }
  const int64_t size = static_cast<int64_t>(text.size());
  auto block_at = [&](int64_t start) {
    start = std::max<int64_t>(start, 0);
    if (start >= size) return std::string_view();
    return text.substr(static_cast<size_t>(start), kEntryLength);
  };

  // Where the data begins: the base address, unless the first field
  // terminator tells a more plausible story.
  int64_t data_start = *base;
  size_t terminator = text.find(kFieldTerminator);
  int64_t t = terminator == std::string_view::npos
                  ? -1
                  : static_cast<int64_t>(terminator);
  // When the first field terminator sits before the base and no directory entry ends just before
  // base - 1, the terminator is believed; when it sits after the base and an entry ends just
  // before it, it is believed too.
  if (t + 1 < data_start) {
    if (!IsDirectoryEntry(block_at(data_start - 13))) data_start = t + 1;
  } else if (t + 1 > data_start) {
    if (IsDirectoryEntry(block_at(t - 12))) data_start = t + 1;
  }

  // The directory is anchored on its terminator at data_start - 1.
  int64_t last = std::min<int64_t>(data_start, size - 1);
  int64_t present = std::max<int64_t>(last - 24 + 1, 0);
  int64_t entries = present / 12;
  int64_t first_entry = 22 + present % 12;

  record.fields_.reserve(static_cast<size_t>(entries) + 1);
  record.fields_.push_back(
      TMarcFieldClass{"", "", std::string(text.substr(0, kLeaderLength)), 0});
  for (int64_t i = 0; i < entries; ++i) {
    std::string_view entry =
        Trim(text.substr(static_cast<size_t>(first_entry + 12 * i), 12));
    // The first entry that does not read as length and start digits ends the directory; the
    // following entries are dropped.
    if (!IsDirectoryEntry(entry)) break;
    auto length = static_cast<int64_t>(DigitsValue(entry.substr(3, 4)));
    int64_t start =
        data_start + static_cast<int64_t>(DigitsValue(entry.substr(7, 5)));
    std::string_view field;
    // A start past the end leaves the field empty; a length past the end is cut short by substr.
    if (start < size) {
      field =
          text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    }
    std::string_view indicator;
    size_t delimiter = field.find(kSubfieldDelimiter);
    // Bytes before the first delimiter are the indicators, at most two kept, and the data starts
    // at the delimiter; a field with no delimiter, or one at byte 0, keeps all its bytes as data.
    if (delimiter != std::string_view::npos && delimiter > 0) {
      indicator = field.substr(0, std::min<size_t>(delimiter, 2));
      field.remove_prefix(delimiter);
    }
    // Seq is the field's position in the directory, from 1; the leader has 0 and AddElement() also
    // gives 0, so an added field sorts ahead of read fields with the same tag.
    record.fields_.push_back(TMarcFieldClass{
        std::string(entry.substr(0, 3)), std::string(indicator),
        std::string(TrimRight(field)), static_cast<int32_t>(i + 1)});
  }
  record.Sort();
  return record;
}

void TMarcRecord::Sort() {
  auto unsorted = std::is_sorted_until(fields_.begin(), fields_.end(),
                                       FieldBefore);
  if (unsorted == fields_.end()) return;
  // When only the last field is out of order, it is rotated in after its equals, the same result
  // as the stable sort but without sorting everything.
  if (unsorted + 1 == fields_.end()) {
    // One field appended: move it behind its equals, as a stable sort does.
    auto place = std::upper_bound(fields_.begin(), unsorted, *unsorted,
                                  FieldBefore);
    std::rotate(place, unsorted, fields_.end());
    return;
  }
  std::stable_sort(fields_.begin(), fields_.end(), FieldBefore);
}

void TMarcRecord::AddElement(std::string_view tag, std::string_view indicator,
                             std::string_view data) {
  // Tag and indicator are cut to three and two bytes; the field is appended at the end and is
  // placed only by the next Sort().
  fields_.push_back(TMarcFieldClass{std::string(tag.substr(0, 3)),
                                    std::string(indicator.substr(0, 2)),
                                    std::string(data), 0});
}

std::string TMarcRecord::GetValue(std::string_view address) const {
  // The address is a three-byte tag of digits or '-', optionally followed by one lowercase
  // subfield code; any other address returns an empty string.
  if (address.size() != 3 && address.size() != 4) return std::string();
  if (!std::all_of(address.begin(), address.begin() + 3, IsValidTagByte)) {
    return std::string();
  }
  if (address.size() == 4 && (address[3] < 'a' || address[3] > 'z')) {
    return std::string();
  }
  std::string_view tag = address.substr(0, 3);
  // Only the first field with the tag is read, even when the tag repeats.
  for (const TMarcFieldClass& field : fields_) {
    if (!SameTag(field.Tag, tag)) continue;
    if (address.size() == 3) return field.Data;
    return ExtractSubfield(address[3], field.Data);
  }
  return std::string();
}

void TMarcRecord::AddValue(std::string_view address, std::string_view indicator,
                           std::string_view value) {
  // An empty or three-byte address adds a whole new field; a longer one adds subfield address[3]
  // to every field with the tag, or a new field holding only it.
  if (address.empty() || address.size() == 3) {
    AddElement(address, indicator, MarksToDelimiters(value));
  } else if (address.size() >= 4) {
    std::string_view tag = address.substr(0, 3);
    std::string subfield = TypedSubfield(address[3], value);
    bool found = false;
    for (TMarcFieldClass& field : fields_) {
      if (!SameTag(field.Tag, tag)) continue;
      field.Data = InsertSubfield(field.Data, subfield);
      found = true;
    }
    if (!found) AddElement(tag, indicator, subfield);
  }
  Sort();
}

void TMarcRecord::ModifyValue(std::string_view address,
                              std::string_view indicator,
                              std::string_view value, bool add_if_missing) {
  // The indicator is set on every matching field, even when the value is empty; an empty value
  // leaves the data unchanged and never adds a field.
  if (address.size() < 3) return;
  std::string_view tag = address.substr(0, 3);
  bool whole_field = address.size() == 3;
  std::string data = whole_field ? MarksToDelimiters(value)
                                 : TypedSubfield(address[3], value);
  bool found = false;
  for (TMarcFieldClass& field : fields_) {
    if (!SameTag(field.Tag, tag)) continue;
    found = true;
    if (!indicator.empty()) field.Indicator = indicator.substr(0, 2);
    if (value.empty()) continue;
    if (whole_field) {
      field.Data = data;
    } else if (size_t at = FindSubfield(field.Data, address[3]);
               at != std::string_view::npos) {
      // Only the first occurrence of the subfield is replaced; substr(2) drops the delimiter and
      // code from the typed subfield, so just its value goes in.
      field.Data = ReplaceSubfieldValue(field.Data, at,
                                        std::string_view(data).substr(2));
    } else if (add_if_missing) {
      field.Data = InsertSubfield(field.Data, data);
    }
  }
  if (!found && add_if_missing && !value.empty()) {
    AddElement(tag, indicator, data);
  }
  Sort();
}

void TMarcRecord::DeleteValue(std::string_view address) {
  if (address.size() < 3) return;
  std::string_view tag = address.substr(0, 3);
  // Walking backwards lets erase() remove a field without skipping the one after it. Erasing keeps
  // the order, so no Sort() follows.
  for (size_t i = fields_.size(); i-- > 0;) {
    TMarcFieldClass& field = fields_[i];
    if (!SameTag(field.Tag, tag)) continue;
    if (address.size() == 3) {
      fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (size_t at = FindSubfield(field.Data, address[3]);
               at != std::string_view::npos) {
      field.Data = CutSubfield(field.Data, at);
    }
  }
}

void TMarcRecord::ChangeTag(std::string_view old_tag,
                            std::string_view new_tag) {
  // Both tags must be exactly three bytes; the renamed fields keep their Seq and are moved by
  // Sort().
  if (old_tag.size() != 3 || new_tag.size() != 3) return;
  for (TMarcFieldClass& field : fields_) {
    if (SameTag(field.Tag, old_tag)) field.Tag = new_tag;
  }
  Sort();
}

std::string TMarcRecord::GetIsoText() { return GetIsoText(CurrentStamp005()); }

std::string TMarcRecord::GetIsoText(std::string_view stamp_005) {
  Sort();
  // After sorting, the leader must be first; a missing leader field, or one displaced by an
  // empty-tagged field sorting ahead, throws.
  if (fields_.empty() || !fields_.front().Tag.empty()) {
    throw MarcFormatError("记录没有头标区");
  }
  std::string leader(Trim(fields_.front().Data).substr(0, kLeaderLength));
  leader.resize(kLeaderLength, ' ');

  // Leader and directory first, filled in as the data is appended behind.
  const size_t base = kLeaderLength + kEntryLength * (fields_.size() - 1) + 1;
  size_t estimate = base + 1;
  for (const TMarcFieldClass& field : fields_) {
    estimate += field.Indicator.size() + field.Data.size() + 3;
  }
  std::string out;
  out.reserve(estimate + stamp_005.size());
  out.assign(base, ' ');
  for (size_t i = 1; i < fields_.size(); ++i) {
    const TMarcFieldClass& field = fields_[i];
    // Field starts are offsets from the base address, as a directory entry records them.
    size_t start = out.size() - base;
    // Any 005 field is written with the given stamp in place of its stored bytes and indicators.
    if (SameTag(field.Tag, "005")) {
      out.append(stamp_005);
    } else {
      out.append(field.Indicator);
      if (IsDataFieldTag(field.Tag)) {
        // Data fields always get two indicator bytes: a missing one is made up with blanks.
        out.append(2 - std::min<size_t>(field.Indicator.size(), 2), ' ');
      }
      out.append(TrimData(field.Data));
    }
    out.push_back(kFieldTerminator);
    // The length includes the field terminator, so the 9999 and 99999 checks keep PutDigits()
    // within its 4- and 5-digit widths.
    size_t length = out.size() - base - start;
    if (length > 9999) {
      throw MarcFormatError("字段 " + field.Tag + " 长度 " +
                            std::to_string(length) + " 超过 9999 字节");
    }
    if (start > 99999) {
      throw MarcFormatError("字段 " + field.Tag + " 的起始位置超过 99999");
    }
    char* entry_at = out.data() + kLeaderLength + kEntryLength * (i - 1);
    std::copy_n(field.Tag.data(), std::min<size_t>(field.Tag.size(), 3),
                entry_at);
    PutDigits(entry_at + 3, length, 4);
    PutDigits(entry_at + 7, start, 5);
  }
  // The directory terminator replaces the last blank of the reserved area, just before the data at
  // the base.
  out[base - 1] = kFieldTerminator;
  out.push_back(kRecordTerminator);

  const size_t total = out.size();
  if (total > 99999) {
    throw MarcFormatError("记录长度 " + std::to_string(total) +
                          " 超过 99999 字节");
  }
  // Leader bytes 0 to 4 (record length) and 12 to 16 (base) are computed; bytes 5 to 11 and 17 to
  // 23 come from the stored leader, which was trimmed and padded with blanks to 24 bytes.
  PutDigits(out.data(), total, 5);
  std::copy_n(leader.data() + 5, 7, out.data() + 5);
  PutDigits(out.data() + 12, base, 5);
  std::copy_n(leader.data() + 17, 7, out.data() + 17);
  return out;
}

// `counter` carries over from one call to the next: each 905 field in turn gets the range after
// it, sized by its $f, and only the first range sees `first`. The range is written into $b,
// replacing the value or adding the subfield.
void TMarcRecord::Regenerate905(std::string& counter, bool first) {
  bool first_range = first;
  bool found = false;
  for (TMarcFieldClass& field : fields_) {
    if (field.Tag != "905") continue;
    found = true;
    std::string copies = ExtractSubfield('f', field.Data);
    counter = NextAccessionRange(counter, copies, first_range);
    first_range = false;
    if (size_t at = FindSubfield(field.Data, 'b');
        at != std::string_view::npos) {
      field.Data = ReplaceSubfieldValue(field.Data, at, counter);
    } else {
      field.Data = InsertSubfield(field.Data, TypedSubfield('b', counter));
    }
  }
  // A record without 905 still uses a range, with empty copies, and gets a new 905 holding only
  // $b.
  if (!found) {
    counter = NextAccessionRange(counter, "", first);
    AddElement("905", "", TypedSubfield('b', counter));
  }
  Sort();
}

}  // namespace veltrane
