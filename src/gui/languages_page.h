#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

#include "core/model/totals_by_key.h"

namespace tallisk {

class LanguageChart;
class LanguageTotalsModel;

// What the page "Sprachen" shows of the last count by syntax: its table and its chart, filled
// from the count's totals per language, and the texts and pictures copied and saved from them.
class LanguagesPage {
 public:
  // Shows the totals in `model` and `chart`, which must outlive the page.
  LanguagesPage(LanguageTotalsModel& model, LanguageChart& chart);
  ~LanguagesPage();

  // Shows the languages of a count by syntax.
  void Show(const TotalsByKey& totals);
  // Shows nothing.
  void Clear();

  // The table's records in csv, as `tallisk-count --by-language --summary --format csv` prints
  // them for the same count; empty when nothing is shown.
  std::string Csv() const;
  // The chart as a PNG picture of its size on the screen.
  QByteArray ChartPng() const;

 private:
  LanguageTotalsModel& model_;
  LanguageChart& chart_;
  std::unique_ptr<TotalsByKey> totals_;
};

}  // namespace tallisk
