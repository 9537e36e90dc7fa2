#include "Window.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <stdexcept>

#include "app/MainUnit.h"

namespace tessmoor::tests {

QString WriteSparseFile(const TScratch& scratch, const QString& name, const QByteArray& head, qint64 size) {
    QFile file(scratch.Path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.resize(size))
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    return file.fileName();
}

QByteArray SparseContent(const QByteArray& head, qint64 size) {
    QByteArray content(size, '\0');
    content.replace(0, head.size(), head);
    return content;
}

bool DropOn(TMainForm& form, const QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at = target->mapTo(&form, target->rect().center());
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

    QWindow* window = form.windowHandle();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

bool AllChecksumFieldsEmpty(const TMainForm& form) {
    return form.edit_MD5Checksum->text().isEmpty() && form.edit_SHA1Checksum->text().isEmpty() &&
           form.edit_SHA256Checksum->text().isEmpty();
}

QString StaleChecksums(const TMainForm& form, const TReferences& references) {
    if (AllChecksumFieldsEmpty(form)) return {};
    const QString path = form.edit_File->text();
    const TReference expected = references.value(path);
    const QString shown = form.edit_MD5Checksum->text() + ' ' + form.edit_SHA1Checksum->text() + ' ' +
                          form.edit_SHA256Checksum->text();
    if (shown == expected.md5 + ' ' + expected.sha1 + ' ' + expected.sha256) return {};
    return QStringLiteral("for \"%1\" the window shows %2").arg(path, shown);
}

}  // namespace tessmoor::tests
