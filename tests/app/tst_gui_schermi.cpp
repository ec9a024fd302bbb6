// Every window on the screens a restaurant's desk has: whole and usable on a small laptop, using the room of a
// wide screen, named for a screen reader, and sharp at a device pixel ratio of 2.
#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "access/PasswordIniziale.h"
#include "access/PasswordStore.h"
#include "app/Avvio.h"
#include "app/Programma.h"
#include "export/ExpPrenotazioni.h"
#include "guests/DatiCliente.h"
#include "help/Guida.h"
#include "help/Info.h"
#include "help/Splash.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "report/PreviewWindow.h"
#include "report/Report.h"
#include "room/FileSala.h"
#include "room/Sala.h"
#include "search/LineList.h"
#include "search/TrovaPrenotazioni.h"
#include "service/Servizio.h"
#include "summaries/CalendarioServizi.h"
#include "support/TestServizi.h"
#include "widgets/Conventions.h"
#include "widgets/Widgets.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// The displays, each as the offscreen screen that stands for it. The offscreen platform has neither task bar nor
// title bars, so each screen is the display less a task bar of 40 and a title bar of 30: the client area a
// maximised window gets there. A display at a pixel ratio of 2 (a laptop's 1920x1080 at 200 %) has half as many
// units each way as it has pixels. The first is the primary screen.
struct Schermo {
    const char* nome;
    QSize display; // in pixels
    int rapporto;  // device pixel ratio
};
constexpr Schermo kSchermi[] = {{"1280x720", {1280, 720}, 1}, {"1920x1080", {1920, 1080}, 1},
                                {"1600x900", {1600, 900}, 1}, {"1366x768", {1366, 768}, 1},
                                {"1024x600", {1024, 600}, 1}, {"1920x1080 al 200%", {1920, 1080}, 2}};
constexpr int kBarre = 40 + 30;

QScreen* schermo(const QString& nome) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == nome)
            return s;
    qFatal("no screen %s", qPrintable(nome));
}

QByteArray configurazioneSchermi() {
    QJsonArray schermi;
    int x = 0;
    for (const Schermo& s : kSchermi) {
        const QSize unita = s.display / s.rapporto - QSize(0, kBarre);
        schermi.append(QJsonObject{{QStringLiteral("name"), QLatin1String(s.nome)},
                                   {QStringLiteral("x"), x},
                                   {QStringLiteral("y"), 0},
                                   {QStringLiteral("width"), unita.width()},
                                   {QStringLiteral("height"), unita.height()},
                                   {QStringLiteral("logicalDpi"), 96},
                                   {QStringLiteral("logicalBaseDpi"), 96},
                                   {QStringLiteral("dpr"), s.rapporto}});
        x += unita.width();
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("screens"), schermi}}).toJson();
}

// A booking of 07/03/2024 (the test clock's day) whose list line is as long as a real one gets: a long customer,
// persons, state and an amount of thousands.
TScheda prenotazione() {
    TScheda s;
    s.setField(TScheda::GiornoRit, QStringLiteral("07"));
    s.setField(TScheda::MeseRit, QStringLiteral("Marzo"));
    s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
    s.setField(TScheda::DataRit, QStringLiteral("07/03/2024"));
    s.setField(TScheda::OraRit, QStringLiteral("20:30"));
    s.setField(TScheda::Stato, QStringLiteral("Da confermare"));
    s.setField(TScheda::Cliente, QStringLiteral("Marchesini Castelfranchi Aurel"));
    s.setField(TScheda::Recapito, QStringLiteral("+39 333 123 45 678"));
    s.setField(TScheda::Persone, QStringLiteral("120"));
    s.setField(TScheda::Totale, QStringLiteral("12345,50"));
    return s;
}

// ---- What is looked at ----

// Parts of a compound control, drawn and named by the control itself.
bool parteInterna(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QPlainTextEdit*>(p) ||
            qobject_cast<const QPrintPreviewWidget*>(p) || qobject_cast<const QScrollBar*>(p))
            return true;
    return qobject_cast<const QScrollBar*>(w) != nullptr;
}

