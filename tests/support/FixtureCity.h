#pragma once

#include <QString>
#include <optional>

struct sqlite3;

// A tiny directory in a folder: test.db, st.db and local.db with every table,
// and only the rows a test adds. Statements are the test's own and must not
// fail: a failing one stops the test with SQLite's message.
class CFixtureCity {
public:
    struct Filial {
        int id = 0;
        int orgId = 0; // 0: same as the filial id
        QString name;
        int streetId = 0;
        std::optional<int> metroId;
        QString house;
        QString korpus;
        QString office;
        int hasQuot = 0;
        QString workTime;
        int orgVip = 0;
        QString site;
        QString mail;
        QString notes;
        QString orgName; // empty: the filial's name
        QString orgNotes;
        int coordId = 0;
        int addrSeq = 0;
        int metroSeq = 0;
        int addrMetroSeq = 0;
        QString index;
    };

    // Creates the three files in dir (withLocalTables false leaves local.db
    // without its tables, as an old or foreign file would be).
    explicit CFixtureCity(const QString& dir, bool withLocalTables = true);
    ~CFixtureCity();
    CFixtureCity(const CFixtureCity&) = delete;
    CFixtureCity& operator=(const CFixtureCity&) = delete;

    QString dir() const { return m_dir; }
    QString dbPath() const;

    void main(const QString& sql);
    void st(const QString& sql);
    void local(const QString& sql);

    CFixtureCity& streetPrefix(int id, const QString& name);
    CFixtureCity& street(int id, const QString& name, int prefix = 0);
    CFixtureCity& metro(int id, const QString& name);
    CFixtureCity& filial(const Filial& f);
    // digits: the subscriber number as dialled ("3451200"); code absent for
    // the city's own code.
    CFixtureCity& phone(int filialId, std::optional<int> code, const QString& digits);
    // Also creates st.rubrika<id>.
    CFixtureCity& rubric(int id, const QString& name, int count = 0, const QString& index = {});
    // Also creates st.podrubrika<id>.
    CFixtureCity& subrubric(int id, int rubricId, const QString& name, bool brand = false,
                            int count = 0);
    CFixtureCity& inRubric(int rubricId, int filialId, int rate = 0, int vip = 0);
    CFixtureCity& inSubrubric(int subId, int filialId, int rate = 0, int vip = 0);
    CFixtureCity& keyword(int id, const QString& name);
    CFixtureCity& filialKeyword(int filialId, int keywordId);
    CFixtureCity& version(int ver);

private:
    void run(sqlite3* db, const QString& sql);

    QString m_dir;
    sqlite3* m_main = nullptr;
    sqlite3* m_st = nullptr;
    sqlite3* m_local = nullptr;
};
