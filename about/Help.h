// The About window: product, developer, credits, and links to the homepage and to support.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tessmoor {

class TLinkLabel;

class TAboutForm : public QWidget {
    Q_OBJECT

public:
    // Created hidden, as a window of its own owned by `mainWindow`: it stays in front of it and
    // does not keep the program running once the main window has closed.
    // It becomes AboutForm until it is destroyed.
    explicit TAboutForm(QWidget* mainWindow);
    ~TAboutForm() override;

    // Shows the window without blocking the main window, centred on it, and brings it to the
    // front; when it is already open, only brings it to the front.
    void ShowInFront();

    QLabel* lbl_ProductName;
    QLabel* lbl_developed;
    QLabel* lbl_Orrinvale;
    QLabel* lbl_AdditionalProducts;
    TLinkLabel* lbl_Homepage;
    QLabel* lbl_Contact;
    TLinkLabel* lbl_Email;
    QPushButton* bbtn_Close;
    QPlainTextEdit* mmo_Credits;

public slots:
    void lbl_EmailClick();
    void lbl_HomepageClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CentreOnMainWindow();
};

// The one About window of the program, created hidden at start-up, once the main window shows.
extern TAboutForm* AboutForm;

}  // namespace tessmoor
