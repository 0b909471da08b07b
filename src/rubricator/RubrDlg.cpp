#include "rubricator/RubrDlg.h"

#include "controls/BackspaceHook.h"
#include "controls/GrButton.h"
#include "controls/PictureResources.h"
#include "data/Database.h"
#include "listing/ListQuery.h"
#include "listing/ListState.h"
#include "platform/AppFonts.h"
#include "platform/Hints.h"
#include "platform/PictureIds.h"
#include "platform/Pictures.h"
#include "platform/WaitCursor.h"
#include "rubricator/LetterIndex.h"
#include "rubricator/StaticTreeCtrl.h"
#include "rubricator/TreeNode.h"
#include "rubricator/ZVRubrikaEdit.h"
#include "shell/CommandIds.h"
#include "shell/Navigator.h"
#include "shell/PageHost.h"
#include "text/CityForms.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace {

constexpr int kBackPicture = CPictureIds::kRubricatorBack;
constexpr int kGoPicture = CPictureIds::kRubricatorGo;
constexpr int kButtonFrames = 2;
constexpr int kCollapsedPicture = CPictureIds::kTreeCollapsed;
constexpr int kExpandedPicture = CPictureIds::kTreeExpanded;

} // namespace

CRubrDlg::CRubrDlg(IPageHost& host, INavigator& navigator, QObject* parent)
    : CPage(host, navigator, QStringLiteral("rubricatorPage"), parent) {
    CPictureResources::init();
}

CRubrDlg::~CRubrDlg() = default;

CZVRubrikaEdit* CRubrDlg::edit() const {
    return m_edit;
}
CStaticTreeCtrl* CRubrDlg::treeControl() const {
    return m_treeCtrl;
}

QString CRubrDlg::caption() const {
    return CLetterIndex::caption(currentLetter());
}

// --- creation and layout ---------------------------------------------------------

void CRubrDlg::onCreate() {
    CWaitCursor wait;
    const int s = host().scale();
    m_layout = CRubrLayout::make(s, host().isLandscape());
    m_portrait = !m_layout.landscape;
    m_sheet.setMetrics(CTreeMetrics::make(s));
    m_sheet.setPortrait(m_portrait);

    m_back = new CGrButton(QString(), m_layout.back, window(), ID_BACK);
    m_back->setObjectName(QStringLiteral("rubricatorBack"));
    m_back->setPictureStrip(kBackPicture, kButtonFrames, s);
    m_go = new CGrButton(QString(), m_layout.go, window(), ID_GO);
    m_go->setObjectName(QStringLiteral("rubricatorGo"));
    m_go->setPictureStrip(kGoPicture, kButtonFrames, s);

    m_edit = new CZVRubrikaEdit(window(), host().inputPanel());
    m_edit->setObjectName(QStringLiteral("rubricatorEdit"));
    m_edit->setFont(CAppFonts::tahoma(m_layout.editFontPx));
    m_edit->setMaxLength(kEditMaxLength);
    m_edit->setGeometry(m_layout.edit);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &CRubrDlg::editChanged);

    const std::pair<QWidget*, QString> hints[] = {
        {m_back, QStringLiteral("Возврат к предыдущей\nвыбранной категории")},
        {m_go, QStringLiteral("Переход к выбранной категории")},
        {m_edit, QStringLiteral("Введите первые буквы\nиз названия категории")}};
    for (const auto& [control, hint] : hints) {
        CHints::add(control, hint);
        // A reader says the hint as the control's name, on one line.
        control->setAccessibleName(QString(hint).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }

    updateCaption();
    m_suppressNextChange = false;
    m_followed = nullptr;

    m_sheet.setDefaultTextColour(Qt::black);
    m_treeCtrl = new CStaticTreeCtrl(m_sheet, window());
    m_treeCtrl->setGeometry(m_layout.tree);
    m_treeCtrl->installEventFilter(this);
    m_treeCtrl->setHandlers([this](CTreeNode* previous) { pushHistory(previous, currentLetter()); },
                            [this](CTreeNode* node) { openList(node); });
    setTreeFont();
    loadPictures();
    if (!m_tree.isLoaded()) {
        // Each label wraps at the width its level leaves in the tree of each
        // orientation, so no line runs under the scroll bar.
        const CTreeMetrics& m = m_sheet.metrics();
        const auto widths = [&m](bool landscape) {
            const int tree = CRubrLayout::make(m.scale, landscape).tree.width();
            return CRubricTree::Widths{m.wrapWidth(0, tree, landscape),
                                       m.wrapWidth(1, tree, landscape)};
        };
        m_tree.setWrapFont(m_sheet.font(), widths(false), widths(true));
        // The letters are the directory's; one whose language does not
        // read is taken as Russian, its tree saying what failed.
        const CDbValue<CCityLocale> locale = CCityLocale::read(host().db());
        CLetterIndex::setAlphabet(locale.value().english() ? CLetterIndex::Alphabet::Latin
                                                           : CLetterIndex::Alphabet::Cyrillic);
        // A tree that failed to read says so in its place (the sheet).
        (void)m_tree.load(host().db());
        m_tree.setLoaded(true);
        update();
    }
    m_treeCtrl->show();
    m_treeCtrl->update();
    window()->setFocus();
}

