// A save whose bytes reached the archive but whose flush failed (as when a network folder stops answering right
// after the write) may or may not be there: the register looks, and says which; when it cannot know yet, the next
// Save looks first, so that the booking is never saved twice.
#include "register/RegistroFixture.h"

#include "files/PuntiDiProva.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Puts /dev/null in place of the descriptor that holds `percorso`: its flush then fails, after the write.
void guastaDescrittore(const QString& percorso) {
    const QString reale = QFileInfo(percorso).canonicalFilePath();
    const int nulla = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (QDirIterator it(QStringLiteral("/proc/self/fd")); it.hasNext();) {
        const QFileInfo fd(it.next());
        if (fd.symLinkTarget() == reale)
            ::dup2(nulla, fd.fileName().toInt());
    }
    ::close(nulla);
}

enum class Dopo { Lasciata, Tolta, Illeggibile };

} // namespace

Q_DECLARE_METATYPE(Dopo)

class TestGuiSalvataggioIncerto final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ImpostaGancioProva({}); }

    void incerto_data() {
        QTest::addColumn<Dopo>("dopo");     // what became of the bytes written
        QTest::addColumn<QString>("detto"); // a piece of the box shown
        QTest::addColumn<QString>("posizione");
        QTest::newRow("the booking is there: told saved")
            << Dopo::Lasciata << QStringLiteral("risulta salvata in archivio") << QStringLiteral("1");
        QTest::newRow("the booking is not there: told not saved")
            << Dopo::Tolta << QStringLiteral("non risulta in archivio: non è stata salvata") << QString();
        QTest::newRow("the archive cannot be read: not known yet")
            << Dopo::Illeggibile << QStringLiteral("non si sa ancora") << QString();
    }
    void incerto() {
        QFETCH(Dopo, dopo);
        QFETCH(QString, detto);
        QFETCH(QString, posizione);
        Registro r;
        const QString archivio = r.archivio();
        const QString accanto = archivio + QStringLiteral(".via");
        r.click("cmdNuovo");
        r.compila();
        bool guastato = false;
        ImpostaGancioProva([&](const char* punto, const QByteArray&) {
            if (guastato || std::strcmp(punto, "scritto, prima del flush") != 0)
                return;
            guastato = true;
            if (dopo == Dopo::Tolta)
                QVERIFY(::truncate(QFile::encodeName(archivio).constData(), 0) == 0);
            guastaDescrittore(archivio);
            if (dopo == Dopo::Illeggibile) {
                QVERIFY(QFile::rename(archivio, accanto));
                QVERIFY(QDir().mkdir(archivio));
            }
        });
        r.t.dialogs.clear();
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QVERIFY2(r.t.dialogs.shown[0].text.contains(detto), qPrintable(r.t.dialogs.shown[0].text));
        QCOMPARE(r.t.dialogs.shown[0].kind, dopo == Dopo::Lasciata ? BoxKind::Information : BoxKind::Warning);
        QCOMPARE(r.text("lblPosizione"), posizione);

        if (dopo == Dopo::Illeggibile) {
            QVERIFY(QDir().rmdir(archivio));
            QVERIFY(QFile::rename(accanto, archivio));
        }
        // Saved again, with one more change: one booking in the archive, whatever happened to the first try.
        r.set("txtNote", QStringLiteral("seconda prova"));
        r.t.dialogs.clear();
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown[0].kind, BoxKind::Information);
        QCOMPARE(r.bytes().size(), TScheda::Dimensione);
        QCOMPARE(leggiArchivio(archivio, 1).field(TScheda::Note), QStringLiteral("seconda prova"));
        QCOMPARE(r.text("lblPosizione"), QStringLiteral("1"));
    }

    // Not known yet, and the booking, which is in fact there, is marked arrived by the service before the next Save:
    // that Save finds it as the form's own (no question about its own tables), asks about the state changed since,
    // and Sì writes over it. One booking in the archive.
    void incertoPoiSegnata() {
        Registro r;
        const QString archivio = r.archivio();
        const QString accanto = archivio + QStringLiteral(".via");
        r.click("cmdNuovo");
        r.compila();
        r.set("txtTavoli", QStringLiteral("4"));
        bool guastato = false;
        ImpostaGancioProva([&](const char* punto, const QByteArray&) {
            if (guastato || std::strcmp(punto, "scritto, prima del flush") != 0)
                return;
            guastato = true;
            guastaDescrittore(archivio);
            QVERIFY(QFile::rename(archivio, accanto));
            QVERIFY(QDir().mkdir(archivio));
        });
        r.t.dialogs.clear();
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QVERIFY(r.t.dialogs.shown[0].text.contains(QStringLiteral("non si sa ancora")));
        ImpostaGancioProva({});
        QVERIFY(QDir().rmdir(archivio));
        QVERIFY(QFile::rename(accanto, archivio));
        {
            TArchivio a;
            QVERIFY(a.Apri(archivio));
            QCOMPARE(a.Riscrivi(1,
                                [](TScheda& s) {
                                    s.setField(TScheda::Stato, QStringLiteral("Arrivata"));
                                    return true;
                                }),
                     TArchivio::Riscrittura::Scritta);
            QVERIFY(a.Chiudi());
        }

        r.set("txtNote", QStringLiteral("seconda prova"));
        r.t.dialogs.clear();
        r.t.dialogs.setNextAnswer(BoxAnswer::Yes);
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 2);
        QCOMPARE(r.t.dialogs.shown[0].kind, BoxKind::QuestionCancel);
        QVERIFY2(r.t.dialogs.shown[0].text.contains(QStringLiteral("«Arrivata»")),
                 qPrintable(r.t.dialogs.shown[0].text));
        QCOMPARE(r.t.dialogs.shown[1].kind, BoxKind::Information);
        QCOMPARE(r.bytes().size(), TScheda::Dimensione);
        QCOMPARE(leggiArchivio(archivio, 1).field(TScheda::Note), QStringLiteral("seconda prova"));
        QCOMPARE(r.text("lblPosizione"), QStringLiteral("1"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestGuiSalvataggioIncerto test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gui_salvataggioincerto.moc"
