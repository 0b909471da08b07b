// zorvik-query: the directory's search from a shell, over the same core as
// the search page, for people who script the directory and for tests.

#include "app/GlobalSettings.h"
#include "data/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "results/DbZapis.h"
#include "results/ListQuery.h"
#include "results/ListState.h"
#include "results/RowTexts.h"
#include "search/QueryBuilder.h"
#include "search/SearchCriteria.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNothingToSearch = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDatabase = 3;

const char kUsage[] =
    "Usage: zorvik-query [--db FILE] [--data-dir DIR]\n"
    "                    [--name TEXT] [--street ID] [--house TEXT] [--korpus TEXT]\n"
    "                    [--office TEXT] [--metro ID] [--phone TEXT] [--rubric ID]\n"
    "                    [--subrubric ID] [--brand ID] [--keywords TEXT]\n"
    "                    [--sort rating,address,metro] [--explain]\n"
    "\n"
    "Searches the city directory as the search page does. Every option given is a\n"
    "checked criterion with that value; --street -1 and --metro -1 stand for a typed\n"
    "text that selects no entry. Prints one line per filial in list order:\n"
    "rate, vip, filial id, name and address, separated by tabs.\n"
    "\n"
    "  --db FILE        directory file (default: the DBPath setting of zorvik,\n"
    "                   test.db in the data folder unless set to another file)\n"
    "  --data-dir DIR   folder of st.db and local.db (default: the program folder)\n"
    "  --keywords TEXT  keywords separated by \";\"\n"
    "  --sort KEYS      extra sort keys before the name: rating, address, metro\n"
    "  --explain        print the query text, \"kind N\" and the full statement\n"
    "                   instead of running the search\n"
    "  --help           print this text\n"
    "\n"
    "Exit status: 0 done (also with no rows), 1 nothing to search for, 2 bad\n"
    "arguments, 3 the database cannot be opened.\n";

void write(FILE* to, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), to);
}