CPage::Chrome CRubrDlg::chrome() const {
    return {CommandIds::kMenuList, caption(), true};
}

void CRubrDlg::onDestroy() {
    if (m_edit && CBackspaceHook::hookedEdit() == m_edit)
        CBackspaceHook::remove();
    m_back = nullptr;
    m_go = nullptr;
    m_edit = nullptr;
    m_treeCtrl = nullptr;
}

void CRubrDlg::setTreeFont() {
    m_sheet.setFont(CAppFonts::tahomaEm(m_sheet.metrics().fontPixels));
}

void CRubrDlg::loadPictures() {
    const int s = m_layout.scale;
    if (m_picturesScale == s && m_picturesLandscape == m_layout.landscape)
        return;
    m_picturesScale = s;
    m_picturesLandscape = m_layout.landscape;
    m_background = CPictures::load(m_layout.backgroundId, s);
    m_toggleOn = CPictures::loadMasked(m_layout.toggleOnId, s);
    m_toggleOff = CPictures::loadMasked(m_layout.toggleOffId, s);
    m_allNone = CPictures::loadMasked(m_layout.allNoLetterId, s);
    m_allLetter = CPictures::loadMasked(m_layout.allLetterId, s);
    m_sheet.setPictures(CPictures::loadMasked(kCollapsedPicture, s),
                        CPictures::loadMasked(kExpandedPicture, s));
}

void CRubrDlg::applyLayout(bool landscape) {
    m_layout = CRubrLayout::make(m_layout.scale, landscape);
    m_portrait = !landscape;
    m_sheet.setPortrait(m_portrait);
    loadPictures();
    placeControls();
}

void CRubrDlg::placeControls() {
    if (m_back)
        m_back->setGeometry(m_layout.back);
    if (m_go)
        m_go->setGeometry(m_layout.go);
    if (m_edit)
        m_edit->setGeometry(m_layout.edit);
    if (m_treeCtrl) {
        m_treeCtrl->setGeometry(m_layout.tree);
        m_treeCtrl->update();
    }
}

void CRubrDlg::updateCaption() {
    if (isShown())
        host().setTitle(caption());
}

void CRubrDlg::repaintTree() {
    if (m_treeCtrl)
        m_treeCtrl->update();
}

// --- drawing ---------------------------------------------------------------------

void CRubrDlg::paint(QPainter& p) {
    setTreeFont();
    // A turn of the device is noticed here, at the next paint: the tree only
    // switches line sets.
    if (host().isLandscape() == m_portrait)
        applyLayout(host().isLandscape());

    const CRubrLayout& l = m_layout;
    if (!m_background.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(l.backgroundArea, m_background, l.backgroundPart);
    }
    const QImage& sub = m_showSubrubrics ? m_toggleOn : m_toggleOff;
    const QImage& brand = m_showBrands ? m_toggleOn : m_toggleOff;
    if (!sub.isNull())
        p.drawImage(l.subrubricBox, sub, l.togglePart);
    if (!brand.isNull())
        p.drawImage(l.brandBox, brand, l.togglePart);
    p.setFont(CAppFonts::tahoma(l.labelFontPx));
    p.setPen(Qt::black);
    p.drawText(l.subrubricLabel, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               QStringLiteral("Подрубрики"));
    p.drawText(l.brandLabel, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               QStringLiteral("Бренды"));
    CLetterIndex::draw(p, l, currentLetter(), m_allNone, m_allLetter);
}

// --- letters and toggles ---------------------------------------------------------

void CRubrDlg::mousePress(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    if (m_layout.leftColumn.contains(pt) || m_layout.rightColumn.contains(pt)) {
        const int index = CLetterIndex::hitTest(m_layout, pt);
        if (index != CLetterIndex::kMiss)
            letterTapped(index);
        return;
    }
    togglesTapped(pt);
}

