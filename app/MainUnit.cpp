#include "app/MainUnit.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/Dialogs.h"
#include "app/DroppedFiles.h"
#include "app/FileDialogTraces.h"
#include "app/ProgressText.h"
#include "app/ReportTiming.h"
#include "app/SingleLineFields.h"
#include "app/UnlistedNames.h"
#include "app/WindowPlacement.h"
#include "app/WindowTexts.h"
#include "platform/File.h"
#include "resources/FittingLabels.h"
#include "resources/Resources.h"

namespace tessmoor {

TMainForm* MainForm = nullptr;

QString hint_MD5None = QStringLiteral("No MD5 checksum to compare");
QString hint_SHA1None = QStringLiteral("No SHA1 checksum to compare");
QString hint_SHA256None = QStringLiteral("No SHA256 checksum to compare");
QString hint_MD5Success = QStringLiteral("MD5 checksum comparison successful!");
QString hint_SHA1Success = QStringLiteral("SHA1 checksum comparison successful!");
QString hint_SHA256Success = QStringLiteral("SHA256 checksum comparison successful!");
QString hint_MD5Failure = QStringLiteral("MD5 checksum comparison not successful!");
QString hint_SHA1Failure = QStringLiteral("SHA1 checksum comparison not successful!");
QString hint_SHA256Failure = QStringLiteral("SHA256 checksum comparison not successful!");

namespace {

const QPoint kStoredPosition(1129, 365);
const QSize kIndicatorSize(20, 20);
constexpr int kProgressDelayMs = 300;  // quick files never flash a progress bar
constexpr int kProgressIntervalMs = 100;

#ifdef Q_OS_WIN
const QString kAllFilesFilter = QStringLiteral("All Files (*.*)");
#else
// Elsewhere "*.*" would hide every name without a dot.
const QString kAllFilesFilter = QStringLiteral("All Files (*)");
#endif

// Assistive technology reads a name; Qt announces each change of it to a listening screen
// reader, so an unchanged name is not set again.
void SetAccessibleName(QWidget* control, const QString& name) {
    if (control->accessibleName() != name) control->setAccessibleName(name);
}

// The folder a file dialog opens in: the one the path names, or the one that holds it.
QString FolderOf(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo entry(path);
    if (entry.isDir()) return entry.absoluteFilePath();
    const QDir holder = entry.absoluteDir();
    return holder.exists() ? holder.absolutePath() : QString();
}

// Drops are taken as copies, never as moves: a drag source told that its file was moved may
// delete it.
bool AcceptAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction) || DroppedFiles(event->mimeData()).empty()) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

QString Normalised(const QString& checksum) { return checksum.toLower().remove(QChar(u' ')); }

std::optional<TGivenPath> FirstArgument(const QStringList& commandLine) {
    if (commandLine.size() < 2) return std::nullopt;
    return TGivenPath::FromSystem(commandLine[1]);
}

}  // namespace

TMainForm::TMainForm(const QStringList& commandLine) : TMainForm(FirstArgument(commandLine)) {}

