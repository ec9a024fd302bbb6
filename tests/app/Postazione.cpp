#include "app/Postazione.h"

#include "app/CartellaCondivisa.h"
#include "app/Programma.h"
#include "files/PresidioCartella.h"
#include "files/PuntiDiProva.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "search/Ricerca.h"
#include "summaries/Selezione.h"
#include "support/TestServizi.h"
#include "widgets/IndicatoreAttesa.h"
#include "widgets/Widgets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void scrivi(const QByteArray& riga) {
    std::fwrite(riga.constData(), 1, static_cast<size_t>(riga.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QWidget* controllo(QWidget* finestra, const char* nome) {
    auto* w = finestra->findChild<QWidget*>(QLatin1String(nome));
    if (!w)
        qFatal("no control named %s", nome);
    return w;
}

void clic(QWidget* finestra, const char* nome) {
    QTest::mouseClick(controllo(finestra, nome), Qt::LeftButton);
}

QByteArray boxes(const RecordingDialogs& dialogs) {
    QByteArray out;
    for (const RecordingDialogs::Box& box : dialogs.shown)
        out += "box " + QByteArray::number(int(box.kind)) + ' ' + box.text.toUtf8().toBase64() + '\n';
    return out;
}

void compila(QWidget* registro, const QString& nome) {
    const QList<std::pair<const char*, QString>> campi{
        {"txtCliente", nome}, {"txtRecapito", nome}, {"txtNote", nome}, {"txtTotale", TotalePrenotazione(nome)}};
    for (const auto& [campo, testo] : campi)
        setFieldText(controllo(registro, campo), testo);
}

// Saves and answers with the position and the time the save took; false when the save did not end with its one
// confirmation.
bool salvaEConferma(QWidget* registro, RecordingDialogs& dialogs, const QByteArray& verbo, const QString& nome) {
    dialogs.clear();
    QElapsedTimer t;
    t.start();
    clic(registro, "cmdSalva");
    const qint64 ms = t.elapsed();
    if (dialogs.shown.size() != 1 || dialogs.shown.first().kind != BoxKind::Information) {
        scrivi("errore " + nome.toUtf8() + '\n' + boxes(dialogs));
        return false;
    }
    const QString posizione = static_cast<QLabel*>(controllo(registro, "lblPosizione"))->text();
    scrivi(verbo + ' ' + nome.toUtf8() + ' ' + posizione.toUtf8() + ' ' + QByteArray::number(ms));
    return true;
}

void salva(QWidget* registro, RecordingDialogs& dialogs, const QStringList& parole) {
    const QString chi = parole.value(1);
    const int da = parole.value(2).toInt();
    const int a = parole.value(3).toInt();
    const bool riscrivi = parole.value(4) == QLatin1String("riscrivi");
    for (int k = da; k <= a; ++k) {
        clic(registro, "cmdNuovo");
        const QList<std::pair<const char*, QString>> campi{
            {"txtGiornoRit", QStringLiteral("%1").arg(k % 28 + 1, 2, 10, QLatin1Char('0'))},
            {"txtMeseRit", QStringLiteral("Maggio")},
            {"txtOreRit", QStringLiteral("20")},
            {"txtMinutiRit", QStringLiteral("30")},
            {"txtOreRic", QStringLiteral("22")},
            {"txtMinutiRic", QStringLiteral("15")}};
        for (const auto& [campo, testo] : campi)
            setFieldText(controllo(registro, campo), testo);
        const QString nome = NomePrenotazione(chi, k);
        compila(registro, nome);
        if (!salvaEConferma(registro, dialogs, "confermata", nome))
            return;
        // The booking just saved, corrected: Save overwrites it where it stands.
        if (riscrivi && k % 10 == 0) {
            compila(registro, nome + QStringLiteral(" bis"));
            if (!salvaEConferma(registro, dialogs, "riscritta", nome + QStringLiteral(" bis")))
                return;
        }
    }
    scrivi("fatto");
}

void apriAnno(QWidget* registro, const QString& anno) {
    static_cast<QLineEdit*>(controllo(registro, "txtAnno"))->setText(anno);
    clic(registro, "btnApri");
}

int postazione(const QString& cartella) {
    TestServizi t;
    t.servizi.programFolder = cartella.endsWith(u'/') ? cartella : cartella + u'/';
    CartellaCondivisa condivisa;
    const bool pronta = condivisa.prepara(t.servizi.programFolder, t.dialogs);
    std::fputs(boxes(t.dialogs).constData(), stdout);
    if (!pronta) {
        scrivi("rifiutata");
        return 3;
    }
    t.dialogs.clear();
    const IndicatoreAttesa attesa;
    FinestreProgramma finestre;
    const auto registro = std::make_unique<TfrmPrenotazioni>(t.servizi, finestre);
    finestre.prenotazioni = registro.get();
    registro->show();
    apriAnno(registro.get(), QStringLiteral("2024"));
    scrivi("pronta");

    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList parole = QString::fromStdString(linea).split(u' ', Qt::SkipEmptyParts);
        const QString verbo = parole.value(0);
        if (verbo == QLatin1String("salva")) {
            salva(registro.get(), t.dialogs, parole);
        } else if (verbo == QLatin1String("anno")) {
            apriAnno(registro.get(), parole.value(1));
            scrivi("anno");
        } else if (verbo == QLatin1String("ultimo")) {
            t.dialogs.clear();
            clic(registro.get(), "cmdUltimo");
            scrivi("ultimo " + static_cast<QLabel*>(controllo(registro.get(), "lblPosizione"))->text().toUtf8() + ' ' +
                   fieldText(controllo(registro.get(), "txtCliente")).toUtf8() + '\n' + boxes(t.dialogs));
        } else if (verbo == QLatin1String("cambia")) {
            setFieldText(controllo(registro.get(), qPrintable(parole.value(1))), parole.mid(2).join(u' '));
            scrivi("cambiato");
        } else if (verbo == QLatin1String("campo")) {
            scrivi("campo " + fieldText(controllo(registro.get(), qPrintable(parole.value(1)))).toUtf8());
        } else if (verbo == QLatin1String("salvascheda")) {
            t.dialogs.clear();
            const QString risposta = parole.value(1);
            t.dialogs.setNextAnswer(risposta == QLatin1String("si")   ? BoxAnswer::Yes
                                    : risposta == QLatin1String("no") ? BoxAnswer::No
                                                                      : BoxAnswer::Cancel);
            clic(registro.get(), "cmdSalva");
            scrivi("salvataggio " + QByteArray::number(t.dialogs.shown.size()) + ' ' +
                   static_cast<QLabel*>(controllo(registro.get(), "lblPosizione"))->text().toUtf8() + '\n' +
                   boxes(t.dialogs).trimmed());
        } else if (verbo == QLatin1String("gancio")) {
            // The network is cut right after the booking's bytes left for the server, before their flush: the test
            // is told, and says when to go on.
            ImpostaGancioProva([](const char* punto, const QByteArray&) {
                if (std::strcmp(punto, "scritto, prima del flush") != 0)
                    return;
                scrivi("scritta");
                std::string vai;
                std::getline(std::cin, vai);
                ImpostaGancioProva({});
            });
            scrivi("gancio");
        } else if (verbo == QLatin1String("esci")) {
            break;
        }
    }
    return 0;
}

// "--presidio CARTELLA PERIODO": takes the folder's claim with that refresh period and says "preso", or "occupata"
// with the refusal's text in base64; then answers "stato" with "mio" or "perso", and "esci" by leaving the claim.
int presidio(const QString& cartella, int periodo) {
    PresidioCartella::impostaPeriodo(periodo);
    PresidioCartella p;
    switch (p.prendi(cartella)) {
    case PresidioCartella::Esito::Preso:
        scrivi("preso");
        break;
    case PresidioCartella::Esito::Occupata:
        scrivi("occupata " +
               CartellaCondivisa::messaggioOccupata(cartella, TipoFileSistema{}, p.occupante()).toUtf8().toBase64());
        return 0;
    case PresidioCartella::Esito::Errore:
        scrivi("errore " + p.errore().toUtf8());
        return 0;
    }
    std::string linea;
    while (std::getline(std::cin, linea)) {
        if (linea == "stato")
            scrivi(PresidioPerso() ? "perso" : "mio");
        else if (linea == "esci")
            break;
    }
    return 0;
}

// The names in a list line (customer and telephone) and its amount must all belong to one booking.
QString nomeSeRigaIntera(const QString& riga) {
    static const QRegularExpression nomi(QStringLiteral("[A-Z]+-\\d{4}( bis)?"));
    QStringList trovati;
    for (auto it = nomi.globalMatch(riga); it.hasNext();)
        trovati << it.next().captured(0);
    if (trovati.size() < 2 || trovati.count(trovati.first()) != trovati.size() ||
        !riga.trimmed().endsWith(TotalePrenotazione(trovati.first())))
        return {};
    return trovati.first();
}

int lettore(const QString& cartella, const QString& basta) {
    const QString archivio = PercorsoArchivio(cartella, QStringLiteral("2024"));
    qint64 letture = 0;
    qint64 strappate = 0;
    QByteArray prima;
    const auto strappata = [&](const QByteArray& dove, const QString& visto) {
        ++strappate;
        if (prima.isEmpty())
            prima = dove + ": " + visto.toUtf8();
    };
    TestiFiltro filtri;
    filtri[2] = QStringLiteral("-"); // the customer
    const CriterioRicerca criterio(filtri);
    const Selezione maggio = Selezione::Mese(QStringLiteral("Maggio"), QStringLiteral("2024"));
    int giro = 0;
    while (!QFileInfo::exists(basta)) {
        ++giro;
        TArchivio a;
        if (!a.Apri(archivio)) {
            strappata("apertura", a.errore());
            break;
        }
        const qint64 n = a.NumeroSchede().value_or(0);
        // By position, as the register reads.
        for (int i = 0; i < 20 && n > 0; ++i) {
            TScheda s;
            const qint64 p = 1 + QRandomGenerator::global()->bounded(n);
            if (!a.Leggi(p, s)) {
                strappata("posizione " + QByteArray::number(p), a.errore());
                continue;
            }
            ++letture;
            if (NomeSeIntera(s).isEmpty())
                strappata("posizione " + QByteArray::number(p), s.field(TScheda::Cliente) + u'|' +
                                                                    s.field(TScheda::Recapito) + u'|' +
                                                                    s.field(TScheda::Note));
        }
        // From the first to the last, as every list reads.
        TScheda s;
        while (giro % 4 == 0 && !a.Fine()) {
            if (!a.LeggiSeguente(s)) {
                strappata("sequenziale", a.errore());
                break;
            }
            ++letture;
            if (NomeSeIntera(s).isEmpty())
                strappata("sequenziale " + QByteArray::number(a.Posizione()),
                          s.field(TScheda::Cliente) + u'|' + s.field(TScheda::Note));
        }
        (void)a.Chiudi();
        // The search and the month summary, through their own functions.
        if (giro % 4 == 1) {
            const auto esito = CercaPrenotazioni(archivio, criterio);
            for (qsizetype i = 0; esito && i < esito->righe.size(); ++i, ++letture) {
                if (nomeSeRigaIntera(esito->righe.riga(i)).isEmpty())
                    strappata("ricerca", esito->righe.riga(i));
            }
        }
        if (giro % 4 == 2) {
            const Riepilogo r = CaricaRiepilogo(archivio, maggio);
            for (qsizetype i = 0; i < r.righe.size(); ++i, ++letture) {
                if (nomeSeRigaIntera(r.righe.riga(i)).isEmpty())
                    strappata("riepilogo", r.righe.riga(i));
            }
        }
    }
    scrivi("letture " + QByteArray::number(letture) + " strappate " + QByteArray::number(strappate) + ' ' + prima);
    return 0;
}

} // namespace

