// zorvik-query: the directory's search from a shell, over the same core as
// the search page, for people who script the directory and for tests.

#include "BoxOutput.h"
#include "QueryOutput.h"
#include "ServicesOutput.h"
#include "ToolOutput.h"
#include "cardmodel/CardData.h"
#include "cardmodel/CityServices.h"
#include "cardmodel/ContactShare.h"
#include "config/AbsentDirectory.h"
#include "config/GlobalSettings.h"
#include "data/ConnectionHardening.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListSql.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"
#include "listing/RowTexts.h"
#include "listing/SearchCriteria.h"
#include "platform/NativePath.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "text/DbTexts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

// The numbers are part of what scripts rely on and are repeated in the exit status paragraph of
// kUsage, so the two change together.
constexpr int kExitOk = 0;
constexpr int kExitNothingToSearch = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDatabase = 3;
constexpr int kExitSearchFailed = 4;
// The rows of the box's page.
constexpr int kBoxRows = 50;

// The text holds Cyrillic as UTF-8 bytes: --help sends them out as they are, while the usage error
// path decodes them into a QString first. The "at most 50 rows" in it is kBoxRows written out by
// hand.
const char kUsage[] =
    "Usage: zorvik-query [--db FILE] [--data-dir DIR]\n"
    "                    [--name TEXT] [--street ID] [--house TEXT] [--korpus TEXT]\n"
    "                    [--office TEXT] [--metro ID] [--phone TEXT] [--rubric ID]\n"
    "                    [--subrubric ID] [--brand ID] [--keywords TEXT]\n"
    "                    [--sort rating,address,metro] [--format tsv|json] [--explain]\n"
    "                    [--limit N] [--open-at YYYY-MM-DDTHH:MM | --open-now]\n"
    "       zorvik-query [--db FILE] [--data-dir DIR] --services [--format tsv|json]\n"
    "       zorvik-query [--db FILE] [--data-dir DIR] --text TEXT [--limit N]\n"
    "                    [--format tsv|json]\n"
    "       zorvik-query [--db FILE] [--data-dir DIR] --vcard ID\n"
    "\n"
    "Searches the city directory as the search page does. Every option given is a\n"
    "checked criterion with that value; --street -1 and --metro -1 stand for a typed\n"
    "text that selects no entry. Prints one line per filial in list order:\n"
    "rate, vip, filial id, name and address, separated by tabs; a tab, line feed,\n"
    "carriage return or backslash inside a text is written as \\t, \\n, \\r or \\\\.\n"
    "Options take their value as --opt VALUE or --opt=VALUE.\n"
    "\n"
    "  --db FILE        directory file (default: the DBPath setting of zorvik,\n"
    "                   test.db in the data folder unless set to another file)\n"
    "  --data-dir DIR   folder of st.db and local.db (default: the program folder;\n"
    "                   ~/.local/share/Zorvik for an installed copy)\n"
    "  --keywords TEXT  keywords separated by \";\"\n"
    "  --sort KEYS      extra sort keys before the name: rating, address, metro\n"
    "  --format FORMAT  tsv (the default) or json: an array of objects with rate,\n"
    "                   vip, filial_id, name, address, telephones (as the card\n"
    "                   shows them), hours (text, short, days: Monday first),\n"
    "                   open (true, false, or null when the hours are unknown)\n"
    "                   and status (the card's line, such as \"Открыто до 21:00\";\n"
    "                   empty when unknown), both at --open-at or now\n"
    "  --open-at TIME   only filials open at that local time (YYYY-MM-DDTHH:MM);\n"
    "                   a directory without hours as data lists none\n"
    "  --open-now       the same at the present moment (\"Открыто сейчас\")\n"
    "  --vcard ID       print the filial's contact as a vCard 4.0 instead of\n"
    "                   searching\n"
    "  --explain        print the query text, \"kind N\" and the full statement\n"
    "                   instead of running the search\n"
    "  --limit N        print only the first N rows, read as the list page reads\n"
    "                   them: a page at a time in list order, without running the\n"
    "                   whole search when the directory allows\n"
    "  --services       print the city information page instead of searching: one\n"
    "                   line per telephone with the section (the page's framed\n"
    "                   entry, 1 first), the service, the number as shown and as\n"
    "                   dialled (empty when it is no number); a service without\n"
    "                   telephones is one line with both empty. With --format\n"
    "                   json: an array of objects with section, name and\n"
    "                   telephones (shown, dialled)\n"
    "  --text TEXT      search as the one search box does instead: one line per\n"
    "                   row in the box's order with kind (rubric, subrubric,\n"
    "                   brand, filial, street, keyword, phone), id, name,\n"
    "                   address (filials and telephones) and detail (a street's\n"
    "                   house, a telephone's number); at most 50 rows unless\n"
    "                   --limit says. Text searched instead (another keyboard\n"
    "                   layout, one typo) is named on stderr. With --format json:\n"
    "                   an array of objects with those names\n"
    "  --help           print this text\n"
    "\n"
    "Exit status: 0 done (also with no rows), 1 nothing to search for, 2 bad\n"
    "arguments, 3 the database cannot be opened or its st.db and local.db not\n"
    "attached, 4 the search (or the city page) failed (the database busy, damaged\n"
    "or missing a table; SQLite's message is printed).\n";

