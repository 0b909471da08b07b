// The rubricator's tree on a large generated city: the tree query with every
// label wrapped for both orientations, then the first paint of the tree at
// each scale, and a paint with every rubric expanded.

#include "BenchCity.h"
#include "data/Database.h"
#include "platform/AppFonts.h"
#include "rubricator/RubricTree.h"
#include "rubricator/TreeMetrics.h"
#include "rubricator/TreeNode.h"
#include "rubricator/TreeSheet.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

CDatabase& session() {
    static CDatabase db;
    return db;
}

// The tree area of the portrait page.
QSize treeSize(int scale) {
    return QSize(138 * scale, 195 * scale);
}

std::unique_ptr<CRubricTree> loadTree(const CTreeMetrics& m, const QFont& font) {
    auto tree = std::make_unique<CRubricTree>();
    tree->setWrapFont(font, {m.wrapPortrait, m.wrapPortrait}, {m.wrapLandscape, m.wrapLandscape});
    tree->load(session());
    return tree;
}

void paintOnce(CTreeSheet& sheet, QImage& buffer) {
    buffer.fill(Qt::white);
    QPainter p(&buffer);
    sheet.paint(p, buffer.size());
}

// From nothing to the first painted tree, as the first visit of the page.
void loadAndPaint(benchmark::State& state, int scale) {
    const CTreeMetrics m = CTreeMetrics::make(scale);
    const QFont font = CAppFonts::tahomaEm(m.fontPixels);
    QImage buffer(treeSize(scale), QImage::Format_RGB32);
    for (auto _ : state) {
        auto tree = loadTree(m, font);
        CTreeSheet sheet(*tree);
        sheet.setMetrics(m);
        sheet.setFont(font);
        paintOnce(sheet, buffer);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}

// A paint of the loaded tree with every rubric open: the layout visits every
// node.
void paintExpanded(benchmark::State& state, int scale) {
    const CTreeMetrics m = CTreeMetrics::make(scale);
    const QFont font = CAppFonts::tahomaEm(m.fontPixels);
    auto tree = loadTree(m, font);
    for (CTreeNode* n = tree->firstRubric(); n; n = n->m_next)
        n->m_expanded = true;
    CTreeSheet sheet(*tree);
    sheet.setMetrics(m);
    sheet.setFont(font);
    QImage buffer(treeSize(scale), QImage::Format_RGB32);
    paintOnce(sheet, buffer);
    sheet.setScrollPosition(sheet.contentHeight() / 2);
    for (auto _ : state) {
        paintOnce(sheet, buffer);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}

// What the tree needs of the data: one row per rubric at least (a rubric
// without sub-rubrics keeps one nameless row) and a letter index for each.
void reportData() {
    CDatabase& db = session();
    const int rubrics = db.readInt("select count(*) from rubrika_sprav;").valueOr(-1);
    const int rows = db.readInt("select count(*) from rubrika_sprav a inner join "
                                "podrubrika_sprav b on (a.rubrika_id = b.rubrika_id);")
                         .valueOr(-1);
    const int withoutRows =
        db.readInt("select count(*) from rubrika_sprav a where not exists (select 1 from "
                   "podrubrika_sprav b where b.rubrika_id = a.rubrika_id);")
            .valueOr(-1);
    const int extraNameless =
        db.readInt(
              "select count(*) from rubrika_sprav a where (select count(*) from podrubrika_sprav b "
              "where b.rubrika_id = a.rubrika_id and (b.podrubrika_name is null or "
              "b.podrubrika_name = '')) > 0 and (select count(*) from podrubrika_sprav b where "
              "b.rubrika_id = a.rubrika_id) > 1;")
            .valueOr(-1);
    const int noIndex = db.readInt("select count(*) from rubrika_sprav where "
                                   "rubrika_name_index is null or rubrika_name_index = '';")
                            .valueOr(-1);
    std::fprintf(stderr,
                 "%d rubrics, %d tree rows; %d rubrics without a row, %d with a nameless row "
                 "beside named ones, %d without a letter index\n",
                 rubrics, rows, withoutRows, extraNameless, noIndex);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    CAppFonts::install();
    if (!CBenchCity::open(session()))
        return 1;
    reportData();
    for (int scale : {1, 2}) {
        const std::string s = std::to_string(scale);
        benchmark::RegisterBenchmark(("tree/load_and_first_paint/s" + s).c_str(), loadAndPaint,
                                     scale)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("tree/paint_all_expanded/s" + s).c_str(), paintExpanded,
                                     scale)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