QString NomePrenotazione(const QString& chi, int k) {
    return QStringLiteral("%1-%2").arg(chi).arg(k, 4, 10, QLatin1Char('0'));
}

QString TotalePrenotazione(const QString& nome) {
    const qsizetype trattino = nome.indexOf(u'-');
    if (trattino < 1)
        return {};
    const int k = nome.mid(trattino + 1, 4).toInt();
    const int base = nome.at(0).unicode() * 10000;
    return QString::number(base + k) +
           (nome.endsWith(QLatin1String(" bis")) ? QStringLiteral(",50") : QStringLiteral(",00"));
}

QString NomeSeIntera(const TScheda& scheda) {
    const QString nome = scheda.field(TScheda::Cliente);
    if (nome.isEmpty() || scheda.field(TScheda::Recapito) != nome || scheda.field(TScheda::Note) != nome ||
        scheda.field(TScheda::Totale) != TotalePrenotazione(nome))
        return {};
    return nome;
}

std::optional<int> EseguiFiglio(const QStringList& argomenti) {
    const qsizetype i = argomenti.indexOf(QStringLiteral("--postazione"));
    if (i >= 0)
        return postazione(argomenti.value(i + 1));
    const qsizetype k = argomenti.indexOf(QStringLiteral("--presidio"));
    if (k >= 0)
        return presidio(argomenti.value(k + 1), argomenti.value(k + 2).toInt());
    const qsizetype j = argomenti.indexOf(QStringLiteral("--lettore"));
    if (j >= 0)
        return lettore(argomenti.value(j + 1), argomenti.value(j + 2));
    return std::nullopt;
}

