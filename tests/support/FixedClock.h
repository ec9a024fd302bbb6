#pragma once

#include "common/Clock.h"

// A clock that shows the time the test sets.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0))) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }

private:
    QDateTime m_at;
};
