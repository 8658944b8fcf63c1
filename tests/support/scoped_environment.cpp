/*
 * Records the working directory and the given variables on construction, and writes them back in
 * the destructor.
 */
#include "support/scoped_environment.h"

#include <QDir>

ScopedEnvironment::ScopedEnvironment(std::initializer_list<const char*> variables) : dir_(QDir::currentPath())
{
    for (const char* name : variables)
        variables_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                      : std::nullopt);
}

ScopedEnvironment::~ScopedEnvironment()
{
    // A variable that was unset at construction is unset again, not set to an empty value.
    for (const auto& [name, value] : variables_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    QDir::setCurrent(dir_);
}
