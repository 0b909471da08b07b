/*
 * Exercises the stored favourites in l.mem_sprav, where seq is each entry's place, running from 1
 * for the oldest without gaps. The tests add and remove filials through CFavourites, then check
 * the numbering, the limit of kCapacity entries and the list that CListSql builds from the table.
 * Additions depend on removals having renumbered the rest, so several tests mix the two.
 */
#include "listing/Favourites.h"
#include "CitySession.h"
#include "listing/ListSql.h"

#include <QList>

namespace {

class FavouritesTest : public CitySessionTest {
protected:
    QList<int> seqs() {
        QList<int> out;
        EXPECT_TRUE(db().read(QByteArray("select seq from l.mem_sprav order by seq;"),
                              [&out](const CDbRow& r) { out << r.toInt(0); })
                        .ok());
        return out;
    }
    // Reads the filial id from column 2 of the list statement; the vip used further down is column
    // 1.
    QList<int> listed() {
        QList<int> out;
        EXPECT_TRUE(db().read(CListSql::statement(CListSource::favourites(), SortKey::Name),
                              [&out](const CDbRow& r) { out << r.toInt(2); })
                        .ok());
        return out;
    }
};

// Filial 5 takes seq 1 and filial 6 seq 2. Adding 5 again must neither create a third row nor move
// it behind 6.
TEST_F(FavouritesTest, AddTwiceKeepsOneEntryInPlace) {
    CFavourites::addFromCard(db(), 5, 1);
    CFavourites::addFromGrid(db(), 6, 0);
    CFavourites::addFromCard(db(), 5, 1);
    EXPECT_EQ(count("select count(*) from l.mem_sprav;"), 2);
    EXPECT_EQ(count("select seq from l.mem_sprav where filial_id = 5;"), 1);
    EXPECT_EQ(count("select vip from l.mem_sprav where filial_id = 5;"), 1);
    EXPECT_TRUE(CFavourites::isFavourite(db(), 6).value());
    EXPECT_FALSE(CFavourites::isFavourite(db(), 7).value());
}

TEST_F(FavouritesTest, RemovalClosesTheGap) {
    for (int f = 1; f <= 4; ++f)
        CFavourites::addFromCard(db(), f, 0);
    // The three entries left are renumbered 1 to 3, which is why filial 9 then gets 4.
    CFavourites::remove(db(), 2);
    EXPECT_EQ(seqs(), (QList<int>{1, 2, 3}));
    CFavourites::addFromCard(db(), 9, 0);
    EXPECT_EQ(seqs(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(count("select seq from l.mem_sprav where filial_id = 9;"), 4);
    CFavourites::remove(db(), 77); // not a favourite: nothing moves
    EXPECT_EQ(seqs(), (QList<int>{1, 2, 3, 4}));
}

TEST_F(FavouritesTest, FullListDropsTheOldest) {
    for (int f = 1; f <= CFavourites::kCapacity; ++f)
        CFavourites::addFromCard(db(), f, 0);
    // If this gap stayed open, 99 entries would still reach up to seq 100, and a new one numbered
    // 99 + 1 would clash with the last. Filial 500 fills the free place; 501 then pushes out
    // filial 1.
    CFavourites::remove(db(), 50);
    CFavourites::addFromCard(db(), 500, 0);
    CFavourites::addFromCard(db(), 501, 0);
    EXPECT_EQ(count("select count(*) from l.mem_sprav;"), CFavourites::kCapacity);
    EXPECT_EQ(count("select count(distinct seq) from l.mem_sprav;"), CFavourites::kCapacity);
    EXPECT_EQ(count("select max(seq) from l.mem_sprav;"), CFavourites::kCapacity);
    EXPECT_FALSE(CFavourites::isFavourite(db(), 1).value());
    EXPECT_EQ(count("select seq from l.mem_sprav where filial_id = 501;"), CFavourites::kCapacity);
}

TEST_F(FavouritesTest, ListGoesThroughTheFilialsOrganisation) {
    m_city.filial({.id = 1, .orgId = 40, .name = "А", .orgVip = 1});
    m_city.filial({.id = 2, .orgId = 41, .name = "Б", .orgVip = 2});
    CFavourites::addFromCard(db(), 1, 0);
    CFavourites::addFromCard(db(), 2, 0);
    CFavourites::addFromCard(db(), 3, 0); // no such filial: stays stored, not listed
    // Newest first, although the sort key is Name: by name "А" would put filial 1 on top.
    EXPECT_EQ(listed(), (QList<int>{2, 1}));
    QList<int> vips;
    EXPECT_TRUE(db().read(CListSql::statement(CListSource::favourites(), SortKey::Name),
                          [&vips](const CDbRow& r) { vips << r.toInt(1); })
                    .ok());
    // Both were added with vip 0, so these values come from each organisation's orgVip.
    EXPECT_EQ(vips, (QList<int>{2, 1}));
}

} // namespace
