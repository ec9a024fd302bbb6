// The yardsticks of the start-up benchmark: a bare Qt window of the login's size and nothing else, or with
// "--testo" the same window showing one line of text, the least a window that shows any text costs (the font
// database is loaded before its first drawing).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral(" Finestra nuda"));
    finestra.resize(388, 405);
    if (argc > 1 && std::strcmp(argv[1], "--testo") == 0)
        (new QLabel(QStringLiteral("Immetti la password e premi OK."), &finestra))->move(20, 140);
    finestra.show();
    return app.exec();
}