int usageError(const QString& why) {
    write(stderr, QStringLiteral("zorvik-query: %1\n\n").arg(why));
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

struct Options {
    CSearchCriteria criteria;
    QString db;
    QString dataDir;
    int sortBits = CListState::kSortName;
    bool explain = false;
    bool help = false;
};

std::optional<int> parseId(const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

std::optional<int> parseSort(const QString& text) {
    int bits = CListState::kSortName;
    for (const QString& key : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString k = key.trimmed();
        if (k == QLatin1String("rating"))
            bits |= CListState::kSortRating;
        else if (k == QLatin1String("address"))
            bits |= CListState::kSortAddress;
        else if (k == QLatin1String("metro"))
            bits |= CListState::kSortMetro;
        else if (k != QLatin1String("name"))
            return std::nullopt;
    }
    return bits;
}

// Returns an error text, empty when the arguments are sound.
QString parse(const QStringList& args, Options& o) {
    CSearchCriteria& c = o.criteria;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString opt = args[i];
        std::optional<QString> inlineValue;
        const qsizetype eq = opt.indexOf(QLatin1Char('='));
        if (opt.startsWith(QLatin1String("--")) && eq > 2) {
            inlineValue = opt.mid(eq + 1);
            opt = opt.left(eq);
        }
        if (opt == QLatin1String("--help") || opt == QLatin1String("-h")) {
            o.help = true;
            continue;
        }
        if (opt == QLatin1String("--explain")) {
            o.explain = true;
            continue;
        }
        static const QStringList withValue = {
            QStringLiteral("--db"),       QStringLiteral("--data-dir"),  QStringLiteral("--name"),
            QStringLiteral("--street"),   QStringLiteral("--house"),     QStringLiteral("--korpus"),
            QStringLiteral("--office"),   QStringLiteral("--metro"),     QStringLiteral("--phone"),
            QStringLiteral("--rubric"),   QStringLiteral("--subrubric"), QStringLiteral("--brand"),
            QStringLiteral("--keywords"), QStringLiteral("--sort")};
        if (!withValue.contains(opt))
            return QStringLiteral("unknown option %1").arg(args[i]);
        QString value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size())
                return QStringLiteral("%1 needs a value").arg(opt);
            value = args[++i];
        }

        auto text = [&](CSearchCriteria::Text& t) {
            t.m_checked = true;
            t.m_text = value;
        };
        auto choice = [&](CSearchCriteria::Choice& ch) -> bool {
            const std::optional<int> id = parseId(value);
            ch.m_checked = true;
            ch.m_text = value;
            ch.m_id = id.value_or(-1);
            return id.has_value();
        };
        auto selection = [&](CSearchCriteria::Selection& s) -> bool {
            s.m_checked = true;
            s.m_id = parseId(value);
            return s.m_id.has_value();
        };
        bool ok = true;
        if (opt == QLatin1String("--db"))
            o.db = value;
        else if (opt == QLatin1String("--data-dir"))
            o.dataDir = value;
        else if (opt == QLatin1String("--name"))
            text(c.m_name);
        else if (opt == QLatin1String("--house"))
            text(c.m_house);
        else if (opt == QLatin1String("--korpus"))
            text(c.m_korpus);
        else if (opt == QLatin1String("--office"))
            text(c.m_office);
        else if (opt == QLatin1String("--phone"))
            text(c.m_phone);
        else if (opt == QLatin1String("--keywords"))
            text(c.m_keywords);
        else if (opt == QLatin1String("--street"))
            ok = choice(c.m_street);
        else if (opt == QLatin1String("--metro"))
            ok = choice(c.m_metro);
        else if (opt == QLatin1String("--rubric"))
            ok = selection(c.m_rubric);
        else if (opt == QLatin1String("--subrubric"))
            ok = selection(c.m_subrubric);
        else if (opt == QLatin1String("--brand"))
            ok = selection(c.m_brand);
        else if (opt == QLatin1String("--sort")) {
            const std::optional<int> bits = parseSort(value);
            if (!bits)
                return QStringLiteral("--sort takes rating, address and metro, not %1").arg(value);
            o.sortBits = *bits;
        }
        if (!ok)
            return QStringLiteral("%1 needs a number, not \"%2\"").arg(opt, value);
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QString error = parse(app.arguments(), o);
    if (!error.isEmpty())
        return usageError(error);
    if (o.help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (!o.criteria.anyChecked()) {
        write(stderr, QStringLiteral("Для поиска не отмечено ни одно поле\n"));
        return kExitNothingToSearch;
    }

    if (!o.dataDir.isEmpty())
        CProgramFolder::setOverride(o.dataDir);
    const QString folder = CProgramFolder::path();
    const QString dbPath = o.db.isEmpty() ? CGlobalSettings::mainDbFile(CSettingsStore()) : o.db;

    CDatabase db;
    if (!db.open(dbPath)) {
        write(stderr, QStringLiteral("zorvik-query: cannot open the database %1: %2\n")
                          .arg(QDir::toNativeSeparators(dbPath), db.lastError()));
        return kExitNoDatabase;
    }
    db.attachDefaults(folder);

    CQueryBuilder builder(db);
    const CSearchQuery query = builder.build(o.criteria);
    if (query.m_nothingFilled) {
        write(stderr, QStringLiteral("Для поиска не заполнено ни одно поле\n"));
        return kExitNothingToSearch;
    }

    const CListQuery list(query.m_text.toUtf8(), query.m_kind);
    if (o.explain) {
        write(stdout, query.m_text + QLatin1Char('\n'));
        write(stdout, QStringLiteral("kind %1\n").arg(query.m_kind));
        write(stdout, QString::fromUtf8(list.statement(o.sortBits)) + QLatin1Char('\n'));
    } else {
        list.requery(db, o.sortBits);
        for (CDbZapis& row : dbZapisArray()) {
            const QString name = CRowTexts::name(db, row.filialId());
            const QString address = CRowTexts::address(db, row);
            write(stdout, QStringList{row.m_rate, row.m_vip, row.m_filialId, name, address}.join(
                              QLatin1Char('\t')) +
                              QLatin1Char('\n'));
        }
    }
    db.endStanding();
    return kExitOk;
}