TMainForm::TMainForm(std::optional<TGivenPath> commandLinePath)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      commandLinePath_(std::move(commandLinePath)),
      calculation_({
          .startJob = [this](const TGivenPath& path) { StartChecksumJob(path); },
          .cancelJob = [this] { CancelChecksumJob(); },
          .clear = [this] { SetChecksumTexts({}); },
          .show = [this](const TChecksumTexts& texts) { ShowChecksums(texts); },
          .fail = [this](const std::optional<QString>& report) { ShowFailure(report); },
      }) {
    if (MainForm != nullptr) throw std::logic_error("There can be only one main window");
    setupUi(this);
    reportTiming_ = new TReportTiming(edit_File);

    UseReadOnlyFieldColours();
    bbtn_Close->setIcon(CloseGlyph(style()));
    for (QLineEdit* field : {edit_File, edit_MD5Comparison, edit_SHA1Comparison, edit_SHA256Comparison})
        TakeFirstLineOfInsertedText(field);
    NameControls();

    connect(edit_File, &QLineEdit::textChanged, this, &TMainForm::edit_FileChange);
    connect(bbtn_FileOpen, &QPushButton::clicked, this, &TMainForm::bbtn_FileOpenClick);
    connect(bbtn_About, &QPushButton::clicked, this, &TMainForm::bbtn_AboutClick);
    connect(bbtn_Calculate, &QPushButton::clicked, this, &TMainForm::bbtn_CalculateClick);
    connect(bbtn_Close, &QPushButton::clicked, this, &TMainForm::bbtn_CloseClick);
    connect(edit_MD5Comparison, &QLineEdit::textChanged, this, &TMainForm::edit_MD5ComparisonChange);
    connect(edit_SHA1Comparison, &QLineEdit::textChanged, this, &TMainForm::edit_SHA1ComparisonChange);
    connect(edit_SHA256Comparison, &QLineEdit::textChanged, this, &TMainForm::edit_SHA256ComparisonChange);

    connect(&checksumJob_, &TChecksumJob::Finished, this,
            [this](const TChecksumTexts& texts, const std::optional<TFileStamp>& read) {
                calculation_.Finished(texts, read);
                VerifyChecksums();
            });
    connect(&checksumJob_, &TChecksumJob::Failed, this,
            [this](const TCalculationFailure& failure, const std::optional<TFileStamp>& read) {
                calculation_.Failed(failure, read);
                VerifyChecksums();
            });
    progressTimer_.setInterval(kProgressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, &TMainForm::UpdateProgress);

    move(kStoredPosition);
    new TKeptInsideScreen(this);
    MainForm = this;
}

TMainForm::~TMainForm() { MainForm = nullptr; }

// The checksum fields show the system's 3-D light colour, also after a change of the system's
// colours (a dark theme, for instance).
void TMainForm::UseReadOnlyFieldColours() {
    for (QLineEdit* field : {edit_MD5Checksum, edit_SHA1Checksum, edit_SHA256Checksum}) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Base, palette().color(QPalette::Midlight));
        field->setPalette(colours);
    }
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) UseReadOnlyFieldColours();
    // Back from elsewhere: the file may have been written or replaced meanwhile. Queued, as the
    // window may be activated while a box of its own closes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, &TMainForm::LookAtTheFileAgain, Qt::QueuedConnection);
}

// The layout names the pictures; here they and the buttons' glyphs are taken again at the scale
// of the window's screen, known once the window exists, so that they stay sharp at 150 % and
// 200 %. Each result keeps its colour.
void TMainForm::UseSharpPictures() {
    struct TPicture {
        QLabel* holder;
        QString path;
    };
    const TPicture pictures[] = {{img_button_green, QStringLiteral(":/pictures/button_green.png")},
                                 {img_button_red, QStringLiteral(":/pictures/button_red.png")},
                                 {img_button_grey, QStringLiteral(":/pictures/button_grey.png")}};
    const qreal ratio = devicePixelRatioF();
    for (const TPicture& picture : pictures) {
        const qint64 previous = picture.holder->pixmap().cacheKey();
        picture.holder->setPixmap(ResourcePicture(picture.path, kIndicatorSize, ratio));
        for (QLabel* result : {img_ResultMD5, img_ResultSHA1, img_ResultSHA256})
            if (result->pixmap().cacheKey() == previous) result->setPixmap(picture.holder->pixmap());
    }
    UseGlyphsForScale(this);
}

// The names that assistive technology reads, after the visible texts: a field is named after the
// label of its row, the picture-only button after its hint, a result image by its verdict.
void TMainForm::NameControls() {
    const TWindowTexts& texts = WindowTexts();
    SetAccessibleName(edit_File, lbl_File->text());
    SetAccessibleName(bbtn_FileOpen, PlainTextOf(bbtn_FileOpen->toolTip()));
    SetAccessibleName(edit_MD5Checksum, QString(texts.checksumFieldName).replace("%1", lbl_MD5Checksum->text()));
    SetAccessibleName(edit_SHA1Checksum, QString(texts.checksumFieldName).replace("%1", lbl_SHA1Checksum->text()));
    SetAccessibleName(edit_SHA256Checksum, QString(texts.checksumFieldName).replace("%1", lbl_SHA256Checksum->text()));
    SetAccessibleName(edit_MD5Comparison, QString(texts.comparisonFieldName).replace("%1", lbl_MD5Comparison->text()));
    SetAccessibleName(edit_SHA1Comparison, QString(texts.comparisonFieldName).replace("%1", lbl_SHA1Comparison->text()));
    SetAccessibleName(edit_SHA256Comparison,
                      QString(texts.comparisonFieldName).replace("%1", lbl_SHA256Comparison->text()));
    SetAccessibleName(pbar_Calculation, texts.progressName);
    for (QLabel* result : {img_ResultMD5, img_ResultSHA1, img_ResultSHA256})
        SetAccessibleName(result, PlainTextOf(result->toolTip()));
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    UseSharpPictures();
    connect(windowHandle(), &QWindow::screenChanged, this, &TMainForm::UseSharpPictures);
    FormShow();
}

