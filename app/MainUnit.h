// The main window: the path of one file, its three checksums and their comparison with the
// checksums the user pastes in.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/Calculation.h"
#include "app/ChecksumJob.h"
#include "app/GivenPath.h"
#include "platform/File.h"
#include "resources/Hints.h"
#include "ui_MainUnit.h"

class QFileDialog;

namespace tessmoor {

class TReportTiming;

// The controls of the layout are public fields, named as in the layout (Ui_TMainForm).
class TMainForm : public QWidget, public Ui_TMainForm {
    Q_OBJECT

public:
    // The window for the file named on the command line, if one was. There is one main window at
    // a time; it is MainForm.
    explicit TMainForm(std::optional<TGivenPath> commandLinePath = std::nullopt);
    // The same with the command line as text: its first argument after the program name is the
    // file to check.
    explicit TMainForm(const QStringList& commandLine);
    ~TMainForm() override;

    // Not visual: the dialog of the last SelectFile, replaced at every use.
    QPointer<QFileDialog> opdl_FileOpen;

    // Run first thing in FormShow, before the command-line path: sets the interface texts
    // (captions, hints and the indicator hint texts). Unset, the layout's texts stay.
    std::function<void()> OnApplyTexts;

    // Handlers, named after the control and the event.
    void FormShow();
    void FormDropFiles(const std::vector<TGivenPath>& paths);
    void edit_FileChange();
    void bbtn_FileOpenClick();
    void bbtn_AboutClick();
    void bbtn_CalculateClick();
    void bbtn_CloseClick();
    void edit_MD5ComparisonChange();
    void edit_SHA1ComparisonChange();
    void edit_SHA256ComparisonChange();

    // Puts a typed or pasted path into edit_File; the text the field already holds changes
    // nothing.
    void SetPathText(const QString& path);
    // Puts a path that the system gave (file dialog, drop, command line) into edit_File. Its file
    // is calculated afresh even when the field already shows that path: the file may have been
    // replaced under the same name.
    void GivePath(const TGivenPath& path);
    // The path that edit_File shows, with the name behind it.
    const TGivenPath& Path() const { return calculation_.Path(); }

    // The calculation of the path's file, run by CalculateChecksums.
    TCalculation& Calculation() { return calculation_; }
    bool IsCalculating() const;

signals:
    void AboutRequested();
    // The window's first frame is on the screen; what it does not show can be built now.
    void FirstFrameShown();
    // A calculation's result or failure has been shown (not sent for superseded ones).
    void CalculationEnded();
    void Closed();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UseReadOnlyFieldColours();
    void UseSharpPictures();
    void NameControls();
    void AfterFirstFrame();
    void StartChecksumJob(const TGivenPath& path);
    void CancelChecksumJob();
    void SetChecksumTexts(const TChecksumTexts& texts);
    void ShowChecksums(const TChecksumTexts& texts);
    void ShowFailure(const std::optional<QString>& report);
    void LookAtTheFileAgain();
    void UpdateProgress();
    void HideProgress();

    std::optional<TGivenPath> commandLinePath_;
    const TGivenPath* givenPath_ = nullptr;  // while the system's path goes into edit_File
    TCalculation calculation_;
    TReportTiming* reportTiming_;
    bool shown_ = false;
    bool firstFramePending_ = true;
    TChecksumJob checksumJob_;
    QTimer progressTimer_;
    QElapsedTimer calculationClock_;
};

// The single main window, from its construction to its destruction.
extern TMainForm* MainForm;

// The hints of the result images for each outcome of the comparison.
extern QString hint_MD5None;
extern QString hint_SHA1None;
extern QString hint_SHA256None;
extern QString hint_MD5Success;
extern QString hint_SHA1Success;
extern QString hint_SHA256Success;
extern QString hint_MD5Failure;
extern QString hint_SHA1Failure;
extern QString hint_SHA256Failure;

// Shows a fresh open-file dialog; a confirmed path goes into edit_File.
void SelectFile();
// Empties the checksum fields and, when edit_File names a file, starts its calculation; the
// fields get the checksums when it ends.
void CalculateChecksums();
// Compares each pasted checksum with the computed one and sets the result images and hints.
void VerifyChecksums();

}  // namespace tessmoor
