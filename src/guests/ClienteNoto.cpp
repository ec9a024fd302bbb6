#include "guests/ClienteNoto.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"
#include "register/archive/Archivio.h"
#include "register/archive/Scheda.h"

#include <QFileInfo>

namespace {

constexpr qsizetype kCifreMinime = 6;

bool cifra(char c) {
    return c >= '0' && c <= '9';
}

// The digits of a stored telephone equal `cifre` (ASCII), compared without building a text.
bool stessoTelefono(QByteArrayView recapito, QByteArrayView cifre) {
    qsizetype k = 0;
    for (const char c : recapito) {
        if (!cifra(c))
            continue;
        if (k == cifre.size() || c != cifre[k])
            return false;
        ++k;
    }
    return k == cifre.size();
}

char minuscola(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The stored address equals the wanted one, letter case ignored: A to Z on the bytes, any other letter through
// its decoded text.
bool stessaEmail(QByteArrayView stored, QByteArrayView voluta, const QString& volutaPiegata) {
    if (stored.size() != voluta.size())
        return false;
    bool altre = false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (minuscola(stored[i]) == minuscola(voluta[i]))
            continue;
        if (static_cast<unsigned char>(stored[i]) < 0x80)
            return false;
        altre = true;
    }
    return !altre || Cp1252::decode(stored).toCaseFolded() == volutaPiegata;
}

} // namespace

QString CifreTelefono(QStringView recapito) {
    QString cifre;
    for (const QChar c : recapito)
        if (c >= u'0' && c <= u'9')
            cifre += c;
    return cifre;
}

std::optional<ClienteNoto> CercaClienteNoto(const QList<ArchivioCliente>& archivi, const QString& recapito,
                                            const QString& email) {
    QByteArray cifre = CifreTelefono(recapito).toLatin1();
    if (cifre.size() < kCifreMinime)
        cifre.clear();
    const QString emailPulita = Trimmed(email);
    const QByteArray emailByte = Cp1252::canEncode(emailPulita) ? Cp1252::encode(emailPulita) : QByteArray();
    const QString emailPiegata = emailPulita.toCaseFolded();
    if (cifre.isEmpty() && emailByte.isEmpty())
        return std::nullopt;

    ClienteNoto noto;
    std::optional<QDate> dataUltima;
    TScheda ultima;
    for (const ArchivioCliente& a : archivi) {
        if (!QFileInfo(a.percorso).isFile())
            continue;
        TArchivio archivio;
        if (!archivio.Apri(a.percorso))
            continue;
        while (!archivio.Fine()) {
            const TScheda* s = archivio.LeggiSeguenteVista();
            if (!s)
                break;
            if (archivio.Posizione() == a.esclusa)
                continue;
            const bool telefono = !cifre.isEmpty() && stessoTelefono(s->rawField(TScheda::Recapito), cifre);
            if (!telefono &&
                (emailByte.isEmpty() || !stessaEmail(s->rawField(TScheda::Email), emailByte, emailPiegata)))
                continue;
            ++noto.prenotazioni;
            // A booking without a valid date is older than any dated one; of two with one date, the later stored.
            const std::optional<QDate> data = ToDate(s->field(TScheda::DataRit));
            if (!dataUltima || (data && *data >= *dataUltima)) {
                dataUltima = data;
                ultima.assign(s->data());
            }
        }
        (void)archivio.Chiudi();
    }
    if (noto.prenotazioni == 0)
        return std::nullopt;
    noto.data = ultima.field(TScheda::DataRit);
    noto.cliente = ultima.field(TScheda::Cliente);
    noto.email = ultima.field(TScheda::Email);
    noto.intolleranze = ultima.field(TScheda::Intolleranze);
    noto.preferenze = ultima.field(TScheda::Preferenze);
    return noto;
}

QString TestoClienteNoto(const ClienteNoto& c) {
    const auto oNessuna = [](const QString& t) { return t.isEmpty() ? QStringLiteral("nessuna") : t; };
    QString testo = QStringLiteral("Cliente già noto: ") + QString::number(c.prenotazioni) +
                    (c.prenotazioni == 1 ? QLatin1String(" prenotazione") : QLatin1String(" prenotazioni"));
    if (!c.data.isEmpty())
        testo += (c.prenotazioni == 1 ? QLatin1String(", il ") : QLatin1String(", l'ultima il ")) + c.data;
    testo += QLatin1String(". Intolleranze: ") + oNessuna(c.intolleranze) + QLatin1String(". Preferenze: ") +
             oNessuna(c.preferenze) + u'.';
    return testo;
}

QList<QPair<TScheda::Campo, QString>> DatiClienteDaCopiare(const ClienteNoto& cliente, const TScheda& modulo) {
    QList<QPair<TScheda::Campo, QString>> dati;
    const auto copia = [&](TScheda::Campo campo, const QString& testo, bool soloSeVuoto) {
        const QString attuale = modulo.field(campo);
        if (!testo.isEmpty() && testo != attuale && !(soloSeVuoto && !attuale.isEmpty()))
            dati.append({campo, testo});
    };
    copia(TScheda::Intolleranze, cliente.intolleranze, false);
    copia(TScheda::Preferenze, cliente.preferenze, false);
    copia(TScheda::Cliente, cliente.cliente, true);
    copia(TScheda::Email, cliente.email, true);
    return dati;
}
