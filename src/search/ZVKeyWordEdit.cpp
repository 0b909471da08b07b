#include "search/ZVKeyWordEdit.h"

#include "config/SizeW.h"
#include "controls/BackspaceHook.h"
#include "search/KeywordCompletion.h"
#include "search/SearchIds.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

CZVKeyWordEdit::CZVKeyWordEdit(CDatabase* db, const CSizeW* settings, QWidget* parent)
    : CZVColorEdit(SearchIds::IDC_KEYWORDS, parent), m_db(db), m_settings(settings) {
    // "%" and "*" would be read as patterns by the keyword look-ups.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^%*]*")), this));
    connect(this, &QLineEdit::textEdited, this, &CZVKeyWordEdit::onEdited);
}

void CZVKeyWordEdit::focusInEvent(QFocusEvent* event) {
    CZVColorEdit::focusInEvent(event);
    m_focus = true;
    CBackspaceHook::install(this, [this](int caret) { onBackspace(caret); });
}

void CZVKeyWordEdit::focusOutEvent(QFocusEvent* event) {
    CZVColorEdit::focusOutEvent(event);
    m_focus = false;
    if (CBackspaceHook::hookedEdit() == this)
        CBackspaceHook::remove();
}

void CZVKeyWordEdit::onBackspace(int caret) {
    m_backspace = true;
    m_restore = CKeywordCompletion::restoreText(text(), caret);
}

void CZVKeyWordEdit::keyPressEvent(QKeyEvent* event) {
    const bool deletion = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (deletion && hasSelectedText()) {
        // A deletion with a selection takes exactly the selection away; the
        // result is not completed again, or the deleted text would come back.
        m_backspace = false;
        m_restore.clear();
        m_plainDeletion = true;
        CZVColorEdit::keyPressEvent(event);
        m_plainDeletion = false;
        return;
    }
    if (event->key() == Qt::Key_Delete && m_focus) {
        const CKeywordCompletion::Edit cut =
            CKeywordCompletion::cutAfterCaret(text(), cursorPosition());
        place(cut.m_text, cut.m_caret);
        event->accept();
        return;
    }
    CZVColorEdit::keyPressEvent(event);
    // A Backspace that changed nothing (caret at the start) must not turn
    // the next typed character into a deletion.
    m_backspace = false;
    m_restore.clear();
}

void CZVKeyWordEdit::onEdited() {
    const bool backspace = m_backspace;
    const QString restore = m_restore;
    m_backspace = false;
    m_restore.clear();
    if (m_plainDeletion || !m_settings || m_settings->m_useAutoSub == 0 || !m_db)
        return;
    CKeywordCompletion completion(*m_db);
    const std::optional<CKeywordCompletion::Edit> edit =
        completion.complete(text(), cursorPosition(), backspace, restore);
    if (edit)
        place(edit->m_text, edit->m_caret);
}

void CZVKeyWordEdit::place(const QString& newText, int caret) {
    // setText reports no edit, so the completion does not run on its own work.
    setText(newText);
    setCursorPosition(caret);
}
