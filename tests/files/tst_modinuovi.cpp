// The modes of everything the program creates in its data folder: nothing for other accounts, whatever the umask;
// the group's too in a folder its owner shares with a group (setgid); the user's own modes kept.
#include "access/PasswordStore.h"
#include "export/EsportaFogli.h"
#include "export/TabellaEsportazione.h"
#include "files/CartellaPrivata.h"
#include "files/PresidioCartella.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"
#include "support/Guasti.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// There are sixteen values, one for each column index that DellaColonna is asked about in the
// other test. Here they only let EsportaFogli run: the widths themselves are not checked.
constexpr LarghezzeColonne kLarghezze = {150, 150, 180, 250, 200, 120, 200, 250,
                                         300, 300, 300, 250, 250, 300, 150, 150};
// This is the group given to the folder in the group row. Every entry listed there must then carry
// it.
constexpr gid_t kGruppo = 4242;

using Modi = QMap<QString, int>;

// Clearing every permission bit and then calling chmod sets the exact mode, whatever the umask.
// The && chain returns false at the first step that fails.
bool creaFile(const QString& percorso, mode_t modo) {
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1 && f.setPermissions({}) &&
           ::chmod(QFile::encodeName(percorso).constData(), modo) == 0;
}

} // namespace

class TestModiNuovi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modes_data() {
        QTest::addColumn<bool>("gruppo");    // the folder is a group's: setgid, group 4242
        QTest::addColumn<bool>("esistenti"); // the user's archive 0644, .xls 0644 and store 0640 are there before
        QTest::addColumn<Modi>("attesi");
        const QString privata = QString::fromLatin1(NomeCartellaPrivata());
        // With umask 022, an ordinary creation would give 0644 files and 0755 folders. The
        // expected 0600 and 0700 show that the group and other bits are dropped anyway.
        QTest::newRow("a folder of the user's, umask 022") << false << false
                                                           << Modi{{QStringLiteral("2024.tav"), 0600},
                                                                   {QStringLiteral("backup"), 0700},
                                                                   {QStringLiteral("backup/2024_2024-03-07.tav"), 0600},
                                                                   {QStringLiteral("Prenotazioni_Tavoli.xls"), 0600},
                                                                   {QStringLiteral("Prenotazioni_Tavoli.xlsx"), 0600},
                                                                   {QStringLiteral("unins000.dll"), 0600},
                                                                   {QStringLiteral("ornelta_in_uso.txt"), 0600},
                                                                   {privata, 0700}};
        // In the setgid folder, files get 0660 and the backup folder 02770. The private folder
        // keeps setgid but has no group bits (02700).
        QTest::newRow("a group's folder (setgid), umask 022")
            << true << false
            << Modi{{QStringLiteral("2024.tav"), 0660},
                    {QStringLiteral("backup"), 02770},
                    {QStringLiteral("backup/2024_2024-03-07.tav"), 0660},
                    {QStringLiteral("Prenotazioni_Tavoli.xls"), 0660},
                    {QStringLiteral("Prenotazioni_Tavoli.xlsx"), 0660},
                    {QStringLiteral("unins000.dll"), 0660},
                    {QStringLiteral("ornelta_in_uso.txt"), 0660},
                    {privata, 02700}};
        // The archive is not replaced; the .xls and the store are, and keep their modes. The copy is no more open
        // than the archive nor than a new file.
        QTest::newRow("the user's own modes kept") << false << true
                                                   << Modi{{QStringLiteral("2024.tav"), 0644},
                                                           {QStringLiteral("backup"), 0700},
                                                           {QStringLiteral("backup/2024_2024-03-07.tav"), 0600},
                                                           {QStringLiteral("Prenotazioni_Tavoli.xls"), 0644},
                                                           {QStringLiteral("Prenotazioni_Tavoli.xlsx"), 0600},
                                                           {QStringLiteral("unins000.dll"), 0640},
                                                           {QStringLiteral("ornelta_in_uso.txt"), 0600},
                                                           {privata, 0700}};
    }

    void modes() {
        QFETCH(bool, gruppo);
        QFETCH(bool, esistenti);
        QFETCH(Modi, attesi);
        // Giving the folder to a group the test may not belong to needs root, so that row is
        // skipped otherwise.
        if (gruppo && geteuid() != 0)
            QSKIP("needs root to give the folder another group");
        QTemporaryDir dir;
        // The trailing slash lets each expected key be appended as it is.
        const QString cartella = dir.path() + u'/';
        if (gruppo) {
            // An owner of uid_t(-1) leaves the owner unchanged and sets only the group.
            QCOMPARE(::chown(QFile::encodeName(dir.path()).constData(), uid_t(-1), kGruppo), 0);
            // The setgid bit in 02770 makes entries created inside the folder inherit kGruppo.
            QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 02770), 0);
        }
        if (esistenti) {
            QVERIFY(creaFile(cartella + QStringLiteral("2024.tav"), 0644));
            QVERIFY(creaFile(cartella + QStringLiteral("Prenotazioni_Tavoli.xls"), 0644));
            // The expected maps hold unins000.dll at 0640 in this case, the mode of the store that
            // exists beforehand.
            QVERIFY(creaFile(cartella + QStringLiteral("unins000.dll"), 0640));
        }

        // The umask is restored before QVERIFY: a failing QVERIFY returns at once and would leave
        // the process with umask 022.
        const mode_t maschera = ::umask(022);
        TArchivio archivio;
        TScheda scheda;
        // The archive has to exist before CopiaDelGiorno copies it. The date 2024-03-07 yields the
        // key backup/2024_2024-03-07.tav.
        bool ok = archivio.Apri(cartella + QStringLiteral("2024.tav")) && archivio.Accoda(scheda) && archivio.Chiudi();
        const EsitoCopia copia = CopiaDelGiorno(cartella + QStringLiteral("2024.tav"), QDate(2024, 3, 7));
        const TabellaEsportazione tabella;
        ok = ok && copia.copiata && EsportaFogli(tabella, cartella, kLarghezze) &&
             PasswordStore::change(cartella, QStringLiteral("Giardino"));
        PresidioCartella presidio;
        ok = ok && presidio.prendi(cartella) == PresidioCartella::Esito::Preso;
        ::umask(maschera);
        QVERIFY(ok);

        // trovati gets exactly the keys of attesi, so the final comparison differs only where a
        // mode does.
        Modi trovati;
        for (auto it = attesi.cbegin(); it != attesi.cend(); ++it) {
            trovati.insert(it.key(), modoDi(cartella + it.key()));
            if (gruppo) {
                struct stat st;
                // lstat checks the entry itself rather than what a link points to. The key is
                // passed as the failure message so the entry at fault is named.
                QCOMPARE(::lstat(QFile::encodeName(cartella + it.key()).constData(), &st), 0);
                QVERIFY2(st.st_gid == kGruppo, qPrintable(it.key()));
            }
        }
        QCOMPARE(trovati, attesi);
    }
};

QTEST_GUILESS_MAIN(TestModiNuovi)
#include "tst_modinuovi.moc"
