/*
 * Saves a filial's ratings and note through CLocalEdits and reads back with SQL what reached the
 * directory tables, the list tables in st and the change journals in l. Edits are handed over
 * first and become visible to other connections only with commit(), which one test proves through
 * a second connection. A later save uses a new CLocalEdits and must renew the journal rows already
 * there.
 */
#include "data/LocalEdits.h"
#include "CitySession.h"

namespace {

class LocalEditsTest : public CitySessionTest {
protected:
    // Filial 1 stands in three rubrics. Rubric 20 has two subrubrics, 21 and 22, while 30 has
    // none, so a save also meets an empty subrubric list.
    void SetUp() override {
        m_city.filial({.id = 1, .name = "А", .notes = "старая"});
        m_city.rubric(10, "Аптеки").rubric(20, "Оптика").rubric(30, "Юристы");
        m_city.inRubric(10, 1, 2).inRubric(20, 1, 4).inRubric(30, 1, 6);
        m_city.subrubric(11, 10, "Ночные").subrubric(21, 20, "Очки");
        m_city.subrubric(22, 20, "Линзы Plus", true);
        m_city.inSubrubric(11, 1).inSubrubric(21, 1).inSubrubric(22, 1);
    }
    // Each entry is a rubric, its rating and the subrubrics that share it: ratings(2, 9, 6) gives
    // 2 to 10 and 11, 9 to 20 and 21, and 6 to 30 alone.
    QList<CLocalEdits::Rating> ratings(int a, int b, int c) {
        return {{10, a, {11}}, {20, b, {21}}, {30, c, {}}};
    }
    // The id is put in as text because it can be part of a table name (st.rubrika20), which SQL
    // cannot bind as a parameter. The fallback of -1 matches no rating expected here.
    int rate(const char* sqlFmt, int id) {
        return db().readInt(QByteArray(sqlFmt).replace("%d", QByteArray::number(id))).valueOr(-1);
    }
    QString note() {
        return db()
            .readText("select filial_notes from filial_sprav where filial_id = 1;")
            .valueOr(QString());
    }
};

TEST_F(LocalEditsTest, RatingsWriteEveryRubricShownAndItsTables) {
    CLocalEdits first(db());
    first.saveRatings(1, ratings(2, 9, 6), {22});
    EXPECT_TRUE(first.commit().ok());
    EXPECT_EQ(count("select count(*) from l.rate_change_sprav;"), 3);
    EXPECT_EQ(count("select rate from l.rate_change_sprav where rubrika_id = 20;"), 9);
    EXPECT_EQ(rate("select rate from rate_sprav where rubrika_id = %d;", 20), 9);
    EXPECT_EQ(rate("select rate from st.rubrika%d;", 20), 9);
    EXPECT_EQ(rate("select rate from st.podrubrika%d;", 21), 9);
    EXPECT_EQ(rate("select rate from st.podrubrika%d;", 11), 2);
    // The brand's list takes the rating of its parent rubric.
    EXPECT_EQ(rate("select rate from st.podrubrika%d;", 22), 9);

    CLocalEdits second(db());
    second.saveRatings(1, ratings(2, 3, 6), {22});
    EXPECT_TRUE(second.commit().ok());
    EXPECT_EQ(count("select count(*) from l.rate_change_sprav;"), 3);
    EXPECT_EQ(count("select rate from l.rate_change_sprav where rubrika_id = 20;"), 3);
    // The highest rowid also stays at 3, so the second save did not append rows beside the old
    // ones.
    EXPECT_EQ(count("select max(rowid) from l.rate_change_sprav;"), 3);
}

TEST_F(LocalEditsTest, NoteIsStoredAsTyped) {
    // The first text would close an SQL literal and drop the table if it were pasted into a
    // statement; the last is a null QString.
    const QString texts[] = {QStringLiteral("д'Артаньян'); drop table filial_sprav; --"),
                             QString(300, QLatin1Char('x')).left(CLocalEdits::kNoteMaxLength),
                             QString()};
    for (const QString& text : texts) {
        CLocalEdits edits(db());
        edits.saveNote(1, text);
        EXPECT_TRUE(edits.commit().ok());
        EXPECT_EQ(note(), text);
        // In Qt a null string equals an empty one, so for the last text the check above would also
        // pass on a failed read. The fallback here differs from all three texts.
        EXPECT_EQ(db().readText("select notes from l.notes_change_sprav where filial_id = 1;")
                      .valueOr(QStringLiteral("<none>")),
                  text);
        EXPECT_EQ(count("select count(*) from l.notes_change_sprav;"), 1);
        EXPECT_EQ(count("select rowid from l.notes_change_sprav;"), 1);
    }
    // The loop ended with the null QString: it must be stored as empty text, since an SQL NULL
    // would have the type 'null'.
    EXPECT_EQ(count("select typeof(notes) = 'text' from l.notes_change_sprav;"), 1);
}

TEST_F(LocalEditsTest, CutNoteKeepsTheFirst255Characters) {
    EXPECT_EQ(CLocalEdits::cutNote(QString(300, QLatin1Char('a'))).size(), 255);
    EXPECT_EQ(CLocalEdits::cutNote(QStringLiteral("коротко")), QStringLiteral("коротко"));
}

TEST_F(LocalEditsTest, OneCommitForTheWholeSave) {
    CLocalEdits edits(db());
    edits.saveRatings(1, ratings(5, 4, 6), {});
    edits.saveNote(1, QStringLiteral("новая"));
    // Until the commit another connection still sees the stored values.
    CDatabase other;
    ASSERT_TRUE(other.open(m_city.dbPath()));
    EXPECT_EQ(other.readText("select filial_notes from filial_sprav where filial_id = 1;")
                  .valueOr(QString()),
              QStringLiteral("старая"));
    EXPECT_TRUE(edits.commit().ok());
    EXPECT_EQ(other.readText("select filial_notes from filial_sprav where filial_id = 1;")
                  .valueOr(QString()),
              QStringLiteral("новая"));
    EXPECT_EQ(other.readInt("select rate from rate_sprav where rubrika_id = 10;").valueOr(-1), 5);
}

} // namespace