// What the user works with: commands, fields, drop-downs, lists, texts, and pictures that act on a click.
bool controllo(const QWidget* w) {
    if (parteInterna(w))
        return false;
    if (qobject_cast<const QHeaderView*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) ||
           (qobject_cast<const QLabel*>(w) && w->cursor().shape() == Qt::PointingHandCursor);
}

// What must never lie over another: controls, texts, pictures and groups. Panels, decorative areas and the focus
// highlights lie behind them by design.
bool solido(const QWidget* w) {
    if (parteInterna(w) || qobject_cast<const HighlightRect*>(w))
        return false;
    return controllo(w) || qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w);
}

QString nome(const QWidget* w) {
    QString n = w->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(w->metaObject()->className());
    return n;
}

QList<QWidget*> visibili(QWidget* finestra) {
    QList<QWidget*> tutti;
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisible())
            tutti << w;
    return tutti;
}

// ---- The checks, each adding what it finds wrong ----

// The window on its screen, every widget inside its parent (so nothing is cut by it), except the panel a scroll
// area scrolls.
void dentro(QWidget* finestra, QStringList& errori) {
    const QRect area = finestra->screen()->availableGeometry();
    if (!area.contains(finestra->frameGeometry()))
        errori << QStringLiteral("window %1 outside the screen %2").arg(nome(finestra)).arg(QDebug::toString(area));
    for (QWidget* w : visibili(finestra)) {
        QWidget* p = w->parentWidget();
        if (auto* scorre = qobject_cast<QScrollArea*>(p ? p->parentWidget() : nullptr); scorre && scorre->widget() == w)
            continue;
        if (parteInterna(w))
            continue;
        if (!p->rect().contains(w->geometry()))
            errori << QStringLiteral("%1 %2 outside %3 %4")
                          .arg(nome(w), QDebug::toString(w->geometry()), nome(p), QDebug::toString(p->rect()));
    }
}

void nienteSovrapposto(QWidget* finestra, QStringList& errori) {
    QList<QWidget*> solidi;
    for (QWidget* w : visibili(finestra))
        if (solido(w))
            solidi << w;
    for (qsizetype i = 0; i < solidi.size(); ++i)
        for (qsizetype j = i + 1; j < solidi.size(); ++j) {
            QWidget* a = solidi.at(i);
            QWidget* b = solidi.at(j);
            if (a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry()))
                errori << QStringLiteral("%1 %2 overlaps %3 %4")
                              .arg(nome(a), QDebug::toString(a->geometry()), nome(b), QDebug::toString(b->geometry()));
        }
}

// Every text shown whole: labels, captions of commands and groups, and the longest item of every drop-down.
void testiInteri(QWidget* finestra, QStringList& errori) {
    const auto corto = [&](QWidget* w, const QString& testo, int serve, int ha) {
        if (serve > ha)
            errori << QStringLiteral("%1 cuts \"%2\": it needs %3, it has %4").arg(nome(w), testo).arg(serve).arg(ha);
    };
    for (QWidget* w : visibili(finestra)) {
        if (parteInterna(w))
            continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap()) {
            const int rientro = qMax(l->indent(), 0) + 2 * l->margin();
            const QStringList righe = l->text().split(u'\n');
            for (const QString& riga : righe)
                corto(l, riga, fm.horizontalAdvance(riga) + rientro, l->contentsRect().width());
            corto(l, l->text(), int(righe.size()) * fm.height(), l->contentsRect().height());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            auto* t = qobject_cast<QToolButton*>(b);
            const bool iconaAccanto = t && t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
            corto(b, b->text(), fm.horizontalAdvance(b->text()) + (iconaAccanto ? b->iconSize().width() : 0) + 4,
                  b->width());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            corto(g, g->title(), fm.horizontalAdvance(g->title()) + 8, g->width());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QString lunga;
            int serve = 0;
            for (int i = 0; i < c->count(); ++i)
                if (const int larga = fm.horizontalAdvance(c->itemText(i)); larga > serve) {
                    serve = larga;
                    lunga = c->itemText(i);
                }
            // The edit part shows its text inside a margin of 2 on each side, with room for the cursor.
            const int ha = c->isEditable() ? c->lineEdit()->width() - 5 : c->width();
            corto(c, lunga, serve, ha);
        }
    }
}