using CToolOutput::write;

enum class Format { Tsv, Json };

// Filled by parse and read by main. The mode is not stored as one value: services, text and vcard
// each choose one, and with none of them set the run is a search by criteria.
struct Options {
    CSearchCriteria criteria;
    // Empty stands for "not given" here and in dataDir; main then takes the path from the settings
    // or the program folder.
    QString db;
    QString dataDir;
    SortKeys sortBits = SortKey::Name;
    Format format = Format::Tsv;
    bool explain = false;
    bool help = false;
    bool services = false;
    // Optional, because --text with an empty value still chooses the box search, which an empty
    // string alone could not tell from an absent option.
    std::optional<QString> text;
    // Optional, because 0 is a limit a user may give and must differ from no limit at all.
    std::optional<int> limit;
    std::optional<int> vcard;
};

// Takes a decimal int with its sign, so the -1 of --street and --metro gets through. Empty text,
// "12a" and a number too large for int give nullopt, which the callers turn into an error text.
std::optional<int> parseId(const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

std::optional<SortKeys> parseSort(const QString& text) {
    // The name key is the base of every sort, so the "name" key is accepted below but adds
    // nothing.
    SortKeys bits = SortKey::Name;
    // Keys become bits, so their order and repeats do not matter: "metro, rating" and
    // "rating,metro" give the same set. An empty part is skipped, as in "rating,,metro", but a
    // part of blanks alone trims to nothing, matches no key and fails the whole list.
    for (const QString& key : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString k = key.trimmed();
        if (k == QLatin1String("rating"))
            bits |= SortKey::Rating;
        else if (k == QLatin1String("address"))
            bits |= SortKey::Address;
        else if (k == QLatin1String("metro"))
            bits |= SortKey::Metro;
        else if (k != QLatin1String("name"))
            return std::nullopt;
    }
    return bits;
}

// The last of a repeated option wins.
bool given(const QCommandLineParser& parser, const char* name, QString* value) {
    const QString n = QLatin1String(name);
    // parser.value gives an empty string both for an absent option and for --name=, so presence is
    // asked first. When the option is absent, *value keeps what it held.
    if (!parser.isSet(n))
        return false;
    *value = parser.value(n);
    return true;
}

// The search fields; an error text for an id that is no number.
QString parseCriteria(const QCommandLineParser& parser, CSearchCriteria& c) {
    QString value;
    // Pairs an option name with the criterion it fills. A name added here must also stand in the
    // withValue list of parse, or the parser does not know the option.
    const struct {
        const char* name;
        CSearchCriteria::Text* field;
    } texts[] = {{"name", &c.m_name},     {"house", &c.m_house}, {"korpus", &c.m_korpus},
                 {"office", &c.m_office}, {"phone", &c.m_phone}, {"keywords", &c.m_keywords}};
    for (const auto& t : texts) {
        if (given(parser, t.name, &value)) {
            // Checked even when the value is empty. The run then passes main's test of anyChecked,
            // and whether there is anything to search by is answered later by m_nothingFilled of
            // the built query.
            t.field->m_checked = true;
            t.field->m_text = value;
        }
    }
    const struct {
        const char* name;
        CSearchCriteria::Choice* field;
    } choices[] = {{"street", &c.m_street}, {"metro", &c.m_metro}};
    for (const auto& ch : choices) {
        if (!given(parser, ch.name, &value))
            continue;
        const std::optional<int> id = parseId(value);
        ch.field->m_checked = true;
        ch.field->m_text = value;
        // The field has no empty state for its id, so -1 stands for "no entry selected". A value
        // that is no number also gets -1 for a moment, but the error returned just below ends the
        // run before a search could use it.
        ch.field->m_id = id.value_or(-1);
        if (!id)
            return QStringLiteral("--%1 needs a number, not \"%2\"").arg(ch.name, value);
    }
    const struct {
        const char* name;
        CSearchCriteria::Selection* field;
    } selections[] = {
        {"rubric", &c.m_rubric}, {"subrubric", &c.m_subrubric}, {"brand", &c.m_brand}};
    for (const auto& s : selections) {
        if (!given(parser, s.name, &value))
            continue;
        s.field->m_checked = true;
        s.field->m_id = parseId(value);
        if (!s.field->m_id)
            return QStringLiteral("--%1 needs a number, not \"%2\"").arg(s.name, value);
    }
    // An empty text means success for this function and for the other parse functions; parse stops
    // at the first text that is not empty.
    return {};
}

// How the rows are sorted, limited and printed.
QString parseOutput(const QCommandLineParser& parser, Options& o) {
    QString value;
    if (given(parser, "sort", &value)) {
        // An absent --sort leaves sortBits at its default, the name key alone.
        const std::optional<SortKeys> bits = parseSort(value);
        if (!bits)
            return QStringLiteral("--sort takes rating, address and metro, not %1").arg(value);
        o.sortBits = *bits;
    }
    if (given(parser, "limit", &value)) {
        bool ok = false;
        o.limit = value.toInt(&ok);
        // toInt gives 0 for text that is no number, so only the flag tells "abc" from a real 0.
        // Zero passes; -5 is refused.
        if (!ok || *o.limit < 0)
            return QStringLiteral("--limit needs a whole number, not \"%1\"").arg(value);
    }
    if (given(parser, "format", &value)) {
        if (value == QLatin1String("tsv"))
            o.format = Format::Tsv;
        else if (value == QLatin1String("json"))
            o.format = Format::Json;
        else
            return QStringLiteral("--format takes tsv or json, not %1").arg(value);
    }
    return {};
}

// --open-at and --open-now: the "Открыто сейчас" criterion and its moment.
QString parseOpen(const QCommandLineParser& parser, CSearchCriteria& c) {
    QString value;
    // Asked before --open-at is looked at, so that giving both is refused whichever came first on
    // the command line.
    const bool now = parser.isSet(QStringLiteral("open-now"));
    if (given(parser, "open-at", &value)) {
        if (now)
            return QStringLiteral("--open-at and --open-now exclude each other");
        // The pattern has no zone, so the result is in local time. Text that does not fit it
        // entirely, such as a date without a time, or a date that does not exist, such as 30
        // February, gives an invalid QDateTime and the error below.
        c.m_openNow.m_at = QDateTime::fromString(value, QStringLiteral("yyyy-MM-ddTHH:mm"));
        if (!c.m_openNow.m_at.isValid())
            return QStringLiteral("--open-at needs YYYY-MM-DDTHH:MM, not \"%1\"").arg(value);
        c.m_openNow.m_checked = true;
    } else if (now) {
        // The clock is read once here. main takes the same moment for the rows it prints, so the
        // choice of filials and their "open" values cannot fall on two sides of a closing time.
        c.m_openNow.m_at = QDateTime::currentDateTime();
        c.m_openNow.m_checked = true;
    }
    return {};
}

// Returns an error text, empty when the arguments are sound.
QString parse(const QStringList& args, Options& o) {
    QCommandLineParser parser;
    // A single dash introduces one-letter options, so -h works and the long names need two dashes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption explain(QStringLiteral("explain"));
    const QCommandLineOption services(QStringLiteral("services"));
    parser.addOption(QCommandLineOption(QStringLiteral("open-now")));
    parser.addOption(help);
    parser.addOption(explain);
    parser.addOption(services);
    const QStringList withValue = {
        QStringLiteral("db"),       QStringLiteral("data-dir"),  QStringLiteral("name"),
        QStringLiteral("street"),   QStringLiteral("house"),     QStringLiteral("korpus"),
        QStringLiteral("office"),   QStringLiteral("metro"),     QStringLiteral("phone"),
        QStringLiteral("rubric"),   QStringLiteral("subrubric"), QStringLiteral("brand"),
        QStringLiteral("keywords"), QStringLiteral("sort"),      QStringLiteral("format"),
        QStringLiteral("limit"),    QStringLiteral("text"),      QStringLiteral("open-at"),
        QStringLiteral("vcard")};
    // An option registered with a value name takes the next argument as its value even when that
    // begins with a dash; this is what lets --street -1 work without an equals sign.
    for (const QString& name : withValue)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    // parse returns to the caller on a bad option, where QCommandLineParser's process would end
    // the program itself with status 1, which here means nothing to search for.
    if (!parser.parse(args))
        return parser.errorText();
    // Catches a value left without quotes: --name Big Shop takes "Big" as the name and leaves
    // "Shop" over.
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());

    // Reading the flag does not end the parsing: an error found further down still wins over
    // --help, because main looks at the error text first.
    o.help = parser.isSet(help);
    o.explain = parser.isSet(explain);
    o.services = parser.isSet(services);
    QString value;
    if (given(parser, "db", &value))
        o.db = value;
    if (given(parser, "data-dir", &value))
        o.dataDir = value;
    if (given(parser, "text", &value))
        o.text = value;
    // The criteria, output and opening options are read before the modes, because the conflict
    // checks below ask anyChecked and o.limit, which must have their final values by then.
    if (QString error = parseCriteria(parser, o.criteria); !error.isEmpty())
        return error;
    if (QString error = parseOutput(parser, o); !error.isEmpty())
        return error;
    if (QString error = parseOpen(parser, o.criteria); !error.isEmpty())
        return error;
    if (given(parser, "vcard", &value)) {
        o.vcard = parseId(value);
        if (!o.vcard)
            return QStringLiteral("--vcard needs a number, not \"%1\"").arg(value);
        if (o.criteria.anyChecked() || o.services || o.explain || o.limit)
            return QStringLiteral("--vcard takes no search options");
    }
    // --sort is asked of the parser and not of sortBits, because "--sort name" leaves the same
    // bits as no --sort at all. --format is not refused, since the page has both forms.
    if (o.services &&
        (o.criteria.anyChecked() || o.explain || o.limit || parser.isSet(QStringLiteral("sort"))))
        return QStringLiteral("--services takes no search options");
    // --limit is left out of this test on purpose of use: the box search takes it in place of its
    // 50 rows. The sort option is again asked of the parser.
    if (o.text && (o.services || o.criteria.anyChecked() || o.explain ||
                   parser.isSet(QStringLiteral("sort"))))
        return QStringLiteral("--text takes no other search options");
    return {};
}