void CRubrDlg::letterTapped(int index) {
    if (index == currentLetter())
        return;
    pushHistory(m_sheet.selected(), currentLetter());
    setLetter(index);
    // A new letter is a new search: what was typed for the old one goes.
    rewriteEdit(QString(), 0);
    m_followed = nullptr;
    m_tree.collapseAll();
    m_sheet.setSelected(nullptr);
    if (m_treeCtrl)
        m_treeCtrl->setScrollPosition(0);
    else
        m_sheet.setScrollPosition(0);
    repaintTree();
    update();
}

void CRubrDlg::setLetter(int index) {
    m_sheet.setLetter(index, CLetterIndex::text(index));
    updateCaption();
}

void CRubrDlg::recomputeMode() {
    int mode = CTreeNode::kModeRubrics;
    if (m_showSubrubrics && m_showBrands)
        mode = CTreeNode::kModeAll;
    else if (m_showSubrubrics)
        mode = CTreeNode::kModeSubrubrics;
    else if (m_showBrands)
        mode = CTreeNode::kModeBrands;
    m_sheet.setMode(mode);
}

void CRubrDlg::togglesTapped(const QPoint& pt) {
    if (m_layout.subrubricBox.contains(pt))
        m_showSubrubrics = !m_showSubrubrics;
    else if (m_layout.brandBox.contains(pt))
        m_showBrands = !m_showBrands;
    else
        return;
    recomputeMode();
    // The new mode is laid out at once, so the marks below tell what it
    // hides, not what the mode before it hid.
    if (m_treeCtrl)
        m_treeCtrl->paintNow();
    CTreeNode* selected = m_sheet.selected();
    if (selected && m_sheet.painted() && !selected->m_laidOut) {
        CTreeNode* rubric = selected->rubric();
        if (rubric->m_laidOut)
            m_sheet.setSelected(rubric);
        else
            m_sheet.setSelected(m_sheet.firstLaidOut());
        repaintTree();
    }
    updateCaption();
    update();
}

// --- history ---------------------------------------------------------------------

void CRubrDlg::pushHistory(CTreeNode* node, int letter) {
    m_history.push(node, letter);
}

void CRubrDlg::back() {
    if (m_history.isEmpty() || !m_history.top().node)
        return;
    const CRubrHistory::Entry e = m_history.top();
    if (e.node == m_sheet.selected() && e.letter == currentLetter())
        return;
    // The letter first: changing it collapses every rubric, which must not
    // fold away the sub-rubric being returned to.
    if (e.letter != currentLetter()) {
        setLetter(e.letter);
        m_tree.collapseAll();
    }
    if (!e.node->isRubric()) {
        e.node->rubric()->m_expanded = true;
        if (e.node->isBrand())
            m_showBrands = true;
        else
            m_showSubrubrics = true;
        recomputeMode();
    }
    m_sheet.setSelected(e.node);
    update();
    if (m_treeCtrl) {
        m_treeCtrl->paintNow();
        m_treeCtrl->scrollIntoView(e.node);
    }
    m_history.pop();
}

// --- keys ------------------------------------------------------------------------

bool CRubrDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == m_edit || watched == m_treeCtrl)) {
        auto* key = static_cast<QKeyEvent*>(event);
        return watched == m_edit ? editKey(key) : keyPress(key);
    }
    return CPage::eventFilter(watched, event);
}

// The page window or the tree has the focus: the tree's own keys, then a
// letter for the category edit, then the keys the edit shares with it.
bool CRubrDlg::keyPress(QKeyEvent* event) {
    return treeKey(event) || typeIntoEdit(event) || editKey(event);
}

bool CRubrDlg::editKey(QKeyEvent* event) {
    // A node the last paint did not lay out is out of the user's sight (a
    // letter without rubrics shows an empty tree): the keys must not open it.
    const CTreeNode* selected = m_sheet.selected();
    if (!selected || (m_sheet.painted() && !selected->m_laidOut))
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveSelection(event->key() == Qt::Key_Up);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return true;
    case Qt::Key_Delete:
        deleteKey();
        return true;
    default:
        return false;
    }
}

