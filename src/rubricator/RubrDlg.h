#pragma once

#include "rubricator/RubrCompletion.h"
#include "rubricator/RubrHistory.h"
#include "rubricator/RubrLayout.h"
#include "rubricator/RubricTree.h"
#include "rubricator/TreeSheet.h"
#include "shell/Navigator.h"
#include "shell/Page.h"

#include <QImage>
#include <QPointer>

class CGrButton;
class CStaticTreeCtrl;
class CTreeNode;
class CZVRubrikaEdit;

// The rubricator page: the rubric tree between two columns of letters, the
// category edit with its type-ahead and go button, the back button of the
// page's own history, and the toggles that show or hide sub-rubrics and
// brands. A rubric, sub-rubric or brand opens its list of filials. The tree,
// its selection, the letter, the toggles and the history stay with the page
// object for the whole run; the controls come and go with its window.
class CRubrDlg : public CPage {
    Q_OBJECT
public:
    static constexpr int ID_BACK = 1777;
    static constexpr int ID_GO = 1778;
    static constexpr int ID_EDIT = 1200;
    static constexpr int ID_TREE = 1333;
    static constexpr int kEditMaxLength = 100;

    CRubrDlg(IPageHost& host, INavigator& navigator, QObject* parent);
    ~CRubrDlg() override;

    CRubricTree& tree() { return m_tree; }
    CTreeSheet& sheet() { return m_sheet; }
    const CRubrHistory& history() const { return m_history; }
    const CRubrLayout& layout() const { return m_layout; }
    const CRubrCompletion& completion() const { return m_completion; }
    int currentLetter() const { return m_sheet.letter(); }
    bool showSubrubrics() const { return m_showSubrubrics; }
    bool showBrands() const { return m_showBrands; }
    int mode() const { return m_sheet.mode(); }
    // The rubric of the list opened last from this page.
    int listRubricId() const { return m_listRubricId; }
    CZVRubrikaEdit* edit() const;
    CStaticTreeCtrl* treeControl() const;
    QString caption() const;

    // opening: SwallowEnter when an Enter held down opens the list.
    void openRubricList(int rubricId, ListOpening opening = ListOpening::Plain);
    void openSubrubricList(int subrubricId, ListOpening opening = ListOpening::Plain);
    void openList(CTreeNode* node, ListOpening opening = ListOpening::Plain);
    void pushHistory(CTreeNode* node, int letter);

    void paint(QPainter& painter) override;
    void mousePress(QMouseEvent* event) override;
    bool keyPress(QKeyEvent* event) override;
    bool onCommand(int id) override;

protected:
    void onCreate() override;
    Chrome chrome() const override;
    void onDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLayout(bool landscape);
    void placeControls();
    void loadPictures();
    void updateCaption();
    void setTreeFont();
    void repaintTree();

    void letterTapped(int index);
    void togglesTapped(const QPoint& point);
    void setLetter(int index);
    void recomputeMode();
    void back();
    void moveSelection(bool up);
    void enter();
    // The keys of the category edit: Up, Down, Enter and Delete.
    bool editKey(QKeyEvent* event);
    // The keys of the tree: Right and "+" expand, Left and "-" fold, Space
    // flips; false for any other key.
    bool treeKey(QKeyEvent* event);
    void expandKey(CTreeNode* node, bool intoChildren);
    void foldKey(CTreeNode* node, bool keepParentOpen);
    void selectByKey(CTreeNode* node);
    // A letter typed while the tree has the focus goes to the category edit.
    bool typeIntoEdit(QKeyEvent* event);

    // The type-ahead of the category edit and the go button.
    void editChanged();
    void deleteKey();
    void go();
    void rewriteEdit(const QString& text, int caret);
    void alignLetterWith(QChar first);
    // The node the completed text names: a rubric, or a child of the rubric
    // of `base`, as the completion found it.
    CTreeNode* completedNode(const QString& text, CTreeNode* base) const;
    // The tree selects what the type-ahead completed as it is typed.
    void followCompletion(CTreeNode* base);

    CRubricTree m_tree;
    CTreeSheet m_sheet{m_tree};
    CRubrHistory m_history;
    CRubrCompletion m_completion;
    CRubrLayout m_layout;
    bool m_portrait = true;
    bool m_showSubrubrics = true;
    bool m_showBrands = true;
    bool m_suppressNextChange = false;
    int m_listRubricId = -1;
    // While the tree follows the typing: the node it followed to, and the
    // node selected before the typing began, whose rubric the completion
    // keeps looking in.
    CTreeNode* m_followed = nullptr;
    CTreeNode* m_followFrom = nullptr;

    int m_picturesScale = 0;
    bool m_picturesLandscape = false;
    QImage m_background;
    QImage m_toggleOn;
    QImage m_toggleOff;
    QImage m_allNone;
    QImage m_allLetter;

    QPointer<CGrButton> m_back;
    QPointer<CGrButton> m_go;
    QPointer<CZVRubrikaEdit> m_edit;
    QPointer<CStaticTreeCtrl> m_treeCtrl;
};