// A search that could not be read is not an empty result.
int searchFailed(const CDbStatus& status) {
    write(stderr, QStringLiteral("zorvik-query: the search failed: %1\n").arg(status.message));
    return kExitSearchFailed;
}

// One filial's contact as the card's "Сохранить vCard" writes it.
int printVCard(CDatabase& db, int filialId) {
    // The query does two jobs: it fetches the vip number that loading the card needs, and it shows
    // whether the id exists. The join is an inner one, so a filial whose organisation has no row
    // counts as not found too.
    const CDbValue<int> vip = db.readInt(CDatabase::format(
        "select o.org_is_vip from filial_sprav a inner join org_name_sprav o on (a.org_id = "
        "o.org_id) where a.filial_id = %d;",
        filialId));
    // A failed read and a read without a row are separate answers, and the failure is tested first
    // so that a busy or damaged database is not reported as an unknown id.
    if (!vip.ok())
        return searchFailed(vip.status());
    if (!vip.found()) {
        write(stderr, QStringLiteral("zorvik-query: no filial %1\n").arg(filialId));
        // An unknown id ends with the same exit status as a failed read; the message on stderr
        // tells them apart.
        return kExitSearchFailed;
    }
    CCardData card;
    card.load(db, filialId, VipRules::fromNumber(vip.value()));
    // The card keeps the failure of its reads to itself, so it has to be asked before the card is
    // used; otherwise a partly filled contact could be printed with exit status 0.
    if (!card.readFailure().ok())
        return searchFailed(card.readFailure());
    // The value nests two answers: the status says whether the read worked, and the optional
    // inside may be empty without that being an error. It goes to vcard as it is.
    const CDbValue<std::optional<CContactShare::Place>> place = CContactShare::place(db, filialId);
    if (!place.ok())
        return searchFailed(place.status());
    const QByteArray text = CContactShare::vcard(card, place.value());
    // The vCard is already a byte array, so it is written by its length and not through write,
    // which takes a QString.
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return kExitOk;
}