bool Figlio::avvia(const QStringList& argomenti) {
    return avviaCon(QCoreApplication::applicationFilePath(), argomenti);
}

bool Figlio::avviaCon(const QString& programma, const QStringList& argomenti) {
    m_p = std::make_unique<QProcess>();
    m_p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_p->start(programma, argomenti);
    return m_p->waitForStarted(30000);
}

void Figlio::comando(const QByteArray& riga) {
    m_p->write(riga + '\n');
    m_p->waitForBytesWritten(10000);
}

QByteArray Figlio::attendi(const QList<QByteArray>& inizi, int millisecondi) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        m_resto += m_p->readAllStandardOutput();
        qsizetype fine;
        while ((fine = m_resto.indexOf('\n')) >= 0) {
            m_righe << m_resto.left(fine);
            m_resto.remove(0, fine + 1);
        }
        while (m_letta < m_righe.size()) {
            const QByteArray& riga = m_righe.at(m_letta++);
            for (const QByteArray& inizio : inizi) {
                if (riga.startsWith(inizio))
                    return riga;
            }
        }
        if (t.elapsed() >= millisecondi || m_p->state() == QProcess::NotRunning)
            return {};
        m_p->waitForReadyRead(50);
    }
}

QString Figlio::descrivi() const {
    QString d;
    if (!m_p)
        return QStringLiteral("not started");
    if (m_p->state() != QProcess::NotRunning)
        d = QStringLiteral("running");
    else if (m_p->exitStatus() == QProcess::CrashExit)
        d = QStringLiteral("ended by a signal");
    else
        d = QStringLiteral("exited with %1").arg(m_p->exitCode());
    const auto ultime = m_righe.mid(std::max<qsizetype>(0, m_righe.size() - 8));
    for (const QByteArray& r : ultime) {
        // A box's text travels in base64: shown as the user read it.
        const QList<QByteArray> parti = r.split(' ');
        if (parti.size() == 3 && parti[0] == "box")
            d += QStringLiteral("\nbox ") + QString::fromUtf8(parti[1]) + QStringLiteral(": ") +
                 QString::fromUtf8(QByteArray::fromBase64(parti[2]));
        else
            d += u'\n' + QString::fromUtf8(r);
    }
    return d;
}

Figlio::~Figlio() {
    if (m_p && m_p->state() != QProcess::NotRunning) {
        m_p->kill();
        m_p->waitForFinished(10000);
    }
}
