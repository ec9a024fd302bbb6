#include "widgets/Accessibilita.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>

namespace {

// A window of the program's own class: Qt gives a plain QWidget the role of an area inside a window.
class FinestraAccessibile final : public QAccessibleWidget {
public:
    explicit FinestraAccessibile(QWidget* finestra) : QAccessibleWidget(finestra, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override {
        // The captions begin with a blank, which says nothing.
        return QAccessibleWidget::text(t).trimmed();
    }
};

// What Qt's own interface of a drop-down does (its list and, when it can be edited, its edit part as children; the
// action that opens the list), with its name taken from the field's name or its caption.
class ElencoAccessibile final : public QAccessibleWidget {
public:
    explicit ElencoAccessibile(QComboBox* elenco) : QAccessibleWidget(elenco, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return elenco()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return elenco()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(elenco()->view());
        if (index == 1 && elenco()->isEditable())
            return QAccessible::queryAccessibleInterface(elenco()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* figlio) const override {
        if (figlio->object() == elenco()->view())
            return 0;
        if (elenco()->isEditable() && figlio->object() == elenco()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* campo = elenco()->lineEdit();
        if (campo && campo->rect().contains(campo->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }
    // The edit part never takes the focus itself (the drop-down is its proxy), yet it is what the user types into.
    QAccessibleInterface* focusChild() const override { return elenco()->isEditable() ? child(1) : nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& azione) const override {
        return azione == showMenuAction() || azione == pressAction() ? QStringLiteral("Apre l'elenco") : QString();
    }
    void doAction(const QString& azione) override {
        if (azione != showMenuAction() && azione != pressAction())
            return;
        if (elenco()->view()->isVisible())
            elenco()->hidePopup();
        else
            elenco()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* elenco() const { return static_cast<QComboBox*>(widget()); }
};

class AvvisoAccessibile final : public QAccessibleWidget {
public:
    explicit AvvisoAccessibile(QLabel* avviso) : QAccessibleWidget(avviso, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// Asked for each class of an object from the most derived up, before Qt's own interfaces are made at their class:
// the program's classes are unknown to Qt, so the answer given here at their level is the one that counts.
QAccessibleInterface* fabbrica(const QString&, QObject* oggetto) {
    if (!oggetto || !oggetto->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(oggetto);
    if (auto* elenco = qobject_cast<CampoAdElenco*>(w))
        return new ElencoAccessibile(elenco);
    if (auto* avviso = qobject_cast<Avviso*>(w))
        return new AvvisoAccessibile(avviso);
    if (w->isWindow() && w->windowType() == Qt::Window && !qobject_cast<QDialog*>(w) && !qobject_cast<QMainWindow*>(w))
        return new FinestraAccessibile(w);
    return nullptr;
}

} // namespace

void installaAccessibilita() {
    QAccessible::installFactory(&fabbrica);
}

void Avviso::annuncia(const QString& testo) {
    if (testo == text() && isVisibleTo(parentWidget()) == !testo.isEmpty())
        return;
    setText(testo);
    // Hidden and shown again, so that a reader hears each new text as a notification that appears.
    hide();
    setVisible(!testo.isEmpty());
}