// The rows as they are read; a row whose texts cannot be read ends the
// output there, and the search counts as failed.
CDbStatus printRows(CDatabase& db, CDbZapisArray& rows, Format format, const QDateTime& at) {
    // JSON is built whole before anything is written, so a failure leaves stdout empty and never
    // half an array. The tab-separated form below writes line by line, and lines already out stay
    // out. The moment `at` matters to JSON alone.
    if (format == Format::Json) {
        const CDbValue<QString> text = CQueryOutput::json(db, rows, at);
        if (text.ok())
            write(stdout, text.value());
        return text.status();
    }
    for (CDbZapis& row : rows) {
        const CDbValue<QString> line = CQueryOutput::tsvLine(db, row);
        if (!line.ok())
            return line.status();
        write(stdout, line.value());
    }
    return {};
}

// The city information page as the program shows it; an empty page says
// so on stderr, as the page says it in place of its sheet.
int printServices(CDatabase& db, bool json) {
    QString out;
    qsizetype services = 0;
    const CDbStatus read = CServicesOutput::print(db, json, out, services);
    // The text is written after this test, so a page that could not be read puts nothing on
    // stdout.
    if (!read.ok()) {
        write(stderr, QStringLiteral("zorvik-query: the city information page could not be "
                                     "read: %1\n")
                          .arg(read.message));
        return kExitSearchFailed;
    }
    write(stdout, out);
    // stdout has had its text by now, an empty array in the case of JSON, so a script can still
    // parse it. An empty page is no failure and exits with 0.
    if (services == 0)
        write(stderr, CCityServices::nothingToShow() + QLatin1Char('\n'));
    // Only reads ran: an end that fails loses nothing.
    (void)db.endStanding();
    return kExitOk;
}