// Every control named for a screen reader, and no two visible ones by the same name.
void nominati(QWidget* finestra, QStringList& errori) {
    QHash<QString, QString> visti;
    for (QWidget* w : visibili(finestra)) {
        if (!controllo(w))
            continue;
        // The name a screen reader reads: the control's own, else the one its accessible interface makes of its text
        // (a button's caption).
        QString n;
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w))
            n = a->text(QAccessible::Name).trimmed();
        if (n.isEmpty()) {
            errori << QStringLiteral("%1 has no accessible name").arg(nome(w));
            continue;
        }
        if (visti.contains(n))
            errori << QStringLiteral("%1 and %2 are both named \"%3\"").arg(visti.value(n), nome(w), n);
        visti.insert(n, nome(w));
    }
}

// A button that looks like the default one is the one Enter presses, from wherever the focus is.
void predefiniti(QWidget* finestra, QStringList& errori) {
    for (QPushButton* b : finestra->findChildren<QPushButton*>()) {
        if (!b->isVisible() || !b->isDefault())
            continue;
        QSignalSpy premuto(b, &QAbstractButton::clicked);
        QWidget* fuoco = QApplication::focusWidget();
        const QString dove = fuoco ? nome(fuoco) : QStringLiteral("nothing");
        QTest::keyClick(fuoco ? fuoco : finestra, Qt::Key_Return);
        if (premuto.isEmpty())
            errori << QStringLiteral("%1 looks like the default button, but Enter in %2 does not press it")
                          .arg(nome(b), dove);
        return;
    }
}

// On every screen, every line of a booking list shows whole in the list as it stands, without scrolling sideways: on
// one row where the list is wide enough for it, else on two rows, persons, state and amount on the second.
void righeIntere(QWidget* finestra, QStringList& errori) {
    for (LineListView* lista : finestra->findChildren<LineListView*>()) {
        if (!lista->isVisible())
            continue;
        if (lista->count() == 0)
            errori << QStringLiteral("%1 lists nothing").arg(nome(lista));
        if (lista->horizontalScrollBar()->maximum() > 0)
            errori << QStringLiteral("%1 scrolls sideways").arg(nome(lista));
        const QFontMetrics fm(lista->lineModel()->font());
        for (int r = 0; r < lista->count(); ++r) {
            const QModelIndex voce = lista->model()->index(r, 0);
            const QStringList righe = voce.data(Qt::DisplayRole).toString().split(u'\n');
            if (righe.join(QString()) != lista->lines().at(r))
                errori << QStringLiteral("%1 shows \"%2\" for its line \"%3\"")
                              .arg(nome(lista), righe.join(u'|'), lista->lines().at(r));
            if (lista->visualRect(voce).height() < int(righe.size()) * fm.height())
                errori
                    << QStringLiteral("%1 gives %2 rows less room than they need").arg(nome(lista)).arg(righe.size());
            for (const QString& riga : righe) {
                const int serve = fm.horizontalAdvance(riga) + 8;
                if (serve > lista->viewport()->width())
                    errori << QStringLiteral("%1 shows %2 of the %3 its line \"%4\" needs")
                                  .arg(nome(lista))
                                  .arg(lista->viewport()->width())
                                  .arg(serve)
                                  .arg(riga);
            }
        }
    }
}

// Every picture drawn at the window's pixel ratio: the pictures on labels are held at that ratio, and the icons
// of the commands are made at it, not a picture of one pixel per unit stretched over more.
void nitide(QWidget* finestra, QStringList& errori) {
    const qreal rapporto = finestra->devicePixelRatioF();
    const auto sfocata = [&](QWidget* w, const QPixmap& immagine) {
        if (immagine.isNull() || immagine.devicePixelRatio() < rapporto)
            errori << QStringLiteral("%1 draws its picture at a pixel ratio of %2 on a screen of %3")
                          .arg(nome(w))
                          .arg(immagine.devicePixelRatio())
                          .arg(rapporto);
    };
    for (QWidget* w : visibili(finestra)) {
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->pixmap().isNull())
            sfocata(l, l->pixmap());
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->icon().isNull())
            sfocata(b, b->icon().pixmap(b->iconSize(), rapporto));
    }
}

