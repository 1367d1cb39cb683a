/*
 * Prints a comparison of two states as an aligned text table, as csv or as json, one class for
 * each behind DiffPrinter. AddFile puts a file into the printer's TotalsByLanguage and, unless
 * only the summary is wanted, writes its entry at once, so memory grows with the languages and not
 * with the files. End prints what needs the whole run: the table, the csv totals of a summary, or
 * the rest of the json document. Begin has to come before the first AddFile, since it writes the
 * csv header and opens the json array.
 */
#include "app/diff_printer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <vector>

#include "app/base64.h"
#include "app/git_diff_texts.h"
#include "app/utf8.h"
#include "core/text/csv_field.h"
#include "core/text/report_text.h"

namespace tallisk {
namespace {

namespace texts = git_diff_texts;
using Json = nlohmann::ordered_json;

// The order of table rows, csv columns and json keys alike. The report counts on kSame coming
// first: that row carries the key, and that count gets no comma before it.
constexpr std::array<DiffState, 4> kStates = {DiffState::kSame, DiffState::kModified,
                                              DiffState::kAdded, DiffState::kRemoved};

// The lines of `changes` in `state`.
const LineKinds& LinesIn(const LineChanges& changes, DiffState state) {
  switch (state) {
    case DiffState::kSame:
      return changes.same;
    case DiffState::kModified:
      return changes.modified;
    case DiffState::kAdded:
      return changes.added;
    // Left to the return below the switch, so that the function returns a valid reference on every
    // path.
    case DiffState::kRemoved:
      break;
  }
  return changes.removed;
}

// Files by state and their lines: of one language, or of all.
struct DiffTotals {
  // Indexed by the value of DiffState, which therefore has to stay below 4. The csv totals write
  // this array from front to back, so the values must also follow the order of the header: same,
  // modified, added, removed.
  std::array<std::int64_t, 4> files{};
  LineChanges lines;

  void Add(const FileChange& change) {
    ++files[static_cast<std::size_t>(change.state)];
    lines += change.lines;
  }
};

// The totals per language in the order first met, and over all files (those of no known
// language too).
class TotalsByLanguage {
 public:
  void Add(const FileDiffReport& file) {
    total_.Add(file.change);
    // Such a file is in the total only, so the rows of the languages can add up to less than the
    // total.
    if (!file.language) return;
    auto it = std::find_if(rows_.begin(), rows_.end(),
                           [&](const Row& row) { return row.language == file.language->name; });
    // The iterator is taken from insert because growing the vector may move its rows. A row holds
    // a view of the name, so the Language has to outlive the totals.
    if (it == rows_.end()) it = rows_.insert(rows_.end(), Row{file.language->name, {}});
    it->totals.Add(file.change);
  }
  struct Row {
    std::string_view language;
    DiffTotals totals;
  };
  const std::vector<Row>& rows() const { return rows_; }
  const DiffTotals& total() const { return total_; }

