// The yardstick of the window's start: the smallest Qt Widgets program, one label in a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("A minimal Qt Widgets window"));
    label.show();
    return QApplication::exec();
}