// The whole control in sight: inside every widget it lies on, the window included, so that neither a scrolled panel
// nor the window's edge hides any of it.
bool inVista(const QWidget* c) {
    for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
        if (!p->rect().contains(QRect(c->mapTo(p, QPoint()), c->size())))
            return false;
        if (p->isWindow())
            break;
    }
    return true;
}

// Every picture command says in its tooltip what it does and, where it has keys, names them as the hint bar does.
void suggerimenti(QWidget* finestra, QStringList& errori) {
    for (QWidget* w : visibili(finestra)) {
        auto* b = qobject_cast<QToolButton*>(w);
        if (!b || parteInterna(b) || b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QList<QKeySequence> tasti;
        if (const QAction* azione = b->defaultAction())
            tasti << azione->shortcut();
        for (const QShortcut* s : b->findChildren<QShortcut*>())
            tasti << s->key();
        const QString tip = b->defaultAction() ? b->defaultAction()->toolTip() : b->toolTip();
        if (tip.isEmpty())
            errori << QStringLiteral("%1 has no tooltip").arg(nome(b));
        for (const QKeySequence& k : std::as_const(tasti))
            if (!k.isEmpty() && !tip.contains(nomeTasti(k)))
                errori << QStringLiteral("%1's tooltip \"%2\" does not name %3").arg(nome(b), tip, nomeTasti(k));
    }
}

// ---- The windows, in the states worth looking at ----

// A store holding the initial password, hashed once for every row.
QString storeIniziale() {
    static QTemporaryDir cartella;
    static const bool fatto = PasswordStore::change(cartella.path() + u'/', PasswordIniziale());
    if (!fatto)
        qFatal("the store could not be written");
    return PasswordStore::path(cartella.path() + u'/');
}

// The long-lived windows on test services, with a booking of today in the archive of 2024, and the modal window
// of the row when there is one.
struct Banco {
    TestServizi t;
    std::unique_ptr<Programma> programma;
    std::unique_ptr<QWidget> modale;
    std::unique_ptr<Report> report;
    QScreen* su = nullptr;

    explicit Banco(QScreen* schermo) : su(schermo) {
        // The store of a new installation, so that the login and the main menu show their lines about it.
        if (!QFile::copy(storeIniziale(), t.path(QStringLiteral("unins000.dll"))))
            qFatal("the store could not be copied");
        TArchivio a;
        if (!a.Apri(t.path(QStringLiteral("2024.tav"))) || !a.Accoda(prenotazione()) || !a.Chiudi())
            qFatal("the archive could not be written");
        programma = std::make_unique<Programma>(t.servizi);
        // Every window starts on the screen of the row: the maximised ones fill it, the others centre on it.
        for (QWidget* w : programma->ordine())
            w->move(su->availableGeometry().topLeft() + QPoint(10, 10));
    }
    FinestreProgramma& f() { return programma->finestre(); }
    // Passes on to a long-lived window and lets it settle in its place, as it has when the user acts in it.
    QWidget* mostra(Finestra finestra, QWidget* w) {
        f().mostra(finestra);
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("%s not shown", qPrintable(w->objectName()));
        QCoreApplication::processEvents();
        return w;
    }

    template <typename T = QWidget> T* in(QWidget* finestra, const char* nome) {
        auto* w = finestra->findChild<T*>(QLatin1String(nome));
        if (!w)
            qFatal("no %s in %s", nome, qPrintable(finestra->objectName()));
        return w;
    }
    QWidget* registro() {
        mostra(Finestra::Prenotazioni, f().prenotazioni);
        setFieldText(in(f().prenotazioni, "txtAnno"), QStringLiteral("2024"));
        QTest::mouseClick(in(f().prenotazioni, "btnApri"), Qt::LeftButton);
        return f().prenotazioni;
    }
    // A summary as the calendar opens it: the section's "Visualizza" with the fields the calendar shows.
    QWidget* riepilogo(const char* bottone, const QList<QPair<const char*, QString>>& campi) {
        QWidget* cal = f().calendarioServizi;
        f().mostra(Finestra::CalendarioServizi);
        for (const auto& [campo, testo] : campi)
            setFieldText(in(cal, campo), testo);
        QTest::mouseClick(in(cal, bottone), Qt::LeftButton);
        QWidget* w = nullptr;
        for (QWidget* candidata : programma->ordine())
            if (candidata->isVisible())
                w = candidata;
        return w;
    }
    template <typename T, typename... Args> T* apri(Args&&... args) {
        auto* w = new T(t.servizi, std::forward<Args>(args)...);
        modale.reset(w);
        return w;
    }
};

using Apertura = std::function<QWidget*(Banco&)>;

// A room of twelve tables in two areas, with two joins and the kitchen's capacity.
void scriviSala(Banco& b) {
    ImpostazioniSala sala;
    for (int n = 1; n <= 10; ++n)
        sala.tavoli.append({QString::number(n), QStringLiteral("Sala interna"), n % 3 == 0 ? 6 : 4});
    sala.tavoli.append({QStringLiteral("Terrazza 1"), QStringLiteral("Terrazza"), 8});
    sala.tavoli.append({QStringLiteral("Terrazza 2"), QStringLiteral("Terrazza"), 8});
    sala.unioni = {{{QStringLiteral("1"), QStringLiteral("2")}, 10},
                   {{QStringLiteral("Terrazza 1"), QStringLiteral("Terrazza 2")}, 18}};
    sala.copertiPasto = 1;
    sala.copertiQuarto = 1;
    if (ScriviSala(b.t.servizi.programFolder, sala, std::nullopt).esito != EsitoScritturaSala::Esito::Scritta)
        qFatal("the room could not be written");
}

struct Caso {
    const char* nome;
    Apertura apri;
};

const QList<Caso>& casi() {
    static const QList<Caso> c = {
        {"login",
         [](Banco& b) -> QWidget* {
             b.f().mostra(Finestra::Password);
             return b.f().password;
         }},
        {"menu",
         [](Banco& b) -> QWidget* {
             b.f().mostra(Finestra::Avvio);
             return b.f().avvio;
         }},
        {"cambio password",
         [](Banco& b) -> QWidget* {
             b.f().mostra(Finestra::CambiaPassword);
             return b.f().cambiaPassword;
         }},
        {"registro anno",
         [](Banco& b) -> QWidget* {
             b.f().mostra(Finestra::Prenotazioni);
             return b.f().prenotazioni;
         }},
        {"registro scheda", [](Banco& b) { return b.registro(); }},
        {"calendario",
         [](Banco& b) -> QWidget* {
             b.f().mostra(Finestra::CalendarioServizi);
             return b.f().calendarioServizi;
         }},
        {"calendario con la sala",
         [](Banco& b) -> QWidget* {
             scriviSala(b);
             b.f().mostra(Finestra::CalendarioServizi);
             return b.f().calendarioServizi;
         }},
        {"sala",
         [](Banco& b) -> QWidget* {
             scriviSala(b);
             auto* w = b.apri<TfrmSala>(LeggiSala(b.t.servizi.programFolder), b.mostra(Finestra::Avvio, b.f().avvio));
             w->show();
             return w;
         }},
        {"riepilogo oggi", [](Banco& b) { return b.riepilogo("btnOggi", {}); }},
        {"riepilogo giorno",
         [](Banco& b) {
             return b.riepilogo("btnGiorno",
                                {{"txtGiornoGI", QStringLiteral("07")}, {"txtMeseGI", QStringLiteral("Marzo")}});
         }},
        {"riepilogo mese",
         [](Banco& b) {
             return b.riepilogo("btnMese", {{"txtMeseME", QStringLiteral("Marzo")}});
         }},
        {"riepilogo intervallo",
         [](Banco& b) {
             return b.riepilogo("btnIntervallo", {{"txtGiornoIN01", QStringLiteral("01")},
                                                  {"txtMeseIN01", QStringLiteral("03")},
                                                  {"txtGiornoIN02", QStringLiteral("30")},
                                                  {"txtMeseIN02", QStringLiteral("09")}});
         }},
        {"servizio",
         [](Banco& b) -> QWidget* {
             b.f().mostraServizio(QDate(2024, 3, 7), QString(), Finestra::Avvio);
             return b.f().servizio;
         }},
        {"ricerca filtri",
         [](Banco& b) -> QWidget* {
             auto* w = b.apri<TfrmTrovaPrenotazioni>(b.f(), b.registro());
             w->lblMemory->setText(QStringLiteral("prenotazioni"));
             w->show();
             return w;
         }},
        {"ricerca elenco",
         [](Banco& b) -> QWidget* {
             auto* w = b.apri<TfrmTrovaPrenotazioni>(b.f(), b.registro());
             w->show();
             QTest::mouseClick(w->btnCerca, Qt::LeftButton);
             return w;
         }},
        {"esportazione",
         [](Banco& b) -> QWidget* {
             auto* w = b.apri<TfrmExpPrenotazioni>(b.f(), b.registro());
             w->show();
             return w;
         }},
        {"dati cliente",
         [](Banco& b) -> QWidget* {
             auto* w = b.apri<TfrmDatiCliente>(b.mostra(Finestra::Avvio, b.f().avvio));
             w->cercaAllApertura(QStringLiteral("+39 333 123 45 678"));
             w->show();
             (void)QTest::qWaitFor([w] { return w->lstDatiCliente->topLevelItemCount() == 1; });
             return w;
         }},
        {"guida",
         [](Banco& b) -> QWidget* {
             auto* w = b.apri<TfrmGuida>(b.registro());
             w->imposta(ArgomentoGuida::Prenotazioni);
             w->show();
             return w;
         }},
        {"informazioni",
         [](Banco& b) -> QWidget* {
             auto* w = b.apri<TfrmInfo>(b.mostra(Finestra::Avvio, b.f().avvio));
             w->show();
             return w;
         }},
        {"crediti",
         [](Banco& b) -> QWidget* {
             auto* w = b.apri<TfrmSplash>(b.mostra(Finestra::Avvio, b.f().avvio));
             w->show();
             return w;
         }},
        {"anteprima",
         [](Banco& b) -> QWidget* {
             b.report = std::make_unique<Report>(QStringLiteral("Scheda"));
             b.report->addBand(QStringLiteral("Titolo"), ReportBand::Kind::Title, 20);
             b.report->prepare();
             auto* w = new PreviewWindow(*b.report, {}, b.registro());
             b.modale.reset(w);
             w->showMaximized();
             return w;
         }},
        // Too narrow for its tools, which then hide behind the tool bar's own button.
        {"anteprima stretta",
         [](Banco& b) -> QWidget* {
             b.report = std::make_unique<Report>(QStringLiteral("Scheda"));
             b.report->prepare();
             auto* w = new PreviewWindow(*b.report, {}, b.registro());
             b.modale.reset(w);
             w->resize(360, 300);
             w->show();
             return w;
         }},
    };
    return c;
}

} // namespace

