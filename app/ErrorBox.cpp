#include "app/ErrorBox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <algorithm>

#include "app/WindowTexts.h"

namespace tessmoor {

namespace {

// Where a line may break although there is no blank: a path has none, and a box would cut it off
// at the screen's edge. The text may hold the same character (a file name can): only the ones the
// box inserted are taken out of what it copies.
constexpr QChar kBreak(0x200B);  // zero-width space
constexpr qsizetype kLongestUnbroken = 24;

// Qt's own words for the text actions of a label, in the user's language where Qt has it.
QString QtTextAction(const char* text) { return QCoreApplication::translate("QWidgetTextControl", text); }

}  // namespace

TErrorBox::TErrorBox(const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(Critical, WindowTexts().errorTitle, QString(), buttons, parent), text_(text) {
    // A break is allowed after each separator and within any long run without one.
    qsizetype run = 0;  // characters since the last place to break
    for (const QChar character : text) {
        shown_ += character;
        insertedAt_.push_back(false);
        const bool separator = character == u'/' || character == u'\\';
        if (separator || ++run == kLongestUnbroken) {
            shown_ += kBreak;
            insertedAt_.push_back(true);
            run = 0;
        } else if (character.isSpace()) {
            run = 0;
        }
    }
    setTextFormat(Qt::PlainText);  // paths may hold anything
    setText(shown_);
    setAccessibleDescription(text);  // read out with the title when the box opens
    // What the label copies of a selection goes through the box.
    label_ = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label_ != nullptr) {
        label_->installEventFilter(this);
        label_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label_, &QWidget::customContextMenuRequested, this, &TErrorBox::ShowTextMenu);
    }
}

void TErrorBox::SetInformativeText(const QString& text) {
    setInformativeText(text);
    informative_ = text;
    setAccessibleDescription(text_ + u'\n' + text);
}

void TErrorBox::keyPressEvent(QKeyEvent* event) {
    if (!event->matches(QKeySequence::Copy)) {
        QMessageBox::keyPressEvent(event);
        return;
    }
    CopyWhole();
}

bool TErrorBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != label_) return QMessageBox::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
                if (label_->hasSelectedText())
                    QGuiApplication::clipboard()->setText(SelectedText());
                else
                    CopyWhole();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The label offers its selection to the system as it ends (X11's middle click):
            // offered again once it has, without the break points.
            QMetaObject::invokeMethod(this, &TErrorBox::OfferSelection, Qt::QueuedConnection);
            break;
        default:
            break;
    }
    return QMessageBox::eventFilter(watched, event);
}

void TErrorBox::CopyWhole() {
    const QString line = QStringLiteral("---------------------------\n");
    QString copied = line + windowTitle() + u'\n' + line + text_ + u'\n' + line;
    if (!informative_.isEmpty()) copied += informative_ + u'\n' + line;
    for (const QAbstractButton* button : buttons()) copied += QString(button->text()).remove(u'&') + QStringLiteral("   ");
    copied = copied.trimmed() + u'\n' + line;
    QGuiApplication::clipboard()->setText(copied);
}

// Positions in the label are those of the text it was given, each line end one character.
QString TErrorBox::SelectedText() const {
    if (label_ == nullptr || !label_->hasSelectedText()) return {};
    const qsizetype start = label_->selectionStart();
    const qsizetype end = std::min<qsizetype>(start + label_->selectedText().size(), shown_.size());
    QString selected;
    for (qsizetype i = start; i < end; ++i)
        if (!insertedAt_[static_cast<std::size_t>(i)]) selected += shown_[i];
    return selected;
}

void TErrorBox::OfferSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && label_ != nullptr && label_->hasSelectedText())
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

void TErrorBox::ShowTextMenu(const QPoint& at) {
    QMenu menu(label_);
    QAction* copy = menu.addAction(QtTextAction("&Copy"), [this] { QGuiApplication::clipboard()->setText(SelectedText()); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(label_->hasSelectedText());
    menu.addAction(QtTextAction("Select All"), [this] {
        label_->setSelection(0, static_cast<int>(shown_.size()));
        OfferSelection();
    });
    menu.exec(label_->mapToGlobal(at));
}

}  // namespace tessmoor
