#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("Vorlund");
    w.resize(473, 335);
    w.show();
    return app.exec();
}
