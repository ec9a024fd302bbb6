#include "RegistroFixture.h"
#include "access/PasswordStore.h"
#include "app/CartellaCondivisa.h"
#include "files/CartellaDati.h"
#include "search/Ricerca.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace {

bool montaTmpfs(const QString& cartella) {
    return ::mount("ornelta-prova", QFile::encodeName(cartella).constData(), "tmpfs", 0, "size=4m") == 0;
}

QStringList contenuto(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// The share that holds the data folder disappears under the running program (unmounted, or another one mounted in
// its place): an action that would create a year's archive or the password store there refuses with the message
// for the data folder and writes nothing; the register keeps its form. The shares are memory file systems mounted
// in a mount namespace of the test's own, as root.
class TestCartellaScollegata final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { DimenticaCartellaDati(); }

    void nienteVieneScritto_data() {
        QTest::addColumn<bool>("altraAlSuoPosto"); // another file system mounted where the share was
        QTest::newRow("the share unmounted: its bare mount point") << false;
        QTest::newRow("another share mounted in its place") << true;
    }
    void nienteVieneScritto() {
        QFETCH(bool, altraAlSuoPosto);
        QTemporaryDir base;
        const QString dati = base.filePath(QStringLiteral("dati"));
        QVERIFY(QDir().mkpath(dati));
        QVERIFY2(montaTmpfs(dati), std::strerror(errno));
        // Start-up records the folder.
        RecordingDialogs avvio;
        CartellaCondivisa condivisa;
        QVERIFY(condivisa.prepara(dati, avvio));
        QVERIFY(avvio.shown.isEmpty());

        Registro r{QString()};
        r.t.servizi.programFolder = dati + u'/';
        r.get<QLineEdit>("txtAnno")->setText(QStringLiteral("2024"));
        r.click("btnApri");
        r.click("cmdNuovo");
        r.compila();
        r.click("cmdSalva");
        QCOMPARE(r.text("lblPosizione"), QStringLiteral("1"));

        QVERIFY2(::umount2(QFile::encodeName(dati).constData(), MNT_DETACH) == 0, std::strerror(errno));
        if (altraAlSuoPosto)
            QVERIFY2(montaTmpfs(dati), std::strerror(errno));
        QVERIFY(contenuto(dati).isEmpty());
        const QString messaggio = MessaggioCartellaCambiata(dati + u'/');
        QVERIFY(messaggio.contains(QDir::cleanPath(dati)));

        // Save of a new booking: refused, the form as it was.
        r.click("cmdNuovo");
        r.compila();
        r.t.dialogs.clear();
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown[0].kind, BoxKind::Error);
        QCOMPARE(r.t.dialogs.shown[0].text, messaggio);
        QCOMPARE(r.text("lblPosizione"), QString());
        QCOMPARE(r.text("txtCliente"), QStringLiteral("Rossi Mario"));
        QCOMPARE(r.text("txtRecapito"), QStringLiteral("333 1234567"));

        // Last, the search and a change of password refuse as well.
        r.t.dialogs.clear();
        r.click("cmdUltimo");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown[0].text, messaggio);
        QVERIFY(!CercaPrenotazioni(r.archivio(), CriterioRicerca(TestiFiltro{})));
        QVERIFY(!PasswordStore::change(r.t.servizi.programFolder, QStringLiteral("nuova")));
        QVERIFY2(contenuto(dati).isEmpty(), qPrintable(contenuto(dati).join(u' ')));

        if (altraAlSuoPosto)
            QVERIFY(::umount2(QFile::encodeName(dati).constData(), MNT_DETACH) == 0);
    }

    // The same folder, still there: nothing is refused (a year not seen before is made as always).
    void laStessaCartellaFunziona() {
        QTemporaryDir dati;
        QVERIFY(RegistraCartellaDati(dati.path()));
        QVERIFY(!CartellaDatiCambiata(dati.path() + u'/'));
        TArchivio a;
        QVERIFY(a.Apri(PercorsoArchivio(dati.path(), QStringLiteral("2030"))));
        QVERIFY(a.Chiudi());
        // A folder other than the data folder is never "changed".
        QVERIFY(!CartellaDatiCambiata(QDir::tempPath()));
    }
};

int main(int argc, char** argv) {
    // The test's mounts stay in its own mount namespace: nobody else sees them, and they go with the process.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::fprintf(stderr, "a mount namespace of its own: %s (the test runs as root)\n", std::strerror(errno));
        return 1;
    }
    QApplication app(argc, argv);
    TestCartellaScollegata test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gui_cartellascollegata.moc"