Q_DECLARE_METATYPE(const Caso*)

class TestSchermi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every window, in each of its states, on each display: whole, nothing over anything else, every text and
    // drop-down item whole, every control named, every picture command's keys in its tooltip, and no button that
    // looks like the default one unless Enter presses it.
    void finestre_data() {
        QTest::addColumn<QString>("schermo");
        QTest::addColumn<const Caso*>("caso");
        for (const Schermo& s : kSchermi)
            for (const Caso& c : casi())
                QTest::addRow("%s %s", c.nome, s.nome) << QString::fromLatin1(s.nome) << &c;
    }
    void finestre() {
        QFETCH(QString, schermo);
        QFETCH(const Caso*, caso);
        Banco b(::schermo(schermo));
        QWidget* w = caso->apri(b);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        QCOMPARE(w->screen()->name(), schermo);
        QStringList errori;
        dentro(w, errori);
        nienteSovrapposto(w, errori);
        testiInteri(w, errori);
        nominati(w, errori);
        righeIntere(w, errori);
        nitide(w, errori);
        suggerimenti(w, errori);
        predefiniti(w, errori);
        for (const QString& errore : std::as_const(errori))
            qWarning("%s", qPrintable(errore));
        QVERIFY2(errori.isEmpty(), qPrintable(QStringLiteral("%1 problems").arg(errori.size())));
    }

    // On a screen too small for the register's panel, opening a year shows the form from its top, and every field
    // the Enter ring reaches comes into view, while the toolbar and the hint bar stay in view: only the form scrolls.
    void fuocoInVista() {
        Banco b(::schermo(QStringLiteral("1024x600")));
        QWidget* w = b.registro();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* area = w->findChild<QScrollArea*>(QStringLiteral("scrScheda"));
        QVERIFY(area);
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        const QList<QWidget*> fissi = {b.in(w, "cmdNuovo"),  b.in(w, "cmdSalva"), b.in(w, "cmdTrova"),
                                       b.in(w, "cmdUltimo"), b.in(w, "cmdEsci"),  b.in(w, "lblPosizione"),
                                       b.in(w, "panInfo")};
        QWidget* primo = b.in(w, "txtGiornoRit");
        QTRY_VERIFY(primo->isAncestorOf(QApplication::focusWidget()));
        QStringList visti;
        do {
            QWidget* fuoco = QApplication::focusWidget();
            visti << nome(fuoco->parentWidget() == primo ? primo : fuoco);
            QVERIFY2(inVista(fuoco), qPrintable(visti.last()));
            for (QWidget* fisso : fissi)
                QVERIFY2(inVista(fisso), qPrintable(visti.last() + QStringLiteral(": ") + nome(fisso)));
            QTest::keyClick(fuoco, Qt::Key_Return);
        } while (!primo->isAncestorOf(QApplication::focusWidget()) && visti.size() < 40);
        QCOMPARE(visti.size(), 19);
    }

    // On the smallest screen, what a window is left by and what it sums up is in view without scrolling: the main
    // menu's commands, "Esci" among them; the register's year, its help and its exit; a summary's total, count and
    // "Esci", its list shorter; the about, credits and help windows whole, drawn smaller.
    void comandiInVista_data() {
        QTest::addColumn<const Caso*>("caso");
        QTest::addColumn<QStringList>("controlli");
        for (const Caso& c : casi()) {
            const QString n = QString::fromLatin1(c.nome);
            if (n == QLatin1String("menu"))
                QTest::newRow(c.nome) << &c
                                      << QStringList{
                                             QStringLiteral("imgEsci"),        QStringLiteral("imgPrenotazioni"),
                                             QStringLiteral("btnServizi"),     QStringLiteral("btnServizio"),
                                             QStringLiteral("imgSala"),        QStringLiteral("btnSala"),
                                             QStringLiteral("imgSito"),        QStringLiteral("imgCopyright"),
                                             QStringLiteral("imgInfo"),        QStringLiteral("imgGuida"),
                                             QStringLiteral("imgDatiCliente"), QStringLiteral("btnDatiCliente")};
            else if (n == QLatin1String("dati cliente"))
                QTest::newRow(c.nome) << &c
                                      << QStringList{QStringLiteral("txtCercaCliente"),
                                                     QStringLiteral("cmdEsportaCliente"),
                                                     QStringLiteral("cmdAnonimizza"), QStringLiteral("cmdEsci")};
            else if (n == QLatin1String("servizio"))
                QTest::newRow(c.nome) << &c
                                      << QStringList{QStringLiteral("txtDataServizio"),
                                                     QStringLiteral("txtPastoServizio"),
                                                     QStringLiteral("lblCopertiServizio"),
                                                     QStringLiteral("lblCopertiQuarti"),
                                                     QStringLiteral("lblAllergeni"),
                                                     QStringLiteral("lstServizio"),
                                                     QStringLiteral("cmdArrivata"),
                                                     QStringLiteral("cmdNonPresentata"),
                                                     QStringLiteral("cmdConfermata"),
                                                     QStringLiteral("cmdSenzaPrenotazione"),
                                                     QStringLiteral("cmdFoglioSala"),
                                                     QStringLiteral("cmdFoglioCucina"),
                                                     QStringLiteral("cmdSala"),
                                                     QStringLiteral("cmdEsci")};
            else if (n == QLatin1String("sala"))
                QTest::newRow(c.nome) << &c
                                      << QStringList{QStringLiteral("grdTavoli"), QStringLiteral("grdUnioni"),
                                                     QStringLiteral("txtConservaIntolleranze"),
                                                     QStringLiteral("cmdSalvaSala"), QStringLiteral("cmdEsci")};
            else if (n == QLatin1String("ricerca elenco"))
                QTest::newRow(c.nome) << &c
                                      << QStringList{QStringLiteral("lstRecords"), QStringLiteral("btnTrova"),
                                                     QStringLiteral("btnChiudi"), QStringLiteral("btnStampa")};
            else if (n == QLatin1String("calendario con la sala"))
                QTest::newRow(c.nome) << &c << QStringList{QStringLiteral("grdRiempimento"), QStringLiteral("imgEsci")};
            else if (n.startsWith(QLatin1String("riepilogo")))
                QTest::newRow(c.nome) << &c << QStringList{QStringLiteral("lblTotale"), QStringLiteral("infTotale"),
                                                           QStringLiteral("panInfo"),   QStringLiteral("btnEsci"),
                                                           QStringLiteral("btnStampa"), QStringLiteral("txtTrova")};
            else if (n == QLatin1String("registro anno"))
                QTest::newRow(c.nome) << &c
                                      << QStringList{QStringLiteral("txtAnno"), QStringLiteral("btnApri"),
                                                     QStringLiteral("imgGuida"), QStringLiteral("imgEsci")};
            else if (n == QLatin1String("informazioni"))
                QTest::newRow(c.nome) << &c
                                      << QStringList{QStringLiteral("imgLogo"), QStringLiteral("lblVersione"),
                                                     QStringLiteral("lnkWeb"), QStringLiteral("imgEmail"),
                                                     QStringLiteral("btnChiudi")};
            else if (n == QLatin1String("crediti") || n == QLatin1String("guida"))
                QTest::newRow(c.nome) << &c << QStringList{QStringLiteral("lnkWeb"), QStringLiteral("btnChiudi")};
        }
    }
    void comandiInVista() {
        QFETCH(const Caso*, caso);
        QFETCH(QStringList, controlli);
        Banco b(::schermo(QStringLiteral("1024x600")));
        QWidget* w = caso->apri(b);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        for (const QString& controllo : controlli) {
            auto* c = w->findChildren<QWidget*>(controllo).value(0);
            for (QWidget* altro : w->findChildren<QWidget*>(controllo))
                if (altro->isVisible())
                    c = altro; // the register's help and exit of the panel shown
            QVERIFY2(c && c->isVisible(), qPrintable(controllo));
            QVERIFY2(inVista(c), qPrintable(controllo));
        }
        for (const QScrollArea* area : w->findChildren<QScrollArea*>(QStringLiteral("scrPannello"))) {
            QVERIFY2(area->verticalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("the window scrolls by %1 of %2")
                                    .arg(area->verticalScrollBar()->maximum())
                                    .arg(area->viewport()->height())));
        }
    }
};

int main(int argc, char* argv[]) {
    // The screens must be known before the platform starts.
    QDir().mkpath(QDir::tempPath());
    const QString configurazione =
        QDir::tempPath() + QStringLiteral("/tst_gui_schermi_%1.json").arg(QCoreApplication::applicationPid());
    {
        QFile f(configurazione);
        if (!f.open(QIODevice::WriteOnly) || f.write(configurazioneSchermi()) < 0)
            return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configurazione));
    int rc;
    {
        QApplication app(argc, argv);
        QFile::remove(configurazione);
        TestSchermi test;
        QTEST_SET_MAIN_SOURCE_PATH
        rc = QTest::qExec(&test, argc, argv);
    }
    return rc;
}

#include "tst_gui_schermi.moc"
