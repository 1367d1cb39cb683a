/*
 * Passes one set of totals to the table model and the chart and exports both as CSV and PNG. Show
 * and Clear change the two together with totals_, which tells Csv whether there is anything to
 * write.
 */
#include "languages_page.h"

#include <QBuffer>
#include <QImage>
#include <array>

#include "core/text/record_fields.h"
#include "core/text/totals_table.h"
#include "language_chart.h"
#include "language_totals_model.h"

namespace tallisk {

LanguagesPage::LanguagesPage(LanguageTotalsModel& model, LanguageChart& chart)
    : model_(model), chart_(chart) {}

LanguagesPage::~LanguagesPage() = default;

void LanguagesPage::Show(const TotalsByKey& totals) {
  // A copy of its own, so Csv does not depend on the caller's totals staying alive.
  totals_ = std::make_unique<TotalsByKey>(totals);
  model_.SetTotals(totals);
  chart_.SetBars(ChartBarsOf(totals));
}

void LanguagesPage::Clear() {
  totals_.reset();
  model_.Clear();
  chart_.SetBars({});
}

std::string LanguagesPage::Csv() const {
  if (!totals_) return {};
  const std::array<const TotalsByKey*, 1> tables = {totals_.get()};
  return TotalsCsv(tables, TotalsFields(/*join=*/false, /*syntax=*/true));
}

QByteArray LanguagesPage::ChartPng() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  chart_.Picture().save(&buffer, "PNG");
  return bytes;
}

}  // namespace tallisk
