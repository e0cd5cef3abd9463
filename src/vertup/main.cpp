// The schema update program: no window, no arguments. It brings the agenda
// named in the settings to today's layout and releases the waiting main
// program through the settings when it ends.
#include "vertup/Program.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vertup"));
    QCoreApplication::setOrganizationName(QStringLiteral("zeltrano"));
    QTextStream errors(stderr);
    return ajanda::vertup::runUpdater(errors);
}
