#include "uabout.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QtGlobal>
#include <algorithm>

#include "core/text/OrvoTools.h"
#include "gui/hint_tracker.h"
#include "gui/jpeg_image.h"
#include "gui/local_text.h"
#include "gui/program_icon.h"
#include "gui/web_links.h"
#include "tallisk_version.h"

namespace tallisk {
namespace {

// The window definition, in pixels of the client area (the panel's children: of the panel).
constexpr int kClientWidth = 424;
constexpr int kPanelHeight = 176;
constexpr int kCloseHeight = 25;
constexpr QRect kLogo(16, 16, 97, 145);
constexpr QPoint kName(128, 16);
constexpr QPoint kAuthor(128, 81);
constexpr QPoint kVersion(328, 48);
constexpr QRect kEmail(128, 112, 193, 22);
constexpr QRect kWebsite(128, 134, 193, 22);
// Labels and buttons that grow with a wider stand-in font keep this far from the panel's
// right edge (the design's right edge of "Version 1.3").
constexpr int kRightMargin = 11;
// Link buttons that grow taller keep this far from the panel's bottom edge.
constexpr int kBottomMargin = 8;

const QColor kNavy(0, 0, 128);

// Arial, bold, `pixels` high; a metric-compatible or plain sans font where Arial is missing.
QFont ArialBold(int pixels) {
  QFont font;
  font.setFamilies({"Arial", "Liberation Sans", "Arimo", "Helvetica"});
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  font.setPixelSize(pixels);
  return font;
}

// The author's font: Copperplate Gothic Light, bold, 19 pixels high. Its lower case is small
// capitals, so a stand-in serif font shows small capitals too.
QFont AuthorFont() {
  QFont font;
  font.setFamilies({"Copperplate Gothic Light", "Copperplate Gothic", "Copperplate"});
  font.setStyleHint(QFont::Serif);
  font.setBold(true);
  font.setPixelSize(19);
  if (!QFontInfo(font).family().startsWith("Copperplate", Qt::CaseInsensitive)) {
    font.setCapitalization(QFont::SmallCaps);
  }
  return font;
}

void SetTextColour(QWidget* control, const QColor& colour) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::WindowText, colour);
  control->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  QPoint position) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(font);
  label->move(position);
  return label;
}

// A flat button with a picture: no border until the pointer is over it, no keyboard focus.
QToolButton* MakeLinkButton(QWidget* parent, const char* name, const QString& caption,
                            const QIcon& picture, const QRect& geometry) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setIcon(picture);
  button->setIconSize(QSize(16, 16));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  button->setGeometry(geometry);
  return button;
}

}  // namespace

TFAbout::TFAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("FAbout");
  setWindowTitle(QString::fromUtf8("Über..."));
  setWindowIcon(ProgramIcon());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);

  CreateControls();
  FormCreate();
  FitToTexts();
}

