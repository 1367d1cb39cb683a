// The main window's page "Sprachen": shown after a count by syntax, copied and saved.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <string_view>

#include "core/model/totals_by_key.h"
#include "dialogs.h"
#include "language_chart.h"
#include "languages_page.h"
#include "local_text.h"
#include "log_file.h"
#include "umain.h"

namespace tallisk {

void TFMain::ShowLanguages(const TotalsByKey* totals) {
  // indexOf gives -1 while the page is not among the tabs, so a repeated call neither removes it
  // twice nor adds a second tab.
  const int page = pcMain->indexOf(tabLanguages);
  if (!totals) {
    // removeTab takes out the tab without deleting its widget, so tabLanguages can be added again
    // after a later count.
    if (page >= 0) pcMain->removeTab(page);
    languagesPage_->Clear();
    return;
  }
  languagesPage_->Show(*totals);
  if (page < 0) pcMain->addTab(tabLanguages, kLanguagesCaption);
}

void TFMain::SaveLanguagesFile(const QString& name, std::string_view bytes) {
  const std::optional<QString> path = dialogs_.ChooseSaveFile(this, edtDirectory->text(), name);
  // Without a chosen path nothing is written.
  if (!path) return;
  SaveFileBytes(fileSystem_, ToBytes(*path), bytes);
}

void TFMain::mniSaveLanguagesTableClick() {
  SaveLanguagesFile(QStringLiteral("Sprachen.csv"), languagesPage_->Csv());
}

void TFMain::mniSaveLanguagesChartClick() {
  // The view passed on does not own its bytes, so this local array must live until
  // SaveLanguagesFile returns.
  const QByteArray png = languagesPage_->ChartPng();
  SaveLanguagesFile(QStringLiteral("Sprachen.png"), std::string_view(png.data(), png.size()));
}

void TFMain::mniCopyChartClick() {
  QGuiApplication::clipboard()->setImage(chtLanguages->Picture());
}

}  // namespace tallisk
