#include "FixtureCity.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "data/Statement.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Database, SingleValueKeepsLastRow) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.metro(1, "A").metro(2, "B").metro(3, "C");
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    EXPECT_EQ(db.queryInt("select metro_id from metro_sprav order by metro_id;", -1), 3);
    EXPECT_EQ(db.queryInt("select metro_id from metro_sprav where 0;", -1), -1);
}
