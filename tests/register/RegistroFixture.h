/*
 * Test fixture for the register window: it builds a TfrmPrenotazioni on the services of a fresh
 * TestServizi folder, records it in a FinestreProgramma, sizes, shows and activates it, and,
 * unless the year is empty, opens that year by typing it and clicking the open button. The helpers
 * find controls by object name, read and set their text through fieldText and setFieldText, click
 * them, report which control has the focus, and read the 2024 archive file as raw bytes.
 * scriviArchivio and leggiArchivio work on the archive file directly through TArchivio, so a test
 * can seed bookings before the window reads them, or check what a save wrote.
 */
#pragma once

#include "app/Programma.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

// A register window on its own, shown and active, with a year opened in a fresh program folder.
struct Registro {
    // Declared first, so it is built before finestre and w, which both take t.servizi, and
    // destroyed after them.
    TestServizi t;
    FinestreProgramma finestre{t.servizi};
    std::unique_ptr<TfrmPrenotazioni> w;

    explicit Registro(const QString& anno = QStringLiteral("2024")) {
        w = std::make_unique<TfrmPrenotazioni>(t.servizi, finestre);
        // The window table is pointed at this register, so code that reaches the register through
        // finestre finds this instance.
        finestre.prenotazioni = w.get();
        w->resize(1100, 760);
        w->show();
        QApplication::setActiveWindow(w.get());
        // Keyboard and focus tests need an active window; a timeout only warns, and the test goes
        // on to its own checks.
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the register window did not become active");
        // An empty year leaves the window with no archive open.
        if (!anno.isEmpty()) {
            get<QLineEdit>("txtAnno")->setText(anno);
            QTest::mouseClick(get<QWidget>("btnApri"), Qt::LeftButton);
        }
    }

    template <typename T = QWidget> T* get(const char* name) const {
        T* c = w->findChild<T*>(QLatin1String(name));
        // qFatal ends the whole run, so a misspelled control name stops at once instead of handing
        // back a null pointer.
        if (!c)
            qFatal("no control named %s", name);
        return c;
    }
    QString text(const char* name) const { return fieldText(get(name)); }
    void set(const char* name, const QString& value) const { setFieldText(get(name), value); }
    void click(const char* name) const { QTest::mouseClick(get(name), Qt::LeftButton); }
    // Always the 2024 archive, whatever year the constructor opened.
    QString archivio() const { return t.path(QStringLiteral("2024.tav")); }
    QByteArray bytes() const {
        QFile f(archivio());
        // A missing or unreadable file gives an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString focused() const {
        QWidget* f = QApplication::focusWidget();
        // The edit part of a drop-down counts as the drop-down.
        if (f && qobject_cast<QComboBox*>(f->parentWidget()))
            f = f->parentWidget();
        // With no focus widget the result is an empty string.
        return f ? f->objectName() : QString();
    }

    // A valid new booking typed into the form.
    void compila() const {
        set("txtGiornoRit", QStringLiteral("05"));
        set("txtMeseRit", QStringLiteral("Marzo"));
        set("txtOreRit", QStringLiteral("20"));
        set("txtMinutiRit", QStringLiteral("30"));
        set("txtCliente", QStringLiteral("Rossi Mario"));
        set("txtRecapito", QStringLiteral("333 1234567"));
        set("txtOreRic", QStringLiteral("22"));
        set("txtMinutiRic", QStringLiteral("15"));
    }
};

// Bookings whose customer is "Cliente <k>", appended to the archive at path.
inline void scriviArchivio(const QString& path, int count) {
    TArchivio a;
    // QVERIFY in a void helper only returns from the helper; the calling test still runs on unless
    // it checks QTest::currentTestFailed.
    QVERIFY(a.Apri(path));
    for (int k = 1; k <= count; ++k) {
        TScheda s;
        // Days are zero-padded to two digits: k = 7 gives "07".
        s.setField(TScheda::GiornoRit, QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        s.setField(TScheda::MeseRit, QStringLiteral("Maggio"));
        s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
        s.setField(TScheda::Cliente, QStringLiteral("Cliente %1").arg(k));
        s.setField(TScheda::Stato, QStringLiteral("Confermata"));
        QVERIFY(a.Accoda(s).has_value());
    }
    QVERIFY(a.Chiudi());
}

inline TScheda leggiArchivio(const QString& path, qint64 p) {
    TArchivio a;
    TScheda s;
    // A failure only warns and returns s as the failed call left it.
    if (!a.Apri(path) || !a.Leggi(p, s) || !a.Chiudi())
        qWarning("cannot read record %lld", p);
    return s;
}

inline const QString kAccessoNegato =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
                   "privilegi di scrittura nella cartella di installazione del programma.");
