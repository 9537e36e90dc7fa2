/*
 * Reads the interface's texts from an ini file and puts them into the main and About windows. Read
 * yields an object with a text for every entry, built-in where the file has none, and the two
 * ApplyTo overloads pass each text to a switch on its target. The list of texts runs parallel to
 * kInterfaceTexts, index by index, and an entry's section decides which window gets it.
 */
#include "app/InterfaceTexts.h"

#include "about/Help.h"
#include "about/LinkLabel.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"
#include "app/WindowTexts.h"
#include "platform/File.h"
#include "platform/UserConfigDirectory.h"
#include "resources/Hints.h"
#include "texts/IniFiles.h"
#include "texts/TextTable.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace tessmoor {

namespace {

constexpr std::string_view kAboutSection = "AboutForm";

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A text of the file as the windows take it, cut after kLongestInterfaceText characters. Only what
// can be kept is decoded: a character takes at most four bytes.
QString InterfaceText(std::string_view bytes) {
    // UTF-8 spends at most three bytes on a UTF-16 unit, so for any limit beyond a few characters
    // a cut at four times the limit still decodes to more than the limit. A character split by
    // this cut then lies in the part truncated below.
    QString text = Utf8(bytes.substr(0, 4 * static_cast<std::size_t>(kLongestInterfaceText)));
    if (text.size() > kLongestInterfaceText) {
        qsizetype cut = kLongestInterfaceText;
        // With a limit of 10 and a surrogate pair at indexes 9 and 10, text[9] is the high half
        // and the cut moves to 9.
        if (text[cut - 1].isHighSurrogate()) --cut;  // never half a character
        text.truncate(cut);
    }
    return text;
}

// Labels grow with a longer text, as far as it needs; they never shrink below the layout's size.
void SetCaption(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // The size hint depends on both format and text, so it is asked for after both are set.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}


// The memo was emptied for the first line; every line, even an empty one, is a line of its own.
void AppendCreditLine(QPlainTextEdit* memo, const QString& text, bool firstLine) {
    // Clearing here makes a second application replace the credits instead of adding to them. It
    // also means that the first line must come before the others in kInterfaceTexts, which ApplyTo
    // walks from the start.
    if (firstLine) memo->clear();
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    // The block is opened before a line rather than after it, so the memo does not end in an extra
    // empty line.
    if (!firstLine) cursor.insertBlock();
    cursor.insertText(text);
}

// The main window's targets; those of the About window are its own.
void SetMainText(TMainForm& main, TTextTarget target, const QString& text) {
    using T = TTextTarget;
    // A new main window entry in kInterfaceTexts needs a case here; without one its text is read
    // and then dropped by the default branch.
    switch (target) {
        case T::lbl_File_Caption: SetCaption(main.lbl_File, text); break;
        case T::grb_Checksums_Caption: main.grb_Checksums->setTitle(text); break;
        case T::grb_Comparison_Caption: main.grb_Comparison->setTitle(text); break;
        case T::lbl_MD5Checksum_Caption: SetCaption(main.lbl_MD5Checksum, text); break;
        case T::lbl_SHA1Checksum_Caption: SetCaption(main.lbl_SHA1Checksum, text); break;
        case T::lbl_SHA256Checksum_Caption: SetCaption(main.lbl_SHA256Checksum, text); break;
        case T::lbl_MD5Comparison_Caption: SetCaption(main.lbl_MD5Comparison, text); break;
        case T::lbl_SHA1Comparison_Caption: SetCaption(main.lbl_SHA1Comparison, text); break;
        case T::lbl_SHA256Comparison_Caption: SetCaption(main.lbl_SHA256Comparison, text); break;
        case T::edit_File_Hint: SetHint(main.edit_File, text); break;
        case T::edit_MD5Checksum_Hint: SetHint(main.edit_MD5Checksum, text); break;
        case T::edit_SHA1Checksum_Hint: SetHint(main.edit_SHA1Checksum, text); break;
        case T::edit_SHA256Checksum_Hint: SetHint(main.edit_SHA256Checksum, text); break;
        case T::edit_MD5Comparison_Hint: SetHint(main.edit_MD5Comparison, text); break;
        case T::edit_SHA1Comparison_Hint: SetHint(main.edit_SHA1Comparison, text); break;
        case T::edit_SHA256Comparison_Hint: SetHint(main.edit_SHA256Comparison, text); break;
        case T::bbtn_FileOpen_Hint: SetHint(main.bbtn_FileOpen, text); break;
        // The None hints are stored and also set on the result images at once, replacing the hint
        // an image had. The Success and Failure hints below are only stored.
        case T::hint_MD5None: hint_MD5None = text; SetHint(main.img_ResultMD5, text); break;
        case T::hint_SHA1None: hint_SHA1None = text; SetHint(main.img_ResultSHA1, text); break;
        case T::hint_SHA256None: hint_SHA256None = text; SetHint(main.img_ResultSHA256, text); break;
        case T::hint_MD5Success: hint_MD5Success = text; break;
        case T::hint_SHA1Success: hint_SHA1Success = text; break;
        case T::hint_SHA256Success: hint_SHA256Success = text; break;
        case T::hint_MD5Failure: hint_MD5Failure = text; break;
        case T::hint_SHA1Failure: hint_SHA1Failure = text; break;
        case T::hint_SHA256Failure: hint_SHA256Failure = text; break;
        case T::bbtn_About_Caption: main.bbtn_About->setText(text); break;
        case T::bbtn_About_Hint: SetHint(main.bbtn_About, text); break;
        case T::MainForm_bbtn_Close_Caption: main.bbtn_Close->setText(text); break;
        case T::MainForm_bbtn_Close_Hint: SetHint(main.bbtn_Close, text); break;
        default: break;  // the About window's
    }
}

void SetAboutText(TAboutForm& about, TTextTarget target, const QString& text) {
    using T = TTextTarget;
    switch (target) {
        case T::AboutForm_Caption: about.setWindowTitle(text); break;
        case T::lbl_developed_Caption: SetCaption(about.lbl_developed, text); break;
        case T::lbl_AdditionalProducts_Caption: SetCaption(about.lbl_AdditionalProducts, text); break;
        case T::lbl_Homepage_Hint: SetHint(about.lbl_Homepage, text); break;
        case T::lbl_Contact_Caption: SetCaption(about.lbl_Contact, text); break;
        case T::lbl_Email_Hint: SetHint(about.lbl_Email, text); break;
        case T::mmo_Credits_Line1: AppendCreditLine(about.mmo_Credits, text, true); break;
        case T::mmo_Credits_Line2:
        case T::mmo_Credits_Line3:
        case T::mmo_Credits_Line4:
        case T::mmo_Credits_Line5: AppendCreditLine(about.mmo_Credits, text, false); break;
        case T::AboutForm_bbtn_Close_Caption: about.bbtn_Close->setText(text); break;
        case T::AboutForm_bbtn_Close_Hint: SetHint(about.bbtn_Close, text); break;
        default: break;  // the main window's
    }
}

}  // namespace

// The order is the precedence: the program's folder comes before the user's, which is left out
// when its path is empty.
std::vector<std::string> InterfaceTextFolders() {
    std::vector<std::string> folders{ProgramDirectory()};
    if (std::string userFolder = UserConfigDirectory(); !userFolder.empty()) folders.push_back(std::move(userFolder));
    return folders;
}

// The first folder that holds the file wins. If none does, the path in the first folder is
// returned all the same, so a result does not mean that the file exists. Folder and name are
// joined as they are, so each folder must end in a separator.
std::string InterfaceTextFilePath(const std::vector<std::string>& folders) {
    const std::string name(kInterfaceTextFileName);
    for (const std::string& folder : folders)
        if (FileExists(folder + name)) return folder + name;
    return folders.empty() ? name : folders.front() + name;
}

std::string InterfaceTextFilePath() { return InterfaceTextFilePath(InterfaceTextFolders()); }

// Fills one slot per entry, so that Read can assign by index and ApplyTo finds a text for each
// entry even when no file was read.
TInterfaceTexts::TInterfaceTexts() {
    texts_.reserve(kInterfaceTexts.size());
    for (const TInterfaceText& entry : kInterfaceTexts) texts_.push_back(Utf8(entry.defaultValue));
}

TInterfaceTexts TInterfaceTexts::Read(const std::string& path, QWidget* owner) {
    std::unique_ptr<const TIniFile> reader;  // freed on every way out
    try {
        reader = std::make_unique<const TIniFile>(path);
    } catch (const EInOutError& error) {
        // An unreadable translation must not cost the user the file they asked to check: report
        // it, with the system's reason, then carry on with the built-in texts.
        const QString message = error.Path().empty()
                                    ? QString::fromUtf8(error.what())
                                    : FileErrorText(error.Action(), QFile::decodeName(QByteArray::fromStdString(error.Path())),
                                                    QString::fromStdString(error.Reason()));
        TDialogs::ShowError(owner, message);
        // A default-constructed object already holds the built-in texts, so callers can apply it
        // like any other and need no error path.
        return {};
    } catch (const std::exception& error) {
        TDialogs::ShowError(owner, QString::fromUtf8(error.what()));
        return {};
    }
    TInterfaceTexts texts;
    for (std::size_t i = 0; i < kInterfaceTexts.size(); ++i) {
        const TInterfaceText& entry = kInterfaceTexts[i];
        // The built-in text goes in as the fallback, and the result is cut to the limit whichever
        // of the two it is.
        texts.texts_[i] = InterfaceText(
            reader->ReadText(std::string(entry.section), std::string(entry.key), std::string(entry.defaultValue)));
    }
    // The windows' further texts; left out, they keep their English.
    for (const TWindowTextKey& entry : kWindowTextKeys) {
        // entry.text is a pointer to member, so this refers to one string of windowTexts_. Its
        // present value serves as the fallback before it is overwritten.
        QString& text = texts.windowTexts_.*entry.text;
        text = InterfaceText(reader->ReadText(entry.section, entry.key, text.toStdString()));
    }
    return texts;
}

void TInterfaceTexts::ApplyTo(TMainForm& mainForm) const {
    for (std::size_t i = 0; i < kInterfaceTexts.size(); ++i)
        if (kInterfaceTexts[i].section != kAboutSection) SetMainText(mainForm, kInterfaceTexts[i].target, texts_[i]);
    // The whole set is replaced, so a text the newly read file lacks returns to its built-in
    // wording instead of keeping an earlier translation. An error box takes its title from here
    // when it is constructed, so boxes already open keep theirs.
    WindowTexts() = windowTexts_;
}

void TInterfaceTexts::ApplyTo(TAboutForm& aboutForm) const {
    for (std::size_t i = 0; i < kInterfaceTexts.size(); ++i)
        if (kInterfaceTexts[i].section == kAboutSection) SetAboutText(aboutForm, kInterfaceTexts[i].target, texts_[i]);
    // The memo's accessible name comes from the window texts, not from kInterfaceTexts, so the
    // switch does not cover it.
    aboutForm.mmo_Credits->setAccessibleName(windowTexts_.creditsName);
}

// Reading comes first, so an error box about the file itself still uses the window texts in force
// before this call. Both windows are then filled from the same object, and the file is read once.
void ApplyInterfaceTexts(TMainForm& mainForm, TAboutForm& aboutForm, const std::string& path) {
    const TInterfaceTexts texts = TInterfaceTexts::Read(path, &mainForm);
    texts.ApplyTo(mainForm);
    texts.ApplyTo(aboutForm);
}

}  // namespace tessmoor
