#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;
class QToolButton;

namespace tallisk {

// The about window FAbout: product name, author, version, logo, and two links that open a
// mail to the author and the maker's web site through the shell. Created once and hidden;
// "&Schliessen" and the close box only hide it, ending a modal showing, and every showing
// presents the same texts.
class TFAbout : public QDialog {
  Q_OBJECT

 public:
  // Builds the window with its controls, runs FormCreate once and leaves the window hidden.
  explicit TFAbout(QWidget* parent = nullptr);

 protected:
  // Centres the window on its screen whenever it is shown.
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void LoadLogo();
  void FitToTexts();

  void FormCreate();
  void btnEmailClick();
  void btnWebsiteClick();
  void btnCloseClick();

  QPushButton* btnClose = nullptr;
  QFrame* pnlMain = nullptr;
  QLabel* imgLogo = nullptr;
  QFrame* pnlPicture = nullptr;
  QLabel* labName = nullptr;
  QLabel* labAuthor = nullptr;
  QLabel* labVersion = nullptr;
  QToolButton* btnEmail = nullptr;
  QToolButton* btnWebsite = nullptr;
};

}  // namespace tallisk
