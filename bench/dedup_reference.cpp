/*
 * Nested-loop reference deduplication: each MARC record is compared with every record already in
 * the result file, which is rescanned from its start each time, and appended only if none matches;
 * the ISBN variant does the same with whole lines, so the first of each group of duplicates is
 * kept.
 */
#include "bench/dedup_reference.h"

#include <string>

#include "marc/record.h"
#include "marc/scanner.h"
#include "marc/text_file.h"

namespace veltrane {
namespace {

class GoOn : public RecordFailureListener {
 public:
  bool ContinueAfterFailure(const RecordFailure&) override { return true; }
};

}  // namespace

void NestedDedupMarc(const DedupMarcOptions& options) {
  GoOn go_on;
  ScanMarcFile(
      options.marc_file,
      [&](int64_t, std::string_view text, bool&) {
        const std::string record(text);
        bool matched = false;
        ScanMarcFile(
            options.result_file,
            [&](int64_t, std::string_view kept, bool& cont) {
              // A kept record that fails to parse counts as no match; `matched` is still false
              // here, because the scan stops at the first match.
              try {
                matched =
                    MarcRecordsMatch(record, kept, options.rule, options.fields,
                                     options.threshold, options.isbn_keys);
              } catch (const MarcFormatError&) {
              }
              if (matched) cont = false;
            },
            go_on);
        // Appending makes this record visible to the inner scans of every later record.
        if (!matched) AppendLine(options.result_file, record);
      },
      go_on);
}

void NestedDedupIsbn(const DedupIsbnOptions& options) {
  StopPoll never;
  ForEachLine(
      options.isbn_file,
      [&](const std::string& line) {
        if (!FileHasLine(options.result_file, line)) {
          AppendLine(options.result_file, line);
        }
      },
      never);
}

}  // namespace veltrane
