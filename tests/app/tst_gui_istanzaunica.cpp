// A second start on the same data folder finds the running program and asks for its window, which comes forward;
// another folder is another program, and a socket left by a program that was killed is taken over.
#include "access/Password.h"
#include "app/IstanzaUnica.h"
#include "app/Programma.h"
#include "register/Prenotazioni.h"
#include "support/TestServizi.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestIstanzaUnica final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void secondaAvviataChiedeLaFinestra() {
        QTemporaryDir dati;
        IstanzaUnica prima(dati.path());
        QVERIFY(!prima.altraInCorso());
        QVERIFY(prima.ascolta());
        QSignalSpy richieste(&prima, &IstanzaUnica::richiesta);

        IstanzaUnica seconda(dati.path() + QStringLiteral("/"));
        QVERIFY(seconda.altraInCorso());
        QVERIFY(richieste.wait(5000));

        QTemporaryDir altri;
        IstanzaUnica altra(altri.path());
        QVERIFY(!altra.altraInCorso());
        QVERIFY(altra.ascolta());
    }

    // A program killed leaves its socket; the next start finds nobody there and takes the name over.
    void presaLasciataDaUnProgrammaUcciso() {
        QTemporaryDir dati;
        IstanzaUnica nuova(dati.path());
        const QByteArray nome = QFile::encodeName(nuova.nome());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        QVERIFY(size_t(nome.size()) < sizeof indirizzo.sun_path);
        std::copy(nome.begin(), nome.end(), indirizzo.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);
        ::close(fd);
        QVERIFY(QFile::exists(nuova.nome()));

        QVERIFY(!nuova.altraInCorso());
        QVERIFY(nuova.ascolta());
        QSignalSpy richieste(&nuova, &IstanzaUnica::richiesta);
        QVERIFY(IstanzaUnica(dati.path()).altraInCorso());
        QVERIFY(richieste.wait(5000));
    }

    // The window asked for comes back from the task bar and becomes the active one.
    void finestraInPrimoPiano() {
        TestServizi t;
        Programma programma(t.servizi);
        QWidget* registro = programma.finestre().prenotazioni;
        programma.finestre().mostra(Finestra::Prenotazioni);
        QVERIFY(QTest::qWaitForWindowExposed(registro));
        registro->showMinimized();
        QTRY_VERIFY(registro->isMinimized());
        programma.finestre().portaInPrimoPiano();
        QVERIFY(!registro->isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(registro));
    }

private:
    QTemporaryDir m_runtime;
};

QTEST_MAIN(TestIstanzaUnica)
#include "tst_gui_istanzaunica.moc"
