#pragma once
// Puts back, when it goes, the working directory and the named environment variables as they were
// when it was made (a variable that was unset is unset again), however the test ended: a failed
// ASSERT returns before any restore written after it, and a value left behind reaches every later
// test of the process.
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::initializer_list<const char*> variables = {});
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    QString dir_;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> variables_;
};