void TFAbout::CreateControls() {
  // Created first, so it is first in the focus chain; nothing on the panel takes focus.
  btnClose = new QPushButton(QString::fromUtf8("&Schliessen"), this);
  btnClose->setObjectName("btnClose");
  btnClose->setFont(ArialBold(16));
  btnClose->setIcon(
      QIcon::fromTheme("window-close", style()->standardIcon(QStyle::SP_DialogCloseButton)));
  btnClose->setIconSize(QSize(16, 16));
  btnClose->setCursor(Qt::PointingHandCursor);
  btnClose->setGeometry(0, kPanelHeight, kClientWidth, kCloseHeight);
  connect(btnClose, &QPushButton::clicked, this, &TFAbout::btnCloseClick);

  pnlMain = new QFrame(this);
  pnlMain->setObjectName("pnlMain");
  pnlMain->setFrameStyle(QFrame::Box | QFrame::Sunken);  // outer bevel lowered, inner raised
  pnlMain->setGeometry(0, 0, kClientWidth, kPanelHeight);
  setTabOrder(btnClose, pnlMain);

  imgLogo = new QLabel(pnlMain);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setScaledContents(true);  // stretched over the whole area, proportions not kept
  imgLogo->setAccessibleName(QString::fromUtf8("Logo von Drevalk Tallisk"));
  imgLogo->setGeometry(kLogo);
  LoadLogo();

  pnlPicture = new QFrame(pnlMain);
  pnlPicture->setObjectName("pnlPicture");
  pnlPicture->setFrameStyle(QFrame::Box | QFrame::Sunken);
  pnlPicture->setGeometry(kLogo);
  pnlPicture->setAttribute(Qt::WA_TransparentForMouseEvents);

  // The window definition's texts; FormCreate replaces the name and the version.
  labName = MakeLabel(pnlMain, "labName", "Programmname", ArialBold(27), kName);
  labAuthor = MakeLabel(pnlMain, "labAuthor", "Orvo Tavenor", AuthorFont(), kAuthor);
  labAuthor->setAlignment(Qt::AlignCenter);
  SetTextColour(labAuthor, kNavy);
  labVersion = MakeLabel(pnlMain, "labVersion", "Version 1.0", ArialBold(16), kVersion);
  labVersion->setAlignment(Qt::AlignCenter);
  SetTextColour(labVersion, Qt::black);

  btnEmail = MakeLinkButton(pnlMain, "btnEmail", "Email an den Autor senden",
                            QIcon::fromTheme("mail-send", QIcon(":/pictures/email.png")), kEmail);
  connect(btnEmail, &QToolButton::clicked, this, &TFAbout::btnEmailClick);
  btnWebsite = MakeLinkButton(
      pnlMain, "btnWebsite", "Homepage des Autors besuchen",
      QIcon::fromTheme("internet-web-browser", QIcon(":/pictures/website.png")), kWebsite);
  connect(btnWebsite, &QToolButton::clicked, this, &TFAbout::btnWebsiteClick);
}

// A logo that is missing or cannot be decoded leaves the picture empty: the window still
// works, and the reason goes to the log rather than into an error box at start-up.
void TFAbout::LoadLogo() {
  QFile file(QString::fromLatin1(version::kLogoResource));
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning("Tallisk: the logo is missing from the program's resources");
    return;
  }
  try {
    imgLogo->setPixmap(QPixmap::fromImage(DecodeJpeg(file.readAll())));
  } catch (const JpegError& error) {
    qWarning("Tallisk: the logo cannot be shown: %s", error.what());
  }
}

// Labels fit themselves to their text and keep their left edge; with a wider stand-in font a
// control moves or grows only as far as its caption needs. The link buttons take the system
// font: where a large one needs it, the window widens and the panel grows for them, as the
// close button's caption may make the window taller.
void TFAbout::FitToTexts() {
  int width = kClientWidth;
  for (QToolButton* button : {btnEmail, btnWebsite}) {
    width = std::max(width, button->x() + button->sizeHint().width() + kRightMargin);
  }
  const int right = width - kRightMargin;
  for (QLabel* label : {labName, labAuthor, labVersion}) {
    label->adjustSize();
    if (label->geometry().right() >= right) label->move(right - label->width(), label->y());
  }
  int top = kEmail.top();
  for (QToolButton* button : {btnEmail, btnWebsite}) {
    const QSize needed = button->sizeHint();
    button->setGeometry(button->x(), top,
                        std::min(std::max(button->width(), needed.width()), right - button->x()),
                        std::max(button->height(), needed.height()));
    top = button->geometry().bottom() + 1;
  }
  const int panelHeight = std::max(kPanelHeight, top + kBottomMargin);
  pnlMain->setGeometry(0, 0, width, panelHeight);
  const int closeHeight = std::max(kCloseHeight, btnClose->sizeHint().height());
  btnClose->setGeometry(0, panelHeight, width, closeHeight);
  setFixedSize(width, panelHeight + closeHeight);
}

void TFAbout::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    if (const QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QDialog::showEvent(event);
}

void TFAbout::FormCreate() {
  HintTracker::SetHint(btnEmail, ToQt(EmailAddress()));
  HintTracker::SetHint(btnWebsite, ToQt(WebsiteAddress()));
  labName->setText("Tallisk");
  labVersion->setText("Version 1.3");
}

void TFAbout::btnEmailClick() {
  SendMail(EmailAddress());
}

void TFAbout::btnWebsiteClick() {
  OpenUrl(WebsiteAddress());
}

// Hides the window; a modal showing ends here, the window itself lives on.
void TFAbout::btnCloseClick() {
  close();
}

}  // namespace tallisk
