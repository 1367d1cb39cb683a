// Times a count of a generated tree of small files in the real main window (headless, its
// message box answered at once) against tallisk-count with the same options: as the window
// counts by default, and with "Code, Kommentare und Leerzeilen nach Sprache" ticked against
// tallisk-count --syntax --by-language. Then times filling the page "Sprachen" (table and
// chart, painted) for 200 languages over 100,000 files.
//
//   gui_count TALLISK_COUNT [FILES] [RUNS]     (default 100000 files, 3 runs each)

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/model/totals_by_key.h"
#include "core/run/count_run.h"
#include "core/run/language_totals.h"
#include "core/syntax/language.h"
#include "gui/language_chart.h"
#include "gui/language_totals_model.h"
#include "gui/languages_page.h"
#include "gui/log_model.h"
#include "gui/result_model.h"
#include "gui/umain.h"
#include "gui/window_report_sink.h"
#include "platform/posix_file_system.h"
#include "support/scripted_dialogs.h"

namespace {

// FILES small sources, a thousand to a folder, four in five "*.cpp" and one in five "*.h".
bool MakeTree(const QString& root, int files) {
  for (int i = 0; i < files; ++i) {
    const QString folder = QStringLiteral("%1/d%2").arg(root).arg(i / 1000, 3, 10, QChar('0'));
    if (i % 1000 == 0 && !QDir().mkpath(folder)) return false;
    const QString name = QStringLiteral("%1/f%2.%3")
                             .arg(folder)
                             .arg(i, 6, 10, QChar('0'))
                             .arg(i % 5 == 4 ? "h" : "cpp");
    QFile file(name);
    const QByteArray text = QStringLiteral(
                                "// File %1\n#include <string>\n\nclass C%1 {\n public:\n"
                                "  int Value() const { return %1; }  /* the answer */\n};\n")
                                .arg(i)
                                .toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  }
  return true;
}

// Drops everything: the engine's own time in this process.
class NullSink final : public tallisk::ReportSink {
 public:
  void AddLogEntry(std::string_view) override {}
  void AddFile(const tallisk::FileReport&) override {}
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: gui_count TALLISK_COUNT [FILES] [RUNS]\n");
    return 2;
  }
  const QString cli = QString::fromLocal8Bit(argv[1]);
  const int files = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int runs = std::max(1, argc > 3 ? std::atoi(argv[3]) : 3);

  QTemporaryDir temp;
  const QString tree = temp.path() + "/tree/";
  QElapsedTimer clock;
  clock.start();
  if (!MakeTree(tree, files)) {
    std::fprintf(stderr, "cannot generate the tree\n");
    return 1;
  }
  std::printf("tree: %d files in %.1f s\n", files, clock.elapsed() / 1000.0);

  // The window on a first start: "*.cpp" and "*.h" ticked, subdirectories, blank and comment
  // lines counted, search for "class" on. The command line gets the same.
  // The search message is answered at once; an error box is a fault of the benchmark.
  tallisk::testing::ScriptedDialogs dialogs;
  tallisk::PosixFileSystem fileSystem;
  tallisk::TFMain window((temp.path() + "/Tallisk.reg").toStdString(), dialogs, fileSystem);
  window.findChild<QLineEdit*>("edtDirectory")->setText(tree);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  auto* count = window.findChild<QPushButton*>("btnCount");
  auto* bySyntax = window.findChild<QCheckBox*>("cbxSyntax");
  QStringList arguments = {"-t", "*.cpp", "-t", "*.h", "-s", "class", tree};

  const auto timeWindow = [&] {
    clock.restart();
    count->click();
    return clock.nsecsElapsed() / 1e6;
  };
  bool cliFailed = false;
  const auto timeCli = [&] {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    clock.restart();
    process.start(cli, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
      std::fprintf(stderr, "tallisk-count failed\n");
      cliFailed = true;
    }
    return clock.nsecsElapsed() / 1e6;
  };

