#include "app/SingleLineFields.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace tessmoor {

QString FirstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n') return text.left(i);
    return text;
}

namespace {

// The Paste entry of a field's standard menu, known by its shortcut, which follows its
// (translated) text; newer Qt versions also name it.
QAction* PasteEntry(const QMenu* menu) {
    const QString shortcut = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* entry : menu->actions())
        if (entry->objectName() == QLatin1String("edit-paste") || entry->text().endsWith(shortcut)) return entry;
    return nullptr;
}

class TFirstLineInserter : public QObject {
public:
    explicit TFirstLineInserter(QLineEdit* field) : QObject(field), field_(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || passing_) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
                Paste(QClipboard::Clipboard);
                return true;
            case QEvent::MouseButtonRelease:
                return PasteSelection(static_cast<QMouseEvent*>(event));
            case QEvent::ContextMenu:
                ShowContextMenu(static_cast<QContextMenuEvent*>(event));
                return true;
            case QEvent::DragEnter:
            case QEvent::DragMove:
                return PassOnFiles(static_cast<QDropEvent*>(event));
            case QEvent::Drop:
                return PassOnFiles(static_cast<QDropEvent*>(event)) || DropFirstLine(static_cast<QDropEvent*>(event));
            default:
                return false;
        }
    }

private:
    void Paste(QClipboard::Mode mode) {
        if (field_->isReadOnly()) return;
        field_->insert(FirstLine(QGuiApplication::clipboard()->text(mode)));
    }

    // The middle button pastes the selection where the system has one (X11); its press has
    // already put the cursor where the button went down.
    bool PasteSelection(const QMouseEvent* event) {
        if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        field_->deselect();
        Paste(QClipboard::Selection);
        return true;
    }

    // The field's own menu, whose Paste goes through FirstLine.
    void ShowContextMenu(const QContextMenuEvent* event) {
        QMenu* menu = field_->createStandardContextMenu();
        if (QAction* paste = PasteEntry(menu)) {
            paste->disconnect(field_);
            connect(paste, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    // Ignored here, a drag of files goes on to the window.
    static bool PassOnFiles(QDropEvent* event) {
        if (!event->mimeData()->hasUrls()) return false;
        event->ignore();
        return true;
    }

    // The field's own drop, handed the first line; always a copy, so that no other program
    // removes the text that was dragged from it.
    bool DropFirstLine(QDropEvent* event) {
        if (event->source() == field_) return false;  // a move inside the field: one line already
        QMimeData firstLine;
        firstLine.setText(FirstLine(event->mimeData()->text()));
        QDropEvent copy(event->position(), Qt::CopyAction, &firstLine, event->buttons(), event->modifiers());
        passing_ = true;
        QCoreApplication::sendEvent(field_, &copy);
        passing_ = false;
        event->setDropAction(Qt::CopyAction);
        event->setAccepted(copy.isAccepted());
        return true;
    }

    QLineEdit* field_;
    bool passing_ = false;
};

}  // namespace

void TakeFirstLineOfInsertedText(QLineEdit* field) {
    field->setAcceptDrops(true);
    field->installEventFilter(new TFirstLineInserter(field));
}

}  // namespace tessmoor