// The program icon (six pictures to decode and, on X11, to send to the server) comes just after
// the first frame, so that the window appears sooner; until then the system shows its own (on
// Windows the same icon, from the program file).
void TMainForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!firstFramePending_) return;
    firstFramePending_ = false;
    QTimer::singleShot(0, this, &TMainForm::AfterFirstFrame);
}

// The application's icon (that of every window without one of its own, the About window and the
// message boxes too), then word that the first frame is out.
void TMainForm::AfterFirstFrame() {
    QGuiApplication::setWindowIcon(ProgramIcon());
    emit FirstFrameShown();
}

void TMainForm::FormShow() {
    if (OnApplyTexts) OnApplyTexts();
    FitLabelsToTheirPlaces(this);
    NameControls();
    if (commandLinePath_ && !commandLinePath_->Shown().isEmpty()) GivePath(*commandLinePath_);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    calculation_.Cancel();
    QWidget::closeEvent(event);
    emit Closed();
}

// A plain window has no default button: Enter presses the focused button, or else bbtn_FileOpen.
void TMainForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* button = focused != nullptr ? focused : bbtn_FileOpen;
    if (button->isVisible() && button->isEnabled()) button->click();
    event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) { AcceptAsCopy(event); }

void TMainForm::dropEvent(QDropEvent* event) {
    if (AcceptAsCopy(event)) FormDropFiles(DroppedFiles(event->mimeData()));
}

void TMainForm::FormDropFiles(const std::vector<TGivenPath>& paths) {
    if (!paths.empty()) GivePath(paths.front());
}

void TMainForm::SetPathText(const QString& path) {
    if (edit_File->text() != path) edit_File->setText(path);
}

void TMainForm::GivePath(const TGivenPath& path) {
    const QScopedValueRollback<const TGivenPath*> giving(givenPath_, &path);
    // The text the field already holds raises no change, and is calculated afresh all the same.
    if (edit_File->text() == path.Shown())
        edit_FileChange();
    else
        edit_File->setText(path.Shown());
}

void TMainForm::edit_FileChange() {
    // Any edit makes the text a typed path, with the system's usual meaning.
    const bool given = givenPath_ != nullptr && edit_File->text() == givenPath_->Shown();
    calculation_.Give(given ? *givenPath_ : TGivenPath::Typed(edit_File->text()));
    CalculateChecksums();
    VerifyChecksums();
}

void TMainForm::bbtn_FileOpenClick() { SelectFile(); }

void TMainForm::bbtn_AboutClick() { emit AboutRequested(); }

void TMainForm::bbtn_CalculateClick() {
    CalculateChecksums();
    VerifyChecksums();
}

void TMainForm::bbtn_CloseClick() { close(); }

void TMainForm::edit_MD5ComparisonChange() { VerifyChecksums(); }

void TMainForm::edit_SHA1ComparisonChange() { VerifyChecksums(); }

void TMainForm::edit_SHA256ComparisonChange() { VerifyChecksums(); }

void TMainForm::StartChecksumJob(const TGivenPath& path) {
    checksumJob_.Start(path);
    calculationClock_.start();
    progressTimer_.start();
}

void TMainForm::CancelChecksumJob() {
    checksumJob_.Cancel();
    reportTiming_->Drop();
    HideProgress();
}

bool TMainForm::IsCalculating() const { return checksumJob_.IsRunning(); }

void TMainForm::SetChecksumTexts(const TChecksumTexts& texts) {
    edit_MD5Checksum->setText(texts.md5);
    edit_SHA1Checksum->setText(texts.sha1);
    edit_SHA256Checksum->setText(texts.sha256);
}