 private:
  std::vector<Row> rows_;
  DiffTotals total_;
};

void Write(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Counts the bytes that don't continue a UTF-8 sequence (10xxxxxx), which gives one column per
// code point: "ä" is C3 A4, where C3 counts and A4 does not, so its width is 1 and not 2. A wide
// or combining character counts as 1 too.
std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

class ReportDiffPrinter final : public DiffPrinter {
 public:
  ReportDiffPrinter(bool summaryOnly, std::ostream& out) : summaryOnly_(summaryOnly), out_(out) {}

  void Begin(const std::string& /*before*/, const std::string& /*after*/) override {}

  void AddFile(const FileDiffReport& file) override {
    totals_.Add(file);
    // The report names what changed; the tables count the rest.
    if (summaryOnly_ || (file.change.state == DiffState::kSame && file.oldPath.empty())) return;
    std::string entry(file.path);
    entry += " (";
    entry += texts::StateWord(file.change.state);
    if (!file.oldPath.empty())
      entry += ", " + std::string(texts::kMovedFrom) + std::string(file.oldPath);
    // A binary file has no line counts to show, so the word for it closes the entry in their
    // place.
    if (file.change.binary) {
      entry += ", " + std::string(texts::kBinary) + ")";
    } else {
      entry += ":";
      for (const DiffState state : kStates) {
        const LineKinds& lines = LinesIn(file.change.lines, state);
        // The entry splits the lines by state only, so code, comments and blanks are summed: 10
        // code, 3 comment and 2 blank lines show as 15.
        entry += (state == DiffState::kSame ? " " : ", ") +
                 Grouped(lines.Code + lines.Comments + lines.Blanks) + " " +
                 std::string(texts::StateWord(state));
      }
      entry += ")";
    }
    Line(entry);
  }

  // All rows are gathered as text before the first is printed, since a column is as wide as its
  // widest cell, the heading and the total row included.
  void End() override {
    std::vector<std::vector<std::string>> lines = {{texts::kLanguageColumn, texts::kStateColumn,
                                                    texts::kFilesColumn, texts::kBlankColumn,
                                                    texts::kCommentColumn, texts::kCodeColumn}};
    auto addRows = [&lines](std::string_view key, const DiffTotals& totals) {
      for (const DiffState state : kStates) {
        const LineKinds& kinds = LinesIn(totals.lines, state);
        // Each key takes four rows, one per state, and only the first names it.
        lines.push_back({state == DiffState::kSame ? std::string(key) : std::string(),
                         std::string(texts::StateWord(state)),
                         Grouped(totals.files[static_cast<std::size_t>(state)]),
                         Grouped(kinds.Blanks), Grouped(kinds.Comments), Grouped(kinds.Code)});
      }
    };
    for (const auto& row : totals_.rows()) addRows(row.language, row.totals);
    addRows(texts::kTotalRow, totals_.total());
    // Sized by the heading, so no row may have more cells than that.
    std::vector<std::size_t> widths(lines[0].size(), 0);
    for (const auto& cells : lines) {
      for (std::size_t i = 0; i < cells.size(); ++i) {
        widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
      }
    }
    // Sets the table off from the file entries; a summary has none above it.
    if (!summaryOnly_) Line("");
    Line(texts::kTableHeading);
    Line("");
    for (const auto& cells : lines) {
      std::string entry;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        // The key and the state left aligned, the numbers right.
        const std::size_t pad = widths[i] - DisplayWidth(cells[i]);
        if (i > 0) entry += "  ";
        if (i < 2) {
          entry += cells[i];
          if (i + 1 < cells.size()) entry.append(pad, ' ');
        } else {
          // In a column 5 wide, "12" gets three spaces here after the two that part the columns,
          // so the last digits line up.
          entry.append(pad, ' ');
          entry += cells[i];
        }
      }
      Line(entry);
    }
  }

 private:
  void Line(std::string_view text) {
    Write(out_, text);
    out_.put('\n');
  }

  bool summaryOnly_;
  std::ostream& out_;
  TotalsByLanguage totals_;
};

// The twelve line counts of a csv record, state by state: code, comment, blank.
void AppendLineFields(std::string& record, const LineChanges& changes) {
  for (const DiffState state : kStates) {
    const LineKinds& kinds = LinesIn(changes, state);
    // The kinds have to stay in the order of LineColumns, or the numbers end up under the wrong
    // names.
    for (const std::int64_t number : {kinds.Code, kinds.Comments, kinds.Blanks}) {
      record += ',' + std::to_string(number);
    }
  }
}

// The header's part for AppendLineFields: for each state X it adds ",X_code,X_comment,X_blank". It
// starts with a comma, so it can directly follow the columns before it.
std::string LineColumns() {
  std::string columns;
  for (const DiffState state : kStates) {
    for (const char* kind : {"_code", "_comment", "_blank"}) {
      columns += ',' + std::string(texts::StateName(state)) + kind;
    }
  }
  return columns;
}

class CsvDiffPrinter final : public DiffPrinter {
 public:
  CsvDiffPrinter(bool summaryOnly, std::ostream& out) : summaryOnly_(summaryOnly), out_(out) {}

  void Begin(const std::string& /*before*/, const std::string& /*after*/) override {
    if (summaryOnly_) {
      Write(out_,
            "language,same_files,modified_files,added_files,removed_files" + LineColumns() + "\n");
    } else {
      Write(out_, "state,path,language,binary" + LineColumns() + ",old_path\n");
    }
  }

  void AddFile(const FileDiffReport& file) override {
    totals_.Add(file);
    if (summaryOnly_) return;
    std::string record(texts::StateName(file.change.state));
    record += ',';
    AppendCsvField(record, file.path);
    record += ',';
    // Without a known language the field stays empty, but the commas around it are written, so the
    // later columns keep their places.
    if (file.language) AppendCsvField(record, file.language->name);
    record += file.change.binary ? ",1" : ",0";
    AppendLineFields(record, file.change.lines);
    record += ',';
    AppendCsvField(record, file.oldPath);
    record += '\n';
    Write(out_, record);
  }

  void End() override {
    // The records of files and of totals have different columns, so one output holds only one
    // kind; totals are printed just for the summary.
    if (!summaryOnly_) return;
    for (const auto& row : totals_.rows()) Record(row.language, row.totals);
    Record("", totals_.total());
  }

