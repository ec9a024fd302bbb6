/*
 * Turns error numbers into short Italian reasons; the numbers are system errno values or the
 * program's own codes above them. RigaErrore joins an action, the path and that reason into one
 * warning line.
 */
#include "files/MotivoErrore.h"

#include <QDir>
#include <cerrno>
#include <cstring>

QString MotivoErrore(int codice) {
    switch (codice) {
    // Several codes share one reason: a quota overrun reads as a full disk, EPERM as missing
    // privileges, and every network error as an unresponsive network folder.
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("il disco è pieno");
    case EACCES:
    case EPERM:
        return QStringLiteral("mancano i privilegi di accesso");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case EFBIG:
        return QStringLiteral("il file supera la dimensione massima consentita");
    case EEXIST:
    case ENOTDIR:
        return QStringLiteral("al suo posto c'è un file");
    case EISDIR:
        return QStringLiteral("al suo posto c'è una cartella");
    case ELOOP:
        return QStringLiteral("al suo posto c'è un collegamento simbolico, che il programma non segue");
    case ErroreFileConAltriNomi:
        return QStringLiteral("è un collegamento a un file che ha anche un altro nome, forse fuori da questa "
                              "cartella: il programma non lo usa");
    case ErroreFileFifo:
        return QStringLiteral("non è un file normale ma una FIFO (named pipe): il programma non la usa");
    case ErroreFileSocket:
        return QStringLiteral("non è un file normale ma un socket: il programma non lo usa");
    case ErroreFileDispositivo:
        return QStringLiteral("non è un file normale ma un dispositivo: il programma non lo usa");
    case ErroreFileSostituito:
        return QStringLiteral("nel frattempo è stato sostituito da un altro programma o da un'altra postazione");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNREFUSED:
    case ECONNRESET:
        return QStringLiteral("la cartella di rete non risponde");
    case ENOLCK:
        return QStringLiteral("il disco non permette di bloccare i file");
    // Any other code keeps its number next to the system's text for it, so an unexpected error can
    // still be told apart.
    default:
        return QStringLiteral("errore di sistema ") + QString::number(codice) + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(codice));
    }
}

// For example, ("Impossibile scrivere il file", "/dati/x", ENOSPC) gives "Impossibile scrivere il
// file /dati/x: il disco è pieno."
QString RigaErrore(const QString& cosa, const QString& percorso, int codice) {
    return cosa + u' ' + QDir::toNativeSeparators(percorso) + QStringLiteral(": ") + MotivoErrore(codice) + u'.';
}
