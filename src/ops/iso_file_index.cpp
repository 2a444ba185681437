/*
 * Keeps, for one ISO 2709 file, the byte offset of each record and a stamp of the file's name,
 * size and modification time. Build fills in both during a single counting scan. Show reads a
 * record by its offset only while Describes finds the stamp unchanged, and otherwise falls back to
 * a scan from the start. Find scans from the start for text after a given record number. Neither
 * Show nor Find changes the index.
 */
#include "ops/iso_file_index.h"

#include <algorithm>
#include <system_error>

#include "marc/hand_record.h"
#include "marc/record_reader.h"
#include "util/encoding.h"
#include "util/text.h"

namespace veltrane {
namespace {

void LowerLatin(std::string& text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    // Only ASCII A to Z are lowered, so the bytes of multibyte text are kept.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
}

}  // namespace

std::optional<IsoFileIndex::Stamp> IsoFileIndex::StampOf(
    const std::string& file_name) {
  std::error_code error;
  std::filesystem::path path(file_name);
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  Stamp stamp{file_name, std::filesystem::file_size(path, error),
              std::filesystem::last_write_time(path, error)};
  // Both queries share one error code, so a failure of either drops the stamp and the file is
  // treated as absent.
  if (error) return std::nullopt;
  return stamp;
}

bool IsoFileIndex::FileExists(const std::string& file_name) {
  return StampOf(file_name).has_value();
}

IsoFileIndex IsoFileIndex::Build(const std::string& file_name,
                                 OperationHost& host) {
  IsoFileIndex index;
  index.stamp_ = StampOf(file_name);
  if (!index.stamp_) return index;
  // Progress here is measured in bytes, and each record's offset is reported as the position.
  host.SetProgressTotal(static_cast<int64_t>(index.stamp_->size));
  CountMarcRecordsAt(file_name, [&](int64_t offset) {
    index.offsets_.push_back(offset);
    host.SetProgressPosition(offset);
  });
  return index;
}

bool IsoFileIndex::Describes(const std::string& file_name) const {
  if (!stamp_) return false;
  std::optional<Stamp> now = StampOf(file_name);
  return now && now->name == stamp_->name && now->size == stamp_->size &&
         now->modified == stamp_->modified;
}

bool IsoFileIndex::Show(const std::string& file_name, int64_t rec_no,
                        const MarcRecordHandler& show,
                        RecordFailureListener& listener) const {
  if (!FileExists(file_name)) return false;
  // An out-of-range number with a valid index also falls through to the scan below, which then
  // hands no record over.
  if (Describes(file_name) && rec_no >= 1 && rec_no <= Total()) {
    RecordReader reader(file_name);
    std::string record = reader.ReadAt(offsets_[rec_no - 1]);
    bool cont = false;
    HandRecord(file_name, rec_no, record, listener, cont,
               [&] { show(rec_no, record, cont); });
    return true;
  }
  ScanMarcFile(
      file_name,
      [&](int64_t n, std::string_view record, bool& cont) {
        // Records before rec_no are skipped, and the match clears cont so the scan ends there.
        if (n != rec_no) return;
        cont = false;
        show(n, record, cont);
      },
      listener);
  return true;
}

namespace {

// A query of digits, hyphens and "x" only (an ISBN or part of one) is
// compared without hyphens on both sides, so that "7-5006-3772-1" and
// "7500637721" find each other.
bool LooksLikeIsbn(std::string_view lowered) {
  bool digit = false;
  for (char c : lowered) {
    if (IsAsciiDigit(c)) {
      digit = true;
    } else if (c != '-' && c != 'x') {
      return false;
    }
  }
  return digit;
}

}  // namespace

std::optional<int64_t> IsoFileIndex::Find(const std::string& file_name,
                                          int64_t after,
                                          std::string_view needle,
                                          OperationHost& host) const {
  std::string wanted(needle);
  LowerLatin(wanted);
  const bool isbn = LooksLikeIsbn(wanted);
  // For example, "7-5006-3772-1" becomes "7500637721", and the hyphens are stripped from each
  // record's text as well.
  if (isbn) wanted = RemoveByte(wanted, '-');
  std::optional<int64_t> found;
  // The total is clamped at 0, so an after beyond Total gives a total of 0.
  host.SetProgressTotal(std::max<int64_t>(Total() - after, 0));
  ScanMarcFile(
      file_name,
      [&](int64_t n, std::string_view record, bool& cont) {
        if (n <= after) return;
        std::string text = DecodeForDisplay(record);
        LowerLatin(text);
        if (isbn) text = RemoveByte(text, '-');
        if (text.find(wanted) != std::string::npos) {
          found = n;
          cont = false;
        } else if (host.StopRequested()) {
          cont = false;
        }
        host.SetProgressPosition(n - after);
      },
      host);
  return found;
}

}  // namespace veltrane
