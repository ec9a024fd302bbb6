#pragma once

#include <QString>
#include <QStringList>

class QPainter;

// A report with one page design, prepared into pages that can be painted on any paint device.
// (The report layer fills this in: bands, objects placed in millimetres, text, picture and line objects.)
class Report {
public:
    explicit Report(QString name);
    virtual ~Report();

    const QString& name() const { return m_name; }
    // Pages of the last preparation.
    virtual int pageCount() const;
    // The texts printed on a page, in drawing order (for tests and for checks by eye).
    virtual QStringList pageTexts(int page) const;
    virtual void paintPage(int page, QPainter& painter) const;

private:
    QString m_name;
};
