/*
 * Creates file dialogs and, on Windows, brackets each one with a snapshot of the QtProject
 * settings: the values are read before the dialog is constructed and put back from its destroyed
 * signal. The restore therefore happens only once the dialog is deleted, not when it closes. On
 * other systems a plain dialog is returned.
 */
#include "app/FileDialogTraces.h"

#include <QFileDialog>
#include <QSettings>
#include <QVariantMap>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tessmoor {

#ifdef Q_OS_WIN

namespace {

const QString kQtOrganisation = QStringLiteral("QtProject");  // the name Qt's dialogs use
const wchar_t* const kQtOrganisationKey = L"Software\\QtProject";

// Asked without QSettings, which creates the key it opens.
bool QtOrganisationKeyExists() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kQtOrganisationKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

}  // namespace

QFileDialog* NewFileDialogLeavingNoSettings(QWidget* parent) {
    const bool existed = QtOrganisationKeyExists();
    QVariantMap before;
    if (existed) {
        const QSettings settings(QSettings::UserScope, kQtOrganisation);
        for (const QString& key : settings.allKeys()) before.insert(key, settings.value(key));
    }
    auto* dialog = new QFileDialog(parent);
    // Destroyed is emitted after the dialog's destructor has written its settings.
    QObject::connect(dialog, &QObject::destroyed, [existed, before] {
        // Without a key beforehand there is no snapshot to write back, so the whole tree goes.
        if (!existed) {
            ::RegDeleteTreeW(HKEY_CURRENT_USER, kQtOrganisationKey);
            return;
        }
        QSettings restored(QSettings::UserScope, kQtOrganisation);
        // Writing the old values alone would leave behind any value the dialog added.
        restored.clear();
        for (auto value = before.cbegin(); value != before.cend(); ++value) restored.setValue(value.key(), value.value());
    });
    return dialog;
}

#else

QFileDialog* NewFileDialogLeavingNoSettings(QWidget* parent) { return new QFileDialog(parent); }

#endif

}  // namespace tessmoor
