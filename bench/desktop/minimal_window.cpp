// The floor of a Qt Widgets program's start-up: one window with one label, shown at once.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Tivorn"));
    window.resize(400, 300);
    window.show();
    return application.exec();
}