void TMainForm::ShowChecksums(const TChecksumTexts& texts) {
    HideProgress();
    SetChecksumTexts(texts);
    VerifyChecksums();
    emit CalculationEnded();
}

// The fields stay empty; a failure already reported for the same file is not said again.
void TMainForm::ShowFailure(const std::optional<QString>& report) {
    HideProgress();
    if (!report) {
        emit CalculationEnded();
        return;
    }
    reportTiming_->Report([this, text = *report] {
        TDialogs::ShowError(this, text);
        emit CalculationEnded();
    });
}

// Back from elsewhere: the file may have been written or replaced meanwhile, also while it was
// being read.
void TMainForm::LookAtTheFileAgain() {
    if (!isActiveWindow()) return;
    calculation_.LookAgain();
    VerifyChecksums();
}

void TMainForm::UpdateProgress() {
    if (!checksumJob_.IsRunning()) {
        HideProgress();
        return;
    }
    if (calculationClock_.elapsed() < kProgressDelayMs) return;

    const TChecksumJob::TProgressState progress = checksumJob_.Progress();
    if (!progress.total) {
        pbar_Calculation->setRange(0, 0);  // busy, until the size is known
    } else {
        const std::uint64_t done = progress.done;
        const std::uint64_t total = *progress.total;
        const auto elapsedMs = static_cast<std::uint64_t>(std::max<qint64>(calculationClock_.elapsed(), 1));
        const std::uint64_t perSecond = done * 1000 / elapsedMs;
        pbar_Calculation->setRange(0, 1000);
        pbar_Calculation->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
        pbar_Calculation->setFormat(ProgressText(WindowTexts().progressFormat, done, total, perSecond, QLocale()));
    }
    pbar_Calculation->show();
}

void TMainForm::HideProgress() {
    progressTimer_.stop();
    pbar_Calculation->hide();
}

void SelectFile() {
    TMainForm& form = *MainForm;
    // A fresh dialog each time: nothing of an earlier choice is carried over.
    delete form.opdl_FileOpen;
    QFileDialog* dialog = NewFileDialogLeavingNoSettings(&form);
    form.opdl_FileOpen = dialog;
    dialog->setWindowTitle(QStringLiteral("Select file..."));
    dialog->setNameFilter(kAllFilesFilter);
    dialog->setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (const QString folder = FolderOf(form.edit_File->text()); !folder.isEmpty()) dialog->setDirectory(folder);
    NoteUnlistedNames(*dialog);
    if (!TDialogs::RunFileDialog(*dialog)) return;
    const QStringList chosen = dialog->selectedFiles();
    if (!chosen.isEmpty()) form.GivePath(TGivenPath::FromSystem(QDir::toNativeSeparators(chosen.first())));
}

void CalculateChecksums() { MainForm->Calculation().Calculate(); }

void VerifyChecksums() {
    TMainForm& form = *MainForm;
    struct TRow {
        QLineEdit* pasted;
        QLineEdit* computed;
        QLabel* result;
        const QString& none;
        const QString& success;
        const QString& failure;
    };
    const TRow rows[] = {
        {form.edit_MD5Comparison, form.edit_MD5Checksum, form.img_ResultMD5, hint_MD5None, hint_MD5Success,
         hint_MD5Failure},
        {form.edit_SHA1Comparison, form.edit_SHA1Checksum, form.img_ResultSHA1, hint_SHA1None, hint_SHA1Success,
         hint_SHA1Failure},
        {form.edit_SHA256Comparison, form.edit_SHA256Checksum, form.img_ResultSHA256, hint_SHA256None,
         hint_SHA256Success, hint_SHA256Failure},
    };
    for (const TRow& row : rows) {
        const QString pasted = row.pasted->text();
        const QString computed = row.computed->text();
        const QLabel* picture = form.img_button_grey;
        const QString* hint = &row.none;
        if (!pasted.isEmpty() && !computed.isEmpty()) {
            const bool equal = Normalised(computed) == Normalised(pasted);
            picture = equal ? form.img_button_green : form.img_button_red;
            hint = equal ? &row.success : &row.failure;
        }
        row.result->setPixmap(picture->pixmap());
        SetHint(row.result, *hint);
        SetAccessibleName(row.result, *hint);  // a screen reader announces the new verdict
    }
}

}  // namespace tessmoor
