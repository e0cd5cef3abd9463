// ajanda-datagen <outdir>
//
// Writes the data files shipped with the programs, generated from the
// schema definition: the standard agenda, the label templates and the
// standard internet address bank. Each file is written under a temporary
// name and renamed into place, so a build that stops half way never leaves
// a half-written file behind under the real name.
#include "core/schema/AgendaSchema.h"
#include "engine/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

using namespace ajanda;

struct Output {
    const char* name;
    void (*create)(const QString& path);
};

constexpr Output kOutputs[] = {
    {schema::kAgendaFile, schema::createAgenda},
    {schema::kLabelFile, schema::createLabelFile},
    {schema::kUrlBankFile, schema::createUrlBank},
};

void removeLeftovers(const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

// Throws db::DbError or returns an error text; empty on success.
QString writeOne(const QDir& dir, const Output& out)
{
    const QString target = dir.filePath(QString::fromLatin1(out.name));
    const QString temp = dir.filePath(QStringLiteral(".") + QString::fromLatin1(out.name) + QStringLiteral(".part"));
    removeLeftovers(temp);
    out.create(temp);

    removeLeftovers(target);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temp.toStdString()), std::filesystem::path(target.toStdString()), ec);
    if (ec) {
        QFile::remove(temp);
        return QStringLiteral("%1: %2").arg(target, QString::fromStdString(ec.message()));
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Kullanım: ajanda-datagen <klasör>\n";
        return 2;
    }
    QDir dir(args.at(1));
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "Klasör yaratılamadı: " << args.at(1) << '\n';
        return 1;
    }
    for (const Output& out : kOutputs) {
        try {
            const QString problem = writeOne(dir, out);
            if (!problem.isEmpty()) {
                err << problem << '\n';
                return 1;
            }
        } catch (const db::DbError& e) {
            err << out.name << ": " << e.numbered() << '\n';
            return 1;
        }
    }
    return 0;
}
