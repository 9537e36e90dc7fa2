// The program's error box: a message box with the error icon whose text wraps also within long
// paths, and whose copies hold the text exactly as it was given.
#pragma once

#include <QMessageBox>
#include <QString>
#include <vector>

class QLabel;

namespace tessmoor {

class TErrorBox : public QMessageBox {
public:
    // The title is the window texts' error title.
    TErrorBox(const QString& text, StandardButtons buttons, QWidget* parent);

    // A second text below the first (a question, for instance).
    void SetInformativeText(const QString& text);

protected:
    // Ctrl+C copies the title, the text and the buttons, as Windows' own boxes do.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopyWhole();
    // The selected part of the text without the break points that the box inserted.
    QString SelectedText() const;
    void OfferSelection() const;
    void ShowTextMenu(const QPoint& at);

    QString text_;                      // as given
    QString shown_;                     // with the break points
    std::vector<bool> insertedAt_;      // for each character of shown_: a break point of the box's
    QString informative_;
    QLabel* label_ = nullptr;
};

}  // namespace tessmoor