  // For reading the difference: the same run in this process, once into a sink that drops
  // everything and once into the window's sink and models without their views.
  tallisk::RunOptions options;
  options.directory = tree.toStdString();
  options.fileTypes = {"*.cpp", "*.h"};
  options.searchEnabled = true;
  options.searchText = "class";
  tallisk::LogModel log;
  tallisk::ResultModel table;
  const auto timeEngine = [&](bool toModels) {
    log.Clear();
    table.Clear();
    clock.restart();
    if (toModels) {
      tallisk::WindowReportSink sink(log, table);
      tallisk::RunCount(fileSystem, sink, options);
    } else {
      NullSink sink;
      tallisk::RunCount(fileSystem, sink, options);
    }
    return clock.nsecsElapsed() / 1e6;
  };

  // One untimed round fills the page cache for both.
  timeWindow();
  timeCli();
  std::vector<double> windowTimes, cliTimes, engineTimes, modelTimes;
  for (int run = 0; run < runs; ++run) {
    windowTimes.push_back(timeWindow());
    cliTimes.push_back(timeCli());
    engineTimes.push_back(timeEngine(false));
    modelTimes.push_back(timeEngine(true));
  }
  for (const QString& error : dialogs.errors) {
    std::fprintf(stderr, "error box: %s\n", qPrintable(error));
  }
  if (cliFailed || !dialogs.errors.empty()) return 1;

  const int entries = window.findChild<QListView*>("lbxResult")->model()->rowCount();
  const double windowMs = Median(windowTimes);
  const double cliMs = Median(cliTimes);
  std::printf("log entries: %d\n", entries);
  std::printf("window:        %8.0f ms (median of %d)\n", windowMs, runs);
  std::printf("tallisk-count: %8.0f ms (median of %d)\n", cliMs, runs);
  std::printf("ratio:         %8.2f (target: at most 1.00)\n", windowMs / cliMs);
  std::printf("in this process, the engine alone: %.0f ms; into the window's models: %.0f ms\n",
              Median(engineTimes), Median(modelTimes));

  // By syntax, with the page "Sprachen", against the command line's report by language.
  bySyntax->setChecked(true);
  arguments.prepend("--by-language");
  arguments.prepend("--syntax");
  timeWindow();
  timeCli();
  std::vector<double> syntaxWindowTimes, syntaxCliTimes;
  for (int run = 0; run < runs; ++run) {
    syntaxWindowTimes.push_back(timeWindow());
    syntaxCliTimes.push_back(timeCli());
  }
  if (cliFailed || !dialogs.errors.empty()) return 1;
  const double syntaxWindowMs = Median(syntaxWindowTimes);
  const double syntaxCliMs = Median(syntaxCliTimes);
  std::printf("by syntax, window:                              %8.0f ms\n", syntaxWindowMs);
  std::printf("by syntax, tallisk-count --syntax --by-language: %8.0f ms\n", syntaxCliMs);
  std::printf("ratio:         %8.2f (target: at most 1.10)\n", syntaxWindowMs / syntaxCliMs);

  // The page "Sprachen" for 200 languages over 100,000 files: the totals collected file by
  // file, the table and the chart filled, and both painted.
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("Sprache " + std::to_string(i));
  std::vector<tallisk::Language> languages(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) languages[i].name = names[i];
  tallisk::LanguageTotalsModel pageModel;
  QTableView pageTable;
  pageTable.setModel(&pageModel);
  pageTable.resize(520, 150);
  tallisk::LanguageChart chart;
  chart.resize(520, 215);
  tallisk::LanguagesPage page(pageModel, chart);
  std::vector<double> pageTimes;
  for (int run = 0; run < runs; ++run) {
    clock.restart();
    tallisk::TotalsByKey totals(tallisk::kLanguageTotalsNames);
    for (int file = 0; file < 100000; ++file) {
      tallisk::TCountStats stats;
      stats.Lines = 10 + file % 7;
      stats.Code = 6 + file % 5;
      stats.Comments = 2;
      stats.Blanks = stats.Lines - stats.Code - stats.Comments;
      const tallisk::Language& language =
          languages[static_cast<std::size_t>(file * 7 % 200) % languages.size()];
      tallisk::AddToLanguageTotals(
          totals,
          tallisk::FileReport{.mask = "*.x", .path = "x", .stats = stats, .language = &language});
    }
    page.Show(totals);
    pageTable.grab();
    chart.grab();
    pageTimes.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("page \"Sprachen\", 200 languages, 100,000 files: %.1f ms (target: at most 50)\n",
              Median(pageTimes));
  return 0;
}
