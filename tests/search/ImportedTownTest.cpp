// The search page on a town that zorvik-import wrote (not St Petersburg, ё
// in its names): every street is offered, and the name search and the
// street type-ahead ignore case and ё as a Russian user types.

#include "SearchPageSupport.h"
#include "listing/DbZapis.h"
#include "listing/ListModel.h"
#include "listing/ListRows.h"
#include "results/ListCtrlDlg.h"
#include "search/SearchEdit.h"
#include "search/ZVComboBox.h"
#include "shell/CommandIds.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace CommandIds;

namespace {

// googletest builds a new fixture object for each test, so the import runs again and main and page
// start out null.
class ImportedTownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The town has to be in the harness's data folder before h.start(), so that the window
        // comes up on the imported streets and names.
        QProcess import;
        import.start(QStringLiteral(ZORVIK_IMPORT_BIN), {QStringLiteral("--out"), h.env().dataDir(),
                                                         QStringLiteral(ZORVIK_TOWN_FIXTURE)});
        // Waits two minutes at most. A failed ASSERT here leaves main and page null, but
        // googletest then skips the test body, so nothing dereferences them.
        ASSERT_TRUE(import.waitForFinished(120000));
        ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
        main = h.start();
        page = openSearch(main);
    }
    template <typename T> T* f(const char* name) { return field<T>(main, name); }

    CGuiHarness h;
    CVMDlg* main = nullptr;
    CSearchDlg* page = nullptr;
};

} // namespace

TEST_F(ImportedTownTest, EveryImportedStreetIsOffered) {
    auto* streets = f<CZVComboBox>("searchStreet");
    QStringList texts;
    for (int i = 0; i < streets->count(); ++i)
        texts << streets->itemText(i).trimmed();
    // Comparing whole lists also fails on a wrong order, a duplicate or an extra entry.
    EXPECT_EQ(texts, QStringList({"Зелёная ул.", "Ленина ул.", "Малышева ул."}));
}

TEST_F(ImportedTownTest, StreetTypeAheadIgnoresCaseAndYo) {
    auto* streets = f<CZVComboBox>("searchStreet");
    streets->setFocus();
    // Capitals and a plain Е both differ from the stored name: ЗЕЛЕ has to complete to "Зелёная
    // ул."
    typeText(streets, QStringLiteral("ЗЕЛЕ"));
    EXPECT_EQ(streets->currentText().trimmed(), QStringLiteral("Зелёная ул."));
}

TEST_F(ImportedTownTest, NameSearchFindsYoAndAnyCase) {
    for (const char* typed : {"зеленый", "ЗЕЛЁНЫЙ", "Зеленый поп"}) {
        // Looked up anew on each pass, since main->back() may have put the form into a new window.
        auto* name = f<CSearchEdit>("searchName");
        name->setFocus();
        name->clear();
        typeText(name, QString::fromUtf8(typed));
        main->onCommand(ID_SEARCH_FIND);
        ASSERT_EQ(main->currentPage(), main->listPage()) << typed;
        ASSERT_EQ(main->listModel().rows().size(), 1) << typed;
        ASSERT_NE(main->listModel().rows().at(0), nullptr) << typed;
        EXPECT_EQ(main->listModel().rows().at(0)->filialId(), 2) << typed;
        main->back();
        ASSERT_EQ(main->currentPage(), page) << typed;
    }
}