namespace {
bool plainKey(const QKeyEvent* event) {
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

bool CRubrDlg::treeKey(QKeyEvent* event) {
    const int key = event->key();
    if (!plainKey(event) || (key != Qt::Key_Right && key != Qt::Key_Plus && key != Qt::Key_Left &&
                             key != Qt::Key_Minus && key != Qt::Key_Space))
        return false;
    // The tree's keys are never typed into the edit, also with no node to act on.
    CTreeNode* node = m_sheet.selected();
    if (!node || (m_sheet.painted() && !node->m_laidOut))
        return true;
    if (key == Qt::Key_Right || key == Qt::Key_Plus) {
        expandKey(node, key == Qt::Key_Right);
    } else if (key == Qt::Key_Left || key == Qt::Key_Minus) {
        foldKey(node, key == Qt::Key_Left);
    } else if (node->isRubric() && node->childrenShown(m_sheet.mode())) {
        node->m_expanded = !node->m_expanded;
        repaintTree();
    }
    return true;
}

// Right on an open rubric goes on to its first child, as trees do.
void CRubrDlg::expandKey(CTreeNode* node, bool intoChildren) {
    if (!node->isRubric() || !node->childrenShown(m_sheet.mode()))
        return;
    if (!node->m_expanded) {
        node->m_expanded = true;
        repaintTree();
        return;
    }
    CTreeNode* below = node->m_below;
    if (intoChildren && below && below->m_laidOut && below->m_parent == node)
        selectByKey(below);
}

// Left on a child goes to its rubric and leaves it open; "-" folds it too.
void CRubrDlg::foldKey(CTreeNode* node, bool keepParentOpen) {
    if (!node->isRubric()) {
        CTreeNode* rubric = node->rubric();
        if (!keepParentOpen)
            rubric->m_expanded = false;
        selectByKey(rubric);
        return;
    }
    if (node->m_expanded) {
        node->m_expanded = false;
        repaintTree();
    }
}

void CRubrDlg::selectByKey(CTreeNode* node) {
    pushHistory(m_sheet.selected(), currentLetter());
    m_sheet.setSelected(node);
    if (m_treeCtrl) {
        m_treeCtrl->paintNow();
        m_treeCtrl->scrollIntoView(node);
    }
}

bool CRubrDlg::typeIntoEdit(QKeyEvent* event) {
    if (!m_edit || !plainKey(event))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace())
        return false;
    m_edit->focusForTyping();
    QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), text, event->isAutoRepeat(),
                    static_cast<ushort>(event->count()));
    QCoreApplication::sendEvent(m_edit, &typed);
    return true;
}

void CRubrDlg::moveSelection(bool up) {
    CTreeNode* selected = m_sheet.selected();
    CTreeNode* next = up ? selected->m_above : selected->m_below;
    if (!next || !next->m_laidOut)
        return;
    pushHistory(selected, currentLetter());
    m_sheet.setSelected(next);
    if (m_treeCtrl)
        m_treeCtrl->scrollIntoView(next, !up, up);
}

void CRubrDlg::enter() {
    CTreeNode* node = m_sheet.selected();
    if (!node->isRubric() || !node->childrenShown(m_sheet.mode())) {
        // The list must not take this same Enter as a tap on its first row.
        openList(node, ListOpening::SwallowEnter);
        return;
    }
    node->m_expanded = !node->m_expanded;
    repaintTree();
}

// --- commands and list openers ---------------------------------------------------

bool CRubrDlg::onCommand(int id) {
    switch (id) {
    case ID_BACK:
        back();
        return true;
    case ID_GO:
        go();
        return true;
    default:
        return false;
    }
}

void CRubrDlg::openList(CTreeNode* node, ListOpening opening) {
    if (!node || node->isRoot())
        return;
    if (node->isRubric())
        openRubricList(node->m_id, opening);
    else
        openSubrubricList(node->m_id, opening);
}

void CRubrDlg::openRubricList(int rubricId, ListOpening opening) {
    CWaitCursor wait;
    navigator().showList(CListQuery::rubric(rubricId), 1, GridMode::List, this, opening);
    m_listRubricId = rubricId;
}

void CRubrDlg::openSubrubricList(int subrubricId, ListOpening opening) {
    CWaitCursor wait;
    navigator().showList(CListQuery::subrubric(subrubricId), 1, GridMode::List, this, opening);
    // The list came from the tree, whose rows read: a rubric that cannot be
    // found again now is one the tree does not go back to (-1), which is all
    // this id is for.
    m_listRubricId =
        host()
            .db()
            .readInt(CDatabase::format(
                "select a.rubrika_id from podrubrika_sprav a where a.podrubrika_id = %d;",
                subrubricId))
            .valueOr(-1);
}
