#include "app/Aspetto.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

namespace {

// The texts of Qt's print dialog and printer properties that its Italian translation leaves in English, and the key
// names it gives otherwise than an Italian keyboard and the program's help do ("Shift", "↖"), by the translation
// context and the English text Qt asks for.
class TestiMancanti final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        return testi().value(QByteArray(context) + '\x1f' + sourceText);
    }
    bool isEmpty() const override { return false; }

private:
    static const QHash<QByteArray, QString>& testi() {
        static const QHash<QByteArray, QString> tabella = [] {
            QHash<QByteArray, QString> t;
            const auto add = [&t](const char* context, const char* english, const char* italian) {
                t.insert(QByteArray(context) + '\x1f' + english, QString::fromUtf8(italian));
            };
            add("QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte-retro");
            add("QPrintSettingsOutput", "Off", "Disattivata");
            add("QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo");
            add("QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto");
            add("QPrintSettingsOutput", "Pages", "Pagine");
            add("QPrintSettingsOutput",
                "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
                "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
                "Indica pagine o intervalli separati da virgole. Un intervallo è dato da due numeri separati da un "
                "trattino. Ad es.: 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9.");
            add("QPrintDialog", "Invalid Pages Definition", "Pagine indicate non valide");
            add("QPrintDialog",
                "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define "
                "ranges and make sure ranges do not intersect with each other.",
                "%1 non segue la sintassi corretta. Usa ',' per separare intervalli e pagine, '-' per indicare un "
                "intervallo, e fai in modo che gli intervalli non si sovrappongano.");
            add("QPrintPropertiesWidget", "Advanced", "Avanzate");
            add("QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
                "Alcune opzioni sono in conflitto tra loro. Correggile.");
            add("QPrintPropertiesDialog", "Advanced Option Conflicts", "Conflitti tra le opzioni avanzate");
            add("QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
                "Alcune opzioni avanzate sono in conflitto tra loro. Vuoi correggerle?");
            add("QPPDOptionsModel", "Name", "Nome");
            add("QPPDOptionsModel", "Value", "Valore");
            // The shortcuts of the fields' context menus: "Ctrl+Maiusc+Z", as the hints and the help name keys.
            add("QShortcut", "Shift", "Maiusc");
            add("QShortcut", "Home", "Inizio");
            return t;
        }();
        return tabella;
    }
};

} // namespace

namespace Aspetto {

void impostaIcona() {
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/common/logo.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("it.ornelta.Ornelta"));
}

void impostaNumeriC() {
    std::setlocale(LC_NUMERIC, "C");
}

bool caricaTraduzioni() {
    // The translators live as long as the application, which owns them. The one installed last is asked first:
    // ours only answers for the texts Qt's own leaves in English.
    auto* qt = new QTranslator(QCoreApplication::instance());
    const bool trovate = qt->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (trovate)
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    QCoreApplication::installTranslator(new TestiMancanti(QCoreApplication::instance()));
    return trovate;
}

} // namespace Aspetto