// The one search box's rows; a read that failed is no empty answer.
int printBox(CDatabase& db, const QString& text, int limit, bool json) {
    QString out;
    QString note;
    const COneBoxResult result = CBoxOutput::print(db, text, limit, json, out, note);
    // Tested before the rows are written, so a failed search leaves stdout empty.
    if (!result.status.ok())
        return searchFailed(result.status);
    write(stdout, out);
    // The note goes to stderr to keep stdout to rows or JSON alone.
    if (!note.isEmpty())
        write(stderr, QStringLiteral("zorvik-query: ") + note + QLatin1Char('\n'));
    (void)db.endStanding();
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QString error = parse(CNativePath::arguments(argc, argv), o);
    // Bad arguments are answered before --help and before any database file is looked at.
    if (!error.isEmpty())
        return CToolOutput::usageError("zorvik-query", error, QString::fromUtf8(kUsage),
                                       kExitUsage);
    if (o.help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    // No mode and no criterion was given. --sort, --limit, --format and --explain do not count,
    // since they need a search to act on.
    if (!o.services && !o.text && !o.vcard && !o.criteria.anyChecked()) {
        write(stderr, QStringLiteral("Для поиска не отмечено ни одно поле\n"));
        return kExitNothingToSearch;
    }

    // The override has to be in place before path() is asked, and before mainDbFile, whose default
    // lies in the data folder.
    if (!o.dataDir.isEmpty())
        CProgramFolder::setOverride(o.dataDir);
    const QString folder = CProgramFolder::path();
    // The settings are consulted just when --db is absent or empty.
    const QString dbPath = o.db.isEmpty() ? CGlobalSettings::mainDbFile(CSettingsStore()) : o.db;

    // Asked before the open, so that an absent directory gets a message of its own instead of the
    // error text of a failed open.
    if (const auto absent = CAbsentDirectory::of(dbPath);
        absent != CAbsentDirectory::What::Present) {
        write(stderr, QStringLiteral("zorvik-query: ") +
                          CAbsentDirectory::toolMessage(absent, dbPath, folder));
        return kExitNoDatabase;
    }
    CDatabase db;
    if (!db.open(dbPath)) {
        // For a path that is too long, the reason is named in place of the database's own last
        // error.
        const QString why =
            CDbPathLimit::tooLong(dbPath) ? CDbPathTexts::tooLong(dbPath) : db.lastError();
        write(stderr, QStringLiteral("zorvik-query: cannot open the database %1: %2\n")
                          .arg(QDir::toNativeSeparators(dbPath), why));
        return kExitNoDatabase;
    }
    // A failed attach ends the run for the three modes as well as for the search, before any of
    // them reads.
    if (const CDbStatus attached = db.attachDefaults(folder); !attached.ok()) {
        write(stderr, QStringLiteral("zorvik-query: cannot attach st.db and local.db of %1: %2\n")
                          .arg(QDir::toNativeSeparators(folder), attached.message));
        return kExitNoDatabase;
    }

    // The three modes return their own exit status, so the code after them is the search by
    // criteria, with at least one criterion checked.
    if (o.services)
        return printServices(db, o.format == Format::Json);
    // value_or replaces an absent limit alone: --limit 0 stays 0 and does not become 50.
    if (o.text)
        return printBox(db, *o.text, o.limit.value_or(kBoxRows), o.format == Format::Json);
    if (o.vcard)
        return printVCard(db, *o.vcard);
    // The moment "open" and "status" speak of.
    const QDateTime at =
        o.criteria.m_openNow.m_checked ? o.criteria.m_openNow.m_at : QDateTime::currentDateTime();

    CQueryBuilder builder(db);
    const CSearchQuery query = builder.build(o.criteria);
    // Reached by criteria that are checked but hold nothing to search by. This is a matter of
    // arguments, so it exits with 1 and is tested before the failure below, which exits with 4.
    if (query.m_nothingFilled) {
        write(stderr, QStringLiteral("Для поиска не заполнено ни одно поле\n"));
        return kExitNothingToSearch;
    }

    // The builder works on the database and can fail itself; its query must then be neither run
    // nor explained.
    if (!query.m_failure.ok())
        return searchFailed(query.m_failure);
    const CListQuery list = CListQuery::search(query);
    // Tested before the limit, so --explain together with --limit prints the statement and reads
    // no rows.
    if (o.explain) {
        write(stdout, QString::fromUtf8(CListSql::explain(list.source(), o.sortBits)));
    } else if (o.limit) {
        CListRows rows;
        if (const CDbStatus opened = rows.open(db, list, o.sortBits); !opened.ok())
            return searchFailed(opened);
        // first returns rows and not a status. The failure of a page is kept in the list object
        // and must be asked before printing, or a cut-off list would pass for a complete answer.
        CDbZapisArray first = rows.first(*o.limit);
        if (!rows.pageFailure().ok())
            return searchFailed(rows.pageFailure());
        if (const CDbStatus printed = printRows(db, first, o.format, at); !printed.ok())
            return searchFailed(printed);
    } else {
        CDbZapisArray rows;
        // The whole result is read into memory before the first line is printed, so a failure of
        // this read leaves stdout empty.
        if (const CDbStatus read = list.requery(db, o.sortBits, rows); !read.ok())
            return searchFailed(read);
        // Printing reads the texts of the rows from the database, so it can fail although the list
        // itself was read.
        if (const CDbStatus printed = printRows(db, rows, o.format, at); !printed.ok())
            return searchFailed(printed);
    }
    // Only reads ran: an end that fails loses nothing.
    (void)db.endStanding();
    return kExitOk;
}
