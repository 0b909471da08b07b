/*
 * Finds out with stat() whether a directory file, or already the folder for it, is missing, and
 * builds the text that says so. of() gives the verdict; message() and toolMessage() take it with
 * the same path and add the commands that build a city into the data folder. Nothing is cached, so
 * a verdict holds only for the moment it was taken.
 */
#include "config/AbsentDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

// A folder with blanks is quoted so that the command can be copied whole.
QString shown(const QString& path) {
    QString text = QDir::toNativeSeparators(path);
    if (text.contains(QLatin1Char(' ')))
        text = QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

// A relative path is resolved against the current folder: for "city.db" this gives the working
// directory, so a message names a full path.
QString folderOf(const QString& dbPath) {
    return QFileInfo(dbPath).absolutePath();
}

} // namespace

namespace CAbsentDirectory {

What of(const QString& dbPath) {
    struct stat st = {};
    const QByteArray file = QFile::encodeName(dbPath);
    // errno is read only after stat() has failed. Just ENOENT and ENOTDIR prove absence; another
    // failure, such as EACCES, counts as Present.
    if (::stat(file.constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR))
        return What::Present;
    const QByteArray folder = QFile::encodeName(folderOf(dbPath));
    // S_ISDIR matters when a plain file stands where the folder should be: that ends as NoFolder.
    if (::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return What::NoFile;
    return What::NoFolder;
}

QString message(What what, const QString& dbPath, const QString& dataFolder) {
    const QString missing =
        what == What::NoFolder
            ? QStringLiteral("Справочник не найден: папки %1 нет.").arg(shown(folderOf(dbPath)))
            : QStringLiteral("Справочник не найден: в папке %1 нет файла %2.")
                  .arg(shown(folderOf(dbPath)), QFileInfo(dbPath).fileName());
    // arg() binds to the second literal alone, so a "%1" in a folder's name inside missing stays
    // as it is.
    return missing +
           QStringLiteral("\n\nОбновление базы данных его не создаст: справочник сначала "
                          "собирают. Пробный город создаёт команда\n"
                          "    zorvik-gen --out %1\n\n"
                          "Справочник своего города можно собрать из выгрузки OpenStreetMap "
                          "(файл .osm.pbf) командой\n"
                          "    zorvik-import --out %1 ФАЙЛ.osm.pbf\n\n"
                          "Затем запустите Zorvik снова.")
               .arg(shown(dataFolder));
}

QString toolMessage(What what, const QString& dbPath, const QString& dataFolder) {
    const QString missing = what == What::NoFolder
                                ? QStringLiteral("no directory: the folder %1 does not exist")
                                      .arg(shown(folderOf(dbPath)))
                                : QStringLiteral("no directory: the folder %1 holds no %2")
                                      .arg(shown(folderOf(dbPath)), QFileInfo(dbPath).fileName());
    return missing + QStringLiteral(".\nAn update cannot make one. Make the demo city with\n"
                                    "    zorvik-gen --out %1\n"
                                    "or a city from an OpenStreetMap extract with\n"
                                    "    zorvik-import --out %1 EXTRACT.osm.pbf\n")
                         .arg(shown(dataFolder));
}

} // namespace CAbsentDirectory