 private:
  void Record(std::string_view language, const DiffTotals& totals) {
    std::string record;
    AppendCsvField(record, language);
    for (const std::int64_t files : totals.files) record += ',' + std::to_string(files);
    AppendLineFields(record, totals.lines);
    record += '\n';
    Write(out_, record);
  }

  bool summaryOnly_;
  std::ostream& out_;
  TotalsByLanguage totals_;
};

// A json string has to be valid Unicode, while a path may be any bytes. One that isn't valid UTF-8
// becomes an object with its Base64 text under "bytes", so nothing is lost, and a reader has to
// expect both forms.
Json Name(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  return Json{{"bytes", Base64(bytes)}};
}

// Indent -1 puts the value on one line. The strict handler throws on invalid UTF-8 instead of
// replacing it, which is why paths go through Name first.
std::string Text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

void AddLines(Json& record, const LineChanges& changes) {
  for (const DiffState state : kStates) {
    const LineKinds& kinds = LinesIn(changes, state);
    record[texts::StateName(state)] = {
        {"code", kinds.Code}, {"comment", kinds.Comments}, {"blank", kinds.Blanks}};
  }
}

// The file counts are nested under "files", and the line counts follow with one object per state.
// The ordered json type keeps the keys as inserted.
Json TotalsRecord(const DiffTotals& totals) {
  Json record;
  Json files;
  for (const DiffState state : kStates) {
    files[texts::StateName(state)] = totals.files[static_cast<std::size_t>(state)];
  }
  record["files"] = files;
  AddLines(record, totals.lines);
  return record;
}

class JsonDiffPrinter final : public DiffPrinter {
 public:
  JsonDiffPrinter(bool summaryOnly, std::ostream& out) : summaryOnly_(summaryOnly), out_(out) {}

  // The document is written in pieces: this opens the object and the "files" array, which only End
  // closes. A summary is written by End alone.
  void Begin(const std::string& before, const std::string& after) override {
    if (summaryOnly_) return;
    Write(out_, "{\n  \"old\": " + Text(Name(before)) + ",\n  \"new\": " + Text(Name(after)) +
                    ",\n  \"files\": [");
  }

  void AddFile(const FileDiffReport& file) override {
    totals_.Add(file);
    if (summaryOnly_) return;
    Json record;
    record["path"] = Name(file.path);
    record["state"] = texts::StateName(file.change.state);
    // An unknown language is written as null, so the key is in every record, unlike "old_path".
    // Both branches are made Json to give the conditional one type.
    record["language"] = file.language ? Json(file.language->name) : Json(nullptr);
    record["binary"] = file.change.binary;
    AddLines(record, file.change.lines);
    if (!file.oldPath.empty()) record["old_path"] = Name(file.oldPath);
    // The comma goes before every record but the first, because json allows none after the last
    // and it isn't known here whether another file follows.
    Write(out_, anyFile_ ? ",\n    " : "\n    ");
    Write(out_, Text(record));
    anyFile_ = true;
  }

  void End() override {
    Json totals = TotalsRecord(totals_.total());
    Json languages = Json::array();
    for (const auto& row : totals_.rows()) {
      Json record = {{"language", row.language}};
      // Merged in after "language", so that the name stays the first key of the record.
      record.update(TotalsRecord(row.totals));
      languages.push_back(record);
    }
    totals["languages"] = languages;
    if (summaryOnly_) {
      Write(out_, "{\"totals\": " + Text(totals) + "}\n");
    } else {
      // With no file the bracket closes on the line where it was opened, giving "files": [];
      // otherwise it gets a line of its own below the records.
      Write(out_,
            (anyFile_ ? "\n  ],\n  \"totals\": " : "],\n  \"totals\": ") + Text(totals) + "\n}\n");
    }
  }

 private:
  bool summaryOnly_;
  std::ostream& out_;
  TotalsByLanguage totals_;
  bool anyFile_ = false;
};

}  // namespace

std::unique_ptr<DiffPrinter> MakeDiffPrinter(OutputFormat format, bool summaryOnly,
                                             std::ostream& out) {
  // The printer keeps a reference to `out`, so the stream has to outlive it.
  switch (format) {
    case OutputFormat::kCsv:
      return std::make_unique<CsvDiffPrinter>(summaryOnly, out);
    case OutputFormat::kJson:
      return std::make_unique<JsonDiffPrinter>(summaryOnly, out);
    case OutputFormat::kReport:
      break;
  }
  return std::make_unique<ReportDiffPrinter>(summaryOnly, out);
}

}  // namespace tallisk
